#pragma once
// What a bot decides on its turn, apart from how it carries the decision out. A policy is a
// pure function of what the bot may know (`BotView`) to what it does (`Decision`): no random
// pick, no clock, no scene. `BotController` asks its policy and then only acts, at its own
// pace. Each level of play is one policy; `NormalPolicy` plays by the table's rules of old.
//
// A turn asks twice:
//   1. before drawing (`drawn` 0): end the round (it called last time round), call scrow,
//      make a basra, take the pile top into a slot, or draw from the deck;
//   2. after drawing (`drawn` the card's ID): keep it in a slot, discard it, or use its power
//      (look at an own card or another's, swap, look at every hand, throw a card).
// The memory the bot keeps after the move (`knowing`, and a card it forgets) is part of the
// answer.
#include <vector>

struct BotView {
    // An entry of a hand the seat may not read: a card it was never shown (or has forgotten).
    static constexpr int kUnseen = -1;

    // The bot's hand, slot by slot (0 for an empty entry). For the rules' bot every entry holds
    // the card's ID: it reads the leading `knowing` entries, those it learns on the way (the
    // answer's `knowing`), and all of them once it knows them all. For a policy that remembers
    // (BotPolicy::Remembers) an entry holds the ID the seat was shown of the card now there,
    // kUnseen for any other card: what it never saw is not in its view at all.
    std::vector<int> hand;
    int knowing = 0;
    int pileTop = 0;               // ID of the pile's top card, 0 for an empty pile
    int drawn = 0;                 // ID of the card just drawn, 0 before drawing
    bool called = false;           // the bot made the scrow call on its last turn
    std::vector<int> otherHands;   // how many cards each other player holds, seat by seat
    // For a policy that remembers: what the seat was shown of each other player's cards, in
    // the order of otherHands, slot by slot as `hand`.
    std::vector<std::vector<int>> othersSeen;
    // For a policy that remembers, each other player's cards, slot by slot: whether the
    // player drew that card and chose to keep it (the seat watched it happen, face down).
    std::vector<std::vector<bool>> othersKept;
    // For a policy that remembers, by ID (1 to 13; entry 0 unused): how many cards of the
    // round's deck the seat has not seen, wherever they are (the deck, the hands).
    std::vector<int> unseen;
    int chance = -1; // for a policy that asks for one (BotPolicy::WantsChance): a roll in [0, 100)
};

struct Decision {
    enum class Act {
        EndRound,  // it called last time round: everybody has had their last turn
        Scrow,     // make the scrow call: that is the whole move
        Basra,     // throw the card in `slot`, the pile top's equal, onto the pile: that is the whole move
        TakePile,  // take the pile top into `slot`
        Draw,      // draw from the deck, then ask again
        Keep,      // keep the drawn card in `slot`; the card there goes to the pile
        Discard,   // lay the drawn card on the pile, unused
        Swap,      // discard the 11 and give away the card in `slot` (-1: any card, by chance)
        LookAll,   // discard the 12 and look at one card of every hand (see `lookAt`)
        Throw,     // discard the 13 and throw the card in `slot` onto the pile
        LookOwn,   // discard the 7 or 8 and look at the own card in `slot`
        LookOther, // discard the 9 or 10 and look at card `takeSlot` of other player `takeFrom`
        Wait,      // not decided yet (a player choosing from afar): the bot asks again next frame
        // A basra on the card in `slot` that proved wrong (a player's, decided from afar): the
        // card turns up and the pile top comes into the hand as the penalty. No policy of the
        // table's own makes it.
        WrongBasra,
    };
    Act act = Act::Draw;
    int slot = -1;
    int knowing = 0; // the known entries after the move
    int total = 0;   // the known total the scrow test added up (0 when the hand was not all known)
    // Swap: the card to take, as an index into otherHands and a slot (-1: any, by chance).
    // LookOther: the card to look at.
    int takeFrom = -1;
    int takeSlot = -1;
    // LookAll: the slot to look at in each other hand, in the order of otherHands, with
    // `slot` the own card (-1, or no entry: one by chance).
    std::vector<int> lookAt;
    int forget = -1; // the own card (a slot) the seat forgets as it moves (-1: none)
    bool operator==(const Decision&) const = default;

    // A decision of `act` on `slot`, knowing `knowing` entries after it; the rest as above.
    static Decision Of(Act act, int slot, int knowing) {
        Decision d;
        d.act = act;
        d.slot = slot;
        d.knowing = knowing;
        return d;
    }
};
const char* NameOf(Decision::Act act);

class BotPolicy {
public:
    virtual ~BotPolicy() = default;
    virtual Decision Decide(const BotView& view) const = 0;
    virtual const char* Name() const = 0;
    // The view then holds only what the seat was shown (BotView::hand, othersSeen, ...).
    virtual bool Remembers() const { return false; }
    // The view then carries a roll of chance (BotView::chance).
    virtual bool WantsChance() const { return false; }
};

// The rules every bot has played by:
// - scrow when the whole hand is known and its raw IDs add up to 7 or less (an empty hand is
//   a known 0);
// - take a pile top of 4 or less in place of the first known card above it;
// - after a draw, each known card of 3 or less lets it remember one more of its cards;
// - an 11 gives away the first known card of 6 or more (else any card), a 12 looks, a 13
//   throws the first known card (it then knows one card fewer, never none);
// - otherwise keep the drawn card in place of the first known card above it that is 3 or more,
//   or discard it.
class NormalPolicy final : public BotPolicy {
public:
    static constexpr int kScrowLimit = 7;  // a known total of this or less makes the call
    static constexpr int kTakeFromPile = 4; // a pile top of this or less is worth taking
    static constexpr int kLearnsFrom = 3;   // a known card of this or less teaches one more
    static constexpr int kGivesAway = 6;    // the swap gives away a known card of this or more
    static constexpr int kKeepsOver = 3;    // a kept card replaces only a card of this or more

    Decision Decide(const BotView& view) const override;
    const char* Name() const override { return "Normal"; }
    static const NormalPolicy& Get();
};
