#pragma once
// How strong the bots play: Easy, Normal or Hard, each one policy (BotPolicy.h). Normal is the
// bot the table has always had: it reads its leading known entries, whatever card stands
// there, and learns by reading after a draw. Easy and Hard are beside it, and never peek: they
// know only what their seat was shown (BotMemory), and their view holds nothing else.
// - Easy plays by Normal's rules over the cards it was shown. It learns nothing by reading:
//   it looks with a 7 or 8 it does not keep and keeps a low card over one it has not seen. At
//   a draw it may forget a card (one chance in four), and it never takes the pile's top card.
// - Hard weighs every choice in card points: what an unseen card is worth comes from the
//   cards of the deck it has not seen, and each other player's total is estimated from what it
//   saw of their hand. It uses every power (its looks where it knows nothing), swaps and throws
//   its worst card, makes a basra on a card it knows, and calls scrow when its expected total
//   is lowest by a margin.
#include <cstddef>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BotPolicy.h"
#include "TableJournal.h"
#include "platform/scene/GameObject.h"

enum class BotLevel { Easy, Normal, Hard };

namespace botlevel {
// Every level, in the enum's order: the menu's buttons, the statistics' columns, the options'
// words all come from this list. A new level goes into the enum, here, and into the words and
// the policy of BotLevels.cpp (the build refuses a list that does not match).
inline constexpr BotLevel kAll[] = {BotLevel::Easy, BotLevel::Normal, BotLevel::Hard};
inline constexpr size_t kCount = std::size(kAll);
// The level's place in kAll.
constexpr size_t Index(BotLevel l) { return static_cast<size_t>(l); }
const char* Name(BotLevel l);   // "easy", "normal", "hard" (the settings' and --bots' words)
const char* Label(BotLevel l);  // "Easy", "Normal", "Hard"
const char* Note(BotLevel l);   // what the level means, in one line
bool FromName(const std::string& name, BotLevel& out);
const BotPolicy& PolicyFor(BotLevel l);
// The level of each bot seat of the next tables, when not all the same (the bench seats
// levels against each other); empty: every bot plays at the settings' level.
std::vector<BotLevel>& PerSeat();
} // namespace botlevel

class EasyPolicy final : public BotPolicy {
public:
    static constexpr int kForgetChance = 25; // percent, at each draw
    static constexpr int kKeepsAtLeast = 2;  // it forgets only while it knows more cards than this
    static constexpr int kKeepsBlind = 3;    // a drawn card of this or less it keeps over one unseen

    Decision Decide(const BotView& view) const override;
    const char* Name() const override { return "Easy"; }
    bool Remembers() const override { return true; }
    bool WantsChance() const override { return true; }
    static const EasyPolicy& Get();
};

class HardPolicy final : public BotPolicy {
public:
    Decision Decide(const BotView& view) const override;
    const char* Name() const override { return "Hard"; }
    bool Remembers() const override { return true; }
    static const HardPolicy& Get();

    // How it weighs its choices (values are card points).
    static constexpr double kKeptValue = 2.5;      // a card another player drew and kept
    static constexpr double kUnseenBonus = 1.0;    // replacing a card it has not seen also tells it that slot
    static constexpr double kTakeGain = 4.0;       // a pile top must gain this much over the card it replaces
    static constexpr double kKeepOverLook = 3.0;   // a 7 to 10 is kept over its look when it gains this much
    static constexpr double kSwapGain = 2.0;       // a swap for a known card must gain this much
    static constexpr int kSwapBlind = 9;           // a card of this or more is worth swapping for one unseen
    static constexpr int kBasraFrom = 2;           // a basra on a card of this value or more
    static constexpr int kScrowUnknown = 1;        // it calls with at most this many own cards unseen
    static constexpr double kScrowMargin = 5.0;    // its expected total under the lowest other's, by this
    static constexpr double kScrowPerUnknown = 3.0; // and by this more for each own card unseen
    static constexpr double kScrowMost = 10.0;     // and never above this
};

// What one bot seat has been shown: every card whose face it saw (its deal, its draws, its
// looks) or that went face up past it (a card taken from the pile, a card laid on the pile, a
// basra's cards), remembered by the card itself wherever it goes: a card it gives away is
// still known where it went, and a card that comes to it face down is not known until it
// looks. It also knows which cards of the others were kept after a draw (it watched them),
// and how many cards of each rank the round's deck holds.
class BotController;

class BotMemory : public eng::ComponentOf<BotMemory> {
public:
    int Seat = 1;               // the bot's seat at the table (1 for the first bot)
    BotController* Bot = nullptr;

    void Start() override;
    // The deal: the first two cards dealt to it are the ones it is shown.
    void Update() override;
    // Slot by slot, the ID seen of each card of `hand`: BotView::kUnseen for a card it has
    // not seen, 0 for an empty entry.
    std::vector<int> SeenIn(const std::vector<eng::GameObject*>& hand) const;
    // Slot by slot, whether the card was kept by a player who drew it.
    std::vector<bool> KeptIn(const std::vector<eng::GameObject*>& hand) const;
    // By ID (1 to 13, entry 0 unused): the cards of the round's deck it has not seen.
    std::vector<int> Unseen() const;
    bool Saw(const eng::GameObject* card) const { return seen_.count(card) != 0; }
    void Forget(const eng::GameObject* card) { seen_.erase(card); }

private:
    void OnMove(const MoveEvent& e);
    void See(const eng::GameObject* card, int id);
    std::map<const eng::GameObject*, int> seen_;
    std::set<const eng::GameObject*> kept_;
    std::vector<int> deck_; // by ID: the round's cards, counted once when the deal begins
    bool learned_ = false;
    MoveJournal::Subscription moves_;
};
