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
    // At a draw, now and then, it forgets the last card it knew (but never the two it holds on
    // to longest: a bot that knows nothing would only ever discard).
    int knownCards = 0;
    for (const int id : v.hand) knownCards += Known(id) ? 1 : 0;
    if (v.drawn != 0 && v.chance >= 0 && v.chance < kForgetChance && knownCards > kKeepsAtLeast)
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
    // What the rules' bot learns by reading, it learns by looking: a 7 or 8 it does not keep
    // shows it a card it has not seen. A low card it would throw away goes in place of one.
    case Decision::Act::Discard:
        for (int i = 0; i < count; ++i)
            if (v.hand[static_cast<size_t>(i)] == BotView::kUnseen) {
                if (table::PowerOf(v.drawn) == table::Power::LookOwn)
                    d = Decision::Of(Decision::Act::LookOwn, i, known.knowing + 1);
                else if (v.drawn <= kKeepsBlind)
                    d = Decision::Of(Decision::Act::Keep, i, known.knowing + 1);
                d.forget = forget;
                break;
            }
        break;
    case Decision::Act::Throw: d.knowing -= 1; break;
    case Decision::Act::Swap: d.knowing -= d.slot >= 0 ? 1 : 0; break;
    default: break;
    }
    return d;
}

// ---- Hard -------------------------------------------------------------------------------

namespace {

// What a card it has not seen is worth, on average: the cards of the deck it has not seen.
double UnseenValue(const BotView& v) {
    double sum = 0, n = 0;
    for (int id = 1; id < static_cast<int>(v.unseen.size()); ++id) {
        sum += table::CardValue(id) * v.unseen[static_cast<size_t>(id)];
        n += v.unseen[static_cast<size_t>(id)];
    }
    return n > 0 ? sum / n : 85.0 / 13.0;
}

// The bot's hand as it knows it.
struct OwnHand {
    int unknown = 0, known = 0, total = 0;
    int high = -1, highValue = 0; // the highest known card (the first of equals)
    int firstUnknown = -1;
};

OwnHand Own(const BotView& v) {
    OwnHand h;
    for (size_t i = 0; i < v.hand.size(); ++i) {
        const int id = v.hand[i];
        if (id == 0) continue; // an empty entry
        if (!Known(id)) {
            ++h.unknown;
            if (h.firstUnknown < 0) h.firstUnknown = static_cast<int>(i);
            continue;
        }
        const int value = table::CardValue(id);
        ++h.known;
        h.total += value;
        if (h.high < 0 || value > h.highValue) {
            h.high = static_cast<int>(i);
            h.highValue = value;
        }
    }
    return h;
}

// One other player's hand as the seat sees it: what it was shown, what it watched the player
// keep after a draw (likely low), and the rest at the value of an unseen card.
struct OtherHand {
    double estimate = 0;
    int lowest = -1, lowestValue = 0; // the lowest card it knows there
    int bestUnknown = -1;             // the unseen card most worth knowing (a kept one first)
};

OtherHand Other(const BotView& v, size_t o, double unseenValue) {
    OtherHand h;
    const std::vector<int>& seen = v.othersSeen[o];
    for (size_t i = 0; i < seen.size(); ++i) {
        const int id = seen[i];
        if (id == 0) continue;
        const bool kept = o < v.othersKept.size() && i < v.othersKept[o].size() && v.othersKept[o][i];
        if (Known(id)) {
            const int value = table::CardValue(id);
            h.estimate += value;
            if (h.lowest < 0 || value < h.lowestValue) {
                h.lowest = static_cast<int>(i);
                h.lowestValue = value;
            }
            continue;
        }
        h.estimate += kept ? std::min(unseenValue, HardPolicy::kKeptValue) : unseenValue;
        if (h.bestUnknown < 0 || (kept && !v.othersKept[o][static_cast<size_t>(h.bestUnknown)]))
            h.bestUnknown = static_cast<int>(i);
    }
    return h;
}

} // namespace

const HardPolicy& HardPolicy::Get() {
    static const HardPolicy policy;
    return policy;
}

Decision HardPolicy::Decide(const BotView& v) const {
    using A = Decision::Act;
    const OwnHand h = Own(v);
    const double unseen = UnseenValue(v);
    std::vector<OtherHand> others;
    for (size_t o = 0; o < v.othersSeen.size(); ++o) others.push_back(Other(v, o, unseen));
    // The player it most needs to beat: the lowest estimate.
    int leader = -1;
    for (size_t o = 0; o < others.size(); ++o)
        if (leader < 0 || others[o].estimate < others[static_cast<size_t>(leader)].estimate) leader = static_cast<int>(o);
    const double own = h.total + h.unknown * unseen;
    // Its card most worth giving away or throwing: the highest known, or an unseen one when
    // that is likely worse.
    const bool unknownIsWorse = h.firstUnknown >= 0 && (h.high < 0 || unseen > h.highValue);
    const int worst = unknownIsWorse ? h.firstUnknown : h.high;
    const double worstValue = unknownIsWorse ? unseen : h.highValue;
    auto keepSlot = [&](int value) {
        // A known card replaced is a sure gain; an unseen one replaced also makes it know that slot.
        if (h.high >= 0 && h.highValue - value >= (unknownIsWorse ? unseen + kUnseenBonus - value : 0.0) &&
            h.highValue > value)
            return h.high;
        return h.firstUnknown >= 0 && unseen + kUnseenBonus - value > 0 ? h.firstUnknown : (h.highValue > value ? h.high : -1);
    };
    auto keepGain = [&](int value, int slot) {
        if (slot < 0) return 0.0;
        return v.hand[static_cast<size_t>(slot)] > 0 ? table::CardValue(v.hand[static_cast<size_t>(slot)]) - value
                                                     : unseen + kUnseenBonus - value;
    };

    if (v.drawn == 0) {
        if (v.called) return Decision::Of(A::EndRound, -1, h.known);
        // The scrow call, when it is likely the lowest by a margin (the others still have a turn
        // each, and every card it has not seen may be worse than the average).
        double lowestOther = 1e9;
        for (const OtherHand& o : others) lowestOther = std::min(lowestOther, o.estimate);
        // (An empty hand is a total nobody can beat.)
        const bool empty = h.known + h.unknown == 0;
        if (empty || (h.unknown <= kScrowUnknown && own + kScrowMargin + kScrowPerUnknown * h.unknown <= lowestOther &&
                      own <= kScrowMost)) {
            Decision d = Decision::Of(A::Scrow, -1, h.known);
            d.total = h.total;
            return d;
        }
        // A basra, on a card it knows to be the pile top's equal.
        if (v.pileTop != 0)
            for (size_t i = 0; i < v.hand.size(); ++i)
                if (v.hand[i] == v.pileTop && table::CardValue(v.pileTop) >= kBasraFrom)
                    return Decision::Of(A::Basra, static_cast<int>(i), h.known - 1);
        // The pile's top, when it is clearly better than what a draw brings.
        if (v.pileTop != 0 && table::TakeableFromPile(v.pileTop)) {
            const int value = table::CardValue(v.pileTop);
            const int slot = keepSlot(value);
            if (slot >= 0 && keepGain(value, slot) >= kTakeGain)
                return Decision::Of(A::TakePile, slot, h.known + (v.hand[static_cast<size_t>(slot)] > 0 ? 0 : 1));
        }
        return Decision::Of(A::Draw, -1, h.known);
    }

    const int value = table::CardValue(v.drawn);
    auto keep = [&](double least) {
        const int slot = keepSlot(value);
        if (slot >= 0 && keepGain(value, slot) >= least)
            return Decision::Of(A::Keep, slot, h.known + (v.hand[static_cast<size_t>(slot)] > 0 ? 0 : 1));
        return Decision::Of(A::Discard, -1, h.known);
    };
    switch (table::PowerOf(v.drawn)) {
    case table::Power::LookOwn: {
        // A look at its own unseen card, unless keeping the card is clearly better.
        const Decision k = keep(1.0);
        if (h.firstUnknown >= 0 && (k.act != A::Keep || keepGain(value, k.slot) < kKeepOverLook))
            return Decision::Of(A::LookOwn, h.firstUnknown, h.known + 1);
        return k;
    }
    case table::Power::LookOther: {
        const Decision k = keep(kKeepOverLook);
        if (k.act == A::Keep) return k;
        // The card it most needs to know: an unseen one of the player it must beat (a card that
        // player kept first), else of anyone.
        int from = leader >= 0 && others[static_cast<size_t>(leader)].bestUnknown >= 0 ? leader : -1;
        for (size_t o = 0; o < others.size() && from < 0; ++o)
            if (others[o].bestUnknown >= 0) from = static_cast<int>(o);
        if (from < 0) return keep(1.0);
        Decision d = Decision::Of(A::LookOther, -1, h.known);
        d.takeFrom = from;
        d.takeSlot = others[static_cast<size_t>(from)].bestUnknown;
        return d;
    }
    case table::Power::Swap: {
        if (worst < 0) return Decision::Of(A::Discard, -1, h.known);
        // Its worst card for the lowest card it knows of another player (of the one it must
        // beat, among equals) ...
        int from = -1, slot = -1;
        double low = 1e9;
        for (size_t o = 0; o < others.size(); ++o) {
            const OtherHand& x = others[o];
            if (x.lowest < 0) continue;
            if (x.lowestValue < low || (x.lowestValue == low && static_cast<int>(o) == leader)) {
                from = static_cast<int>(o);
                slot = x.lowest;
                low = x.lowestValue;
            }
        }
        // ... or, with a high card to give, for a card another kept, or any, unseen.
        if (from < 0 || worstValue - low < kSwapGain) {
            from = -1;
            if (worstValue >= kSwapBlind) {
                const int o = leader;
                if (o >= 0 && others[static_cast<size_t>(o)].bestUnknown >= 0) {
                    from = o;
                    slot = others[static_cast<size_t>(o)].bestUnknown;
                }
            }
        }
        if (from < 0) return Decision::Of(A::Discard, -1, h.known);
        Decision d = Decision::Of(A::Swap, worst, h.known - (v.hand[static_cast<size_t>(worst)] > 0 ? 1 : 0));
        d.takeFrom = from;
        d.takeSlot = slot;
        return d;
    }
    case table::Power::LookAll: {
        // One look at each hand, each at a card it has not seen.
        Decision d = Decision::Of(A::LookAll, h.firstUnknown, h.known + (h.firstUnknown >= 0 ? 1 : 0));
        for (const OtherHand& o : others) d.lookAt.push_back(o.bestUnknown);
        return d;
    }
    case table::Power::Throw:
        if (worst < 0) return Decision::Of(A::Discard, -1, h.known);
        return Decision::Of(A::Throw, worst, h.known - (unknownIsWorse ? 0 : 1));
    default: break;
    }
    return keep(1.0);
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
