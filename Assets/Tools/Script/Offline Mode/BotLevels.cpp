#include "BotLevels.h"

#include "BotController.h"
#include <algorithm>

#include "CardID.h"
#include "Choices.h"
#include "GameMaster.h"
#include "TableRules.h"

namespace botlevel {

namespace {
constexpr Choice<BotLevel> kLevels[] = {
    {BotLevel::Easy, "easy", "Easy", "Easy bots forget what they have seen."},
    {BotLevel::Normal, "normal", "Normal", "Normal bots play by simple fixed rules."},
    {BotLevel::Hard, "hard", "Hard", "Hard bots remember every card they have seen."},
};
static_assert(InEnumOrder(kAll), "botlevel::kAll lists the levels in the enum's order");
static_assert(SameValues(kLevels, kAll), "every level has its words, in the order of botlevel::kAll");
} // namespace

const char* Name(BotLevel l) { return ChoiceOf(kLevels, l).name; }
const char* Label(BotLevel l) { return ChoiceOf(kLevels, l).label; }
const char* Note(BotLevel l) { return ChoiceOf(kLevels, l).note; }
bool FromName(const std::string& name, BotLevel& out) { return ChoiceNamed(kLevels, name, out); }

const BotPolicy& PolicyFor(BotLevel l) {
    switch (l) {
    case BotLevel::Easy: return EasyPolicy::Get();
    case BotLevel::Hard: return HardPolicy::Get();
    case BotLevel::Normal: break;
    }
    return NormalPolicy::Get();
}

std::vector<BotLevel>& PerSeat() {
    static std::vector<BotLevel> levels;
    return levels;
}

} // namespace botlevel

// ---- Easy -------------------------------------------------------------------------------

const EasyPolicy& EasyPolicy::Get() {
    static const EasyPolicy policy;
    return policy;
}

namespace {
bool Known(int id) { return id > 0; }
} // namespace

// Normal's rules over the cards it knows, in slot order, with nothing learned: the rules'
// policy is asked about a hand of just those cards, all known, and its slots are mapped back.
Decision EasyPolicy::Decide(const BotView& view) const {
    BotView v = view;
    const int count = static_cast<int>(v.hand.size());
    int forget = -1;
    // At a draw, now and then, it forgets the last card it knew.
    if (v.drawn != 0 && v.chance >= 0 && v.chance < kForgetChance)
        for (int i = count - 1; i >= 0 && forget < 0; --i)
            if (Known(v.hand[static_cast<size_t>(i)])) {
                forget = i;
                v.hand[static_cast<size_t>(i)] = BotView::kUnseen;
            }
    BotView known = v;
    known.hand.clear();
    std::vector<int> at; // the slot of each known card
    bool all = true;
    for (int i = 0; i < count; ++i) {
        const int id = v.hand[static_cast<size_t>(i)];
        if (Known(id)) {
            known.hand.push_back(id);
            at.push_back(i);
        } else if (id != 0) {
            all = false;
        }
    }
    known.knowing = static_cast<int>(known.hand.size());
    Decision d = NormalPolicy::Get().Decide(known);
    d.slot = d.slot >= 0 && d.slot < static_cast<int>(at.size()) ? at[static_cast<size_t>(d.slot)] : -1;
    d.forget = forget;
    d.knowing = known.knowing;
    switch (d.act) {
    // It calls only knowing its whole hand.
    case Decision::Act::Scrow:
        if (!all) d = Decision::Of(Decision::Act::Draw, -1, known.knowing);
        break;
    // It never takes the pile's top: it draws instead.
    case Decision::Act::TakePile: d = Decision::Of(Decision::Act::Draw, -1, known.knowing); break;
    case Decision::Act::Throw: d.knowing -= 1; break;
    case Decision::Act::Swap: d.knowing -= d.slot >= 0 ? 1 : 0; break;
    default: break;
    }
    return d;
}

// ---- Hard -------------------------------------------------------------------------------

namespace {

constexpr double kUnknownValue = 85.0 / 13.0; // what a card it has not seen is worth, on average

// The bot's hand as Hard knows it: the leading entries the table's rules let every bot read,
// and every card it remembers.
struct OwnHand {
    std::vector<int> ids; // 0: not known
    int unknown = 0, total = 0;
    int high = -1, highValue = 0; // the highest known card (the first of equals)
    int firstUnknown = -1;
};

OwnHand Own(const BotView& v) {
    OwnHand h;
    for (size_t i = 0; i < v.hand.size(); ++i) {
        const int id = v.hand[i] > 0 ? v.hand[i] : 0;
        h.ids.push_back(id);
        if (id == 0) {
            if (v.hand[i] == 0) continue; // an empty entry
            ++h.unknown;
            if (h.firstUnknown < 0) h.firstUnknown = static_cast<int>(i);
            continue;
        }
        const int value = table::CardValue(id);
        h.total += value;
        if (h.high < 0 || value > h.highValue) {
            h.high = static_cast<int>(i);
            h.highValue = value;
        }
    }
    return h;
}

// Where a card of `value` does the most good: in place of the highest known card, or of one
// it does not know (which it then knows); -1 when it gains less than `least`.
int BestPlace(const OwnHand& h, int value, double least) {
    const double overHigh = h.high >= 0 ? h.highValue - value : -100.0;
    const double overUnknown = h.firstUnknown >= 0 ? kUnknownValue + 1.0 - value : -100.0;
    if (std::max(overHigh, overUnknown) < least) return -1;
    return overHigh >= overUnknown ? h.high : h.firstUnknown;
}

} // namespace

const HardPolicy& HardPolicy::Get() {
    static const HardPolicy policy;
    return policy;
}

int HardPolicy::ScrowLimit(int unknown) {
    switch (unknown) {
    case 0: return 10;
    case 1: return 4;
    default: return -1;
    }
}

Decision HardPolicy::Decide(const BotView& v) const {
    int knowing = v.knowing;
    if (v.drawn == 0) {
        const OwnHand h = Own(v);
        if (v.called) return Decision::Of(Decision::Act::EndRound, -1, knowing);
        if (ScrowLimit(h.unknown) >= 0 && h.total <= ScrowLimit(h.unknown)) {
            Decision d = Decision::Of(Decision::Act::Scrow, -1, knowing);
            d.total = h.total;
            return d;
        }
        // The pile's top, when it is clearly better than what a draw brings.
        if (v.pileTop != 0) {
            const int slot = BestPlace(h, table::CardValue(v.pileTop), 3.0);
            if (slot >= 0) return Decision::Of(Decision::Act::TakePile, slot, knowing);
        }
        return Decision::Of(Decision::Act::Draw, -1, knowing);
    }

    const OwnHand h = Own(v);

    switch (table::PowerOf(v.drawn)) {
    case table::Power::Swap: {
        // Give the worst card it holds (a high known one, else one it does not know) ...
        const int give = h.high >= 0 && (h.highValue >= kUnknownValue || h.firstUnknown < 0) ? h.high : h.firstUnknown;
        const double giveValue = give == h.high ? h.highValue : kUnknownValue;
        // ... for the lowest card it knows of another player.
        int from = -1, slot = -1, low = 0;
        for (size_t o = 0; o < v.othersSeen.size(); ++o)
            for (size_t i = 0; i < v.othersSeen[o].size(); ++i) {
                const int id = v.othersSeen[o][i];
                if (id > 0 && (from < 0 || table::CardValue(id) < low)) {
                    from = static_cast<int>(o);
                    slot = static_cast<int>(i);
                    low = table::CardValue(id);
                }
            }
        if (give >= 0 && from >= 0 && low + 1 < giveValue) {
            Decision d = Decision::Of(Decision::Act::Swap, give, knowing);
            d.takeFrom = from;
            d.takeSlot = slot;
            return d;
        }
        // Nothing better known: a high card is still worth any card, by chance.
        if (h.high >= 0 && h.highValue >= 9) return Decision::Of(Decision::Act::Swap, h.high, knowing);
        return Decision::Of(Decision::Act::Discard, -1, knowing);
    }
    case table::Power::LookAll: return Decision::Of(Decision::Act::LookAll, -1, knowing);
    case table::Power::Throw: {
        // One card less is a lower hand: the highest known card, or one it does not know when
        // that is likely worse.
        const int slot = h.high >= 0 && (h.highValue >= kUnknownValue || h.firstUnknown < 0) ? h.high : h.firstUnknown;
        if (slot < 0) return Decision::Of(Decision::Act::Discard, -1, knowing);
        return Decision::Of(Decision::Act::Throw, slot, slot < knowing && knowing >= 2 ? knowing - 1 : knowing);
    }
    default: break;
    }
    const int slot = BestPlace(h, table::CardValue(v.drawn), 1.0);
    return slot < 0 ? Decision::Of(Decision::Act::Discard, -1, knowing) : Decision::Of(Decision::Act::Keep, slot, knowing);
}

// ---- what a seat has seen ------------------------------------------------------------------

void BotMemory::Start() {
    moves_ = MoveJournal::Subscribe([this](const MoveEvent& e) { OnMove(e); });
}

void BotMemory::See(const eng::GameObject* card, int id) {
    if (card && id != 0) seen_[card] = id;
}

void BotMemory::Update() {
    if (learned_ || !Bot) return;
    // The deck's make-up is no secret: every card of the round is in the deck or dealt.
    if (deck_.empty() && Bot->GM) {
        deck_.assign(14, 0);
        auto count = [this](const std::vector<eng::GameObject*>& cards) {
            for (const eng::GameObject* c : cards) {
                const int id = table::IdOf(c);
                if (id >= 1 && id <= 13) deck_[static_cast<size_t>(id)] += 1;
            }
        };
        count(Bot->GM->Cards);
        count(Bot->GM->CloneCard);
    }
    const std::vector<eng::GameObject*>& hand = Bot->Cards;
    const size_t shown = static_cast<size_t>(Bot->CardsKnowing);
    if (hand.size() < shown) return;
    learned_ = true;
    for (size_t i = 0; i < shown; ++i) See(hand[i], table::IdOf(hand[i]));
}

std::vector<int> BotMemory::SeenIn(const std::vector<eng::GameObject*>& hand) const {
    std::vector<int> out;
    out.reserve(hand.size());
    for (const eng::GameObject* card : hand) {
        const auto it = card ? seen_.find(card) : seen_.end();
        out.push_back(!card ? 0 : it == seen_.end() ? BotView::kUnseen : it->second);
    }
    return out;
}

std::vector<bool> BotMemory::KeptIn(const std::vector<eng::GameObject*>& hand) const {
    std::vector<bool> out;
    out.reserve(hand.size());
    for (const eng::GameObject* card : hand) out.push_back(card && kept_.count(card) != 0);
    return out;
}

std::vector<int> BotMemory::Unseen() const {
    std::vector<int> out = deck_.empty() ? std::vector<int>(14, 0) : deck_;
    for (const auto& [card, id] : seen_)
        if (id >= 1 && id <= 13 && out[static_cast<size_t>(id)] > 0) out[static_cast<size_t>(id)] -= 1;
    return out;
}

void BotMemory::OnMove(const MoveEvent& e) {
    const bool mine = e.seat == Seat;
    switch (e.move) {
    // Its own draw and its own look show it a face.
    case Move::Draw:
    case Move::Look:
        if (mine) See(e.card, e.cardId);
        break;
    // Faces that everybody sees: a card taken from the pile, a card laid on the pile, a wrong
    // basra's card turned up and the penalty it brings.
    case Move::TakePile:
    case Move::Discard:
    case Move::Throw:
    case Move::BasraRight:
        See(e.card, e.cardId);
        break;
    case Move::Keep:
        See(e.other, e.otherId); // the replaced card goes onto the pile face up
        if (e.fromPile) See(e.card, e.cardId);
        else kept_.insert(e.card);
        break;
    case Move::BasraWrong:
        See(e.card, e.cardId);
        See(e.other, e.otherId);
        break;
    default: break;
    }
}
