/*
 * Plays one bot seat by fixed thresholds, as a pure function from the view to a decision. A turn
 * calls it twice: with nothing drawn it ends the round, calls scrow, takes the pile top or draws;
 * with a card drawn it first widens the known entries, then uses the power or keeps or discards.
 * Choices of a slot go through one search of the leading known entries, so the lowest slot that
 * qualifies wins, not the highest card.
 */
#include "BotPolicy.h"

#include "TableRules.h"

namespace {

// The first known entry (not empty) whose ID passes the test, or -1.
template <typename Test>
int FirstKnown(const std::vector<int>& hand, int knowing, Test passes) {
    for (int i = 0; i < knowing && i < static_cast<int>(hand.size()); ++i)
        if (hand[static_cast<size_t>(i)] != 0 && passes(hand[static_cast<size_t>(i)])) return i;
    return -1;
}

} // namespace

const char* NameOf(Decision::Act act) {
    switch (act) {
    case Decision::Act::EndRound: return "end round";
    case Decision::Act::Scrow: return "scrow";
    case Decision::Act::TakePile: return "take pile";
    case Decision::Act::Draw: return "draw";
    case Decision::Act::Keep: return "keep";
    case Decision::Act::Discard: return "discard";
    case Decision::Act::Swap: return "swap";
    case Decision::Act::LookAll: return "look all";
    case Decision::Act::Throw: return "throw";
    case Decision::Act::Basra: return "basra";
    case Decision::Act::LookOwn: return "look own";
    case Decision::Act::LookOther: return "look other";
    case Decision::Act::Wait: return "wait";
    case Decision::Act::WrongBasra: return "wrong basra";
    }
    return "?";
}

const NormalPolicy& NormalPolicy::Get() {
    static const NormalPolicy policy;
    return policy;
}

Decision NormalPolicy::Decide(const BotView& v) const {
    const std::vector<int>& hand = v.hand;
    const int count = static_cast<int>(hand.size());
    int knowing = v.knowing;

    if (v.drawn == 0) {
        // Comes before the scrow test, since a hand that passed it last time could pass again and
        // call instead of ending the round.
        if (v.called) return Decision::Of(Decision::Act::EndRound, -1, knowing);
        // Scrow test, only when the whole hand is known. Raw IDs are added: a single 11, 12
        // or 13 is over the limit either way.
        int total = 0;
        if (count == 0 || knowing == count) {
            for (int id : hand) total += id;
            if (total <= kScrowLimit) {
                Decision d = Decision::Of(Decision::Act::Scrow, -1, knowing);
                d.total = total;
                return d;
            }
        }
        Decision d = Decision::Of(Decision::Act::Draw, -1, knowing);
        if (v.pileTop != 0 && v.pileTop <= kTakeFromPile) {
            const int top = v.pileTop;
            // With a 4 on top and 4, 3, 9 known, slot 2 is taken; an equal card does not count,
            // and with no match the draw stands.
            const int i = FirstKnown(hand, knowing, [top](int id) { return id > top; });
            if (i >= 0) d = Decision::Of(Decision::Act::TakePile, i, knowing);
        }
        d.total = total;
        return d;
    }

    // Learning: the bound is read again after every entry, so a card learned on the way is
    // walked too (an empty entry counts as low).
    for (int i = 0; i < knowing && i < count; ++i)
        if (hand[static_cast<size_t>(i)] <= kLearnsFrom && knowing < count) knowing += 1;

    // The count now includes what was just learned: from 2, 5, 3, 9 with two known, the 2 opens
    // the third entry and the 3 there opens the fourth.
    switch (table::PowerOf(v.drawn)) {
    case table::Power::Swap:
        return Decision::Of(Decision::Act::Swap, FirstKnown(hand, knowing, [](int id) { return id >= kGivesAway; }), knowing);
    case table::Power::LookAll: return Decision::Of(Decision::Act::LookAll, -1, knowing);
    case table::Power::Throw: {
        if (knowing < 1) return Decision::Of(Decision::Act::Discard, -1, knowing);
        const int i = FirstKnown(hand, knowing, [](int id) { return id >= 1; });
        if (i >= 0) return Decision::Of(Decision::Act::Throw, i, knowing >= 2 ? knowing - 1 : knowing);
        break;
    }
    default: break;
    }

    // A 13 that found only empty known entries also arrives here, and is discarded because no ID
    // is above it.
    if (knowing < 1) return Decision::Of(Decision::Act::Discard, -1, knowing);
    const int drawn = v.drawn;
    // A drawn 1 does not replace a known 2, which is under the floor of 3, but a drawn 2 does
    // replace a known 3.
    const int i = FirstKnown(hand, knowing, [drawn](int id) { return id > drawn && id >= kKeepsOver; });
    return i < 0 ? Decision::Of(Decision::Act::Discard, -1, knowing) : Decision::Of(Decision::Act::Keep, i, knowing);
}
