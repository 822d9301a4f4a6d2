// The bot's turn decision: which move it makes from the cards it knows. Each case stacks the
// deal (the human's hand, the bot's hand), the card the human puts on the pile and the card
// the bot would draw. On a running table the human moves first, then the bot decides in
// `GetNewCart`, called by the turn rotation, and carries its move out to the hand-over; the
// same case asked of the policy alone gives the same decision.
#include "BotPolicy.h"
#include "BotTable.h"
#include "TablePlumbing.h"
#include "TableRules.h"

#include <algorithm>

namespace {

enum class Move { Scrow, KeepFromPile, Keep, Discard, Swap, Look, Throw };

struct DecisionCase {
    const char* name;
    std::vector<int> hand;
    int knowing;             // CardsKnowing at the start of the bot's turn
    int pile;                // the card the human puts on the pile
    int drawn;               // the deck's next card after it
    std::vector<int> picks;  // random picks after the bot's draw
    Move move;
    std::vector<int> handAfter;
    int knowingAfter;
    int topAfter;            // the pile top when the bot hands over
};

// The human always holds four 5s, so whichever card a swap takes, it is a 5.
const std::vector<int> kHuman{5, 5, 5, 5};

const DecisionCase kCases[] = {
    {"ScrowAtSeven", {1, 2, 1, 3}, 4, 6, 10, {}, Move::Scrow, {1, 2, 1, 3}, 4, 6},
    {"EightPlaysOn", {1, 2, 2, 3}, 4, 6, 10, {}, Move::Discard, {1, 2, 2, 3}, 4, 10},
    {"PartlyKnownLowHandPlaysOn", {1, 1, 1, 1}, 2, 6, 10, {}, Move::Discard, {1, 1, 1, 1}, 4, 10},
    {"TakesPileFourOverNine", {2, 9, 8, 8}, 2, 4, 10, {}, Move::KeepFromPile, {2, 4, 8, 8}, 2, 9},
    {"PileFiveIsNeverTaken", {2, 9, 8, 8}, 2, 5, 10, {}, Move::Discard, {2, 9, 8, 8}, 3, 10},
    {"PileTopReplacesFirstHigherNotHighest", {5, 4, 8, 8}, 2, 3, 10, {}, Move::KeepFromPile, {3, 4, 8, 8}, 2, 5},
    {"PileTopNotAboveAnyKnownIsLeft", {1, 2, 9, 9}, 2, 3, 10, {}, Move::Discard, {1, 2, 9, 9}, 4, 10},
    {"DrawnEightReplacesNine", {9, 12, 5, 5}, 2, 6, 8, {}, Move::Keep, {8, 12, 5, 5}, 2, 9},
    // It keeps only over a known card greater than the drawn one: an equal one stays.
    {"DrawnEqualToAKnownCardIsDiscarded", {6, 4, 9, 9}, 2, 5, 6, {}, Move::Discard, {6, 4, 9, 9}, 2, 6},
    {"DrawnOneSkipsTheLowTwo", {2, 9, 8, 8}, 2, 6, 1, {}, Move::Keep, {2, 1, 8, 8}, 3, 9},
    {"DrawnTwoOverLowHandIsDiscarded", {2, 1, 1, 2}, 2, 6, 2, {}, Move::Discard, {2, 1, 1, 2}, 4, 2},
    {"DrawnTenIsDiscardedWithoutPower", {9, 5, 7, 7}, 2, 6, 10, {}, Move::Discard, {9, 5, 7, 7}, 2, 10},
    {"UnknownCardsAreNeverCompared", {5, 4, 9, 9}, 2, 6, 8, {}, Move::Discard, {5, 4, 9, 9}, 2, 8},
    {"ElevenGivesFirstKnownSixOrMore", {3, 7, 1, 1}, 2, 6, 11, {}, Move::Swap, {3, 5, 1, 1}, 4, 11},
    {"ElevenGivesRandomCardWhenNoneHigh", {4, 5, 2, 1}, 2, 6, 11, {3}, Move::Swap, {4, 5, 2, 5}, 2, 11},
    {"ElevenIsNeverKept", {12, 12, 12, 12}, 2, 6, 11, {}, Move::Swap, {5, 12, 12, 12}, 2, 11},
    {"TwelveLooksAndLearnsNothing", {9, 9, 9, 9}, 2, 6, 12, {}, Move::Look, {9, 9, 9, 9}, 2, 12},
    {"ThirteenThrowsFirstKnownAfterLearning", {1, 9, 7, 7}, 2, 6, 13, {}, Move::Throw, {9, 7, 7}, 2, 1},
    {"ThirteenThrowsNineAndForgets", {9, 8, 7, 7}, 2, 6, 13, {}, Move::Throw, {8, 7, 7}, 1, 9},
    {"OneDrawLearnsTwoCards", {1, 2, 7, 9}, 2, 6, 6, {}, Move::Keep, {1, 2, 6, 9}, 4, 7},
    // A known 3 teaches one more card, and is itself worth replacing by a lower card.
    {"KnownThreeTeachesOneMore", {3, 9, 8, 9}, 2, 6, 5, {}, Move::Keep, {3, 5, 8, 9}, 3, 9},
    {"DrawnTwoReplacesAKnownThree", {3, 9, 9, 9}, 2, 6, 2, {}, Move::Keep, {2, 9, 9, 9}, 3, 3},
    // A throw never leaves the bot knowing no card; knowing none, it cannot throw.
    {"ThirteenWithOneKnownStillKnowsOne", {9, 8, 7, 7}, 1, 6, 13, {}, Move::Throw, {8, 7, 7}, 1, 9},
    {"ThirteenWithNothingKnownIsDiscarded", {9, 8, 7, 7}, 0, 6, 13, {}, Move::Discard, {9, 8, 7, 7}, 0, 13},
};

// The policy's act for a move of the table.
Decision::Act ActOf(Move m) {
    switch (m) {
    case Move::Scrow: return Decision::Act::Scrow;
    case Move::KeepFromPile: return Decision::Act::TakePile;
    case Move::Keep: return Decision::Act::Keep;
    case Move::Discard: return Decision::Act::Discard;
    case Move::Swap: return Decision::Act::Swap;
    case Move::Look: return Decision::Act::LookAll;
    case Move::Throw: return Decision::Act::Throw;
    }
    return Decision::Act::Draw;
}

class BotDecision : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(BotDecision, ChoosesTheMoveFromTheCardsItKnows) {
    const DecisionCase& c = GetParam();
    BotTable t(2, {kHuman, {c.hand}, {c.pile, c.drawn}});
    BotController* bot = t.Bot(0);
    GameMaster* gm = t.GM();
    ASSERT_EQ(TestGame::Ids(bot->Cards), c.hand);
    bot->CardsKnowing = c.knowing;

    // The picks after the human's and the bot's draw (0 for both) steer the bot's own picks.
    t.random->Push(0);
    t.random->Push(0);
    for (int v : c.picks) t.random->Push(v);

    t.HumanDiscards();
    const size_t deckBefore = gm->Cards.size();
    ASSERT_GE(t.RunUntilTurnOf(0), 0.0) << "the bot's turn never came";
    const bool drew = c.move != Move::Scrow && c.move != Move::KeepFromPile;
    EXPECT_EQ(gm->Cards.size(), deckBefore - (drew ? 1 : 0));
    EXPECT_EQ(t.SoundFrames("Bot1", BotTable::kDrawSound).size(), drew ? 1u : 0u);
    EXPECT_EQ(bot->CardsKnowing, c.knowingAfter) << "learning happens at the decision";

    switch (c.move) {
    case Move::Scrow:
        EXPECT_TRUE(bot->winner);
        EXPECT_EQ(t.HandOvers("Bot1"), 1) << "the scrow call hands over at once";
        EXPECT_EQ(bot->score, 7);
        break;
    case Move::KeepFromPile:
    case Move::Keep:
        EXPECT_EQ(bot->TakeInGround, c.move == Move::KeepFromPile);
        EXPECT_EQ(bot->oldCard, bot->Cards[static_cast<size_t>(bot->CartElementNumper)]);
        break;
    case Move::Swap:
        ASSERT_NE(bot->FirstCard, nullptr);
        EXPECT_EQ(bot->BotCartPos, bot->FirstCard->transform.position());
        break;
    case Move::Throw:
        ASSERT_NE(bot->removedCard, nullptr);
        EXPECT_EQ(table::IndexIn(bot->Cards, bot->removedCard), -1) << "the thrown card left the hand at once";
        EXPECT_EQ(bot->Cards.size(), bot->CartPostion.size());
        break;
    default:
        break;
    }

    ASSERT_TRUE(t.RunUntilHandOvers("Bot1", 1, 10.0)) << "the bot never handed over";
    EXPECT_EQ(TestGame::Ids(bot->Cards), c.handAfter);
    EXPECT_EQ(bot->CardsKnowing, c.knowingAfter);
    ASSERT_NE(gm->LastCard, nullptr);
    EXPECT_EQ(table::IdOf(gm->LastCard), c.topAfter);
    EXPECT_EQ(bot->winner, c.move == Move::Scrow);
    // Every card of the hand lies on its own slot marker.
    ASSERT_EQ(bot->Cards.size(), bot->CartPostion.size());
    for (size_t i = 0; i < bot->Cards.size(); ++i)
        EXPECT_TRUE(table::Arrived(bot->Cards[i], bot->CartPostion[i]->transform.position())) << "entry " << i;
    // Nothing the human held changed hands but the swap's card.
    std::vector<int> human = TestGame::Ids(t.PC()->Cards);
    if (c.move == Move::Swap) {
        size_t at = 0;
        while (at < c.hand.size() && c.hand[at] == c.handAfter[at]) ++at;
        ASSERT_LT(at, c.hand.size());
        EXPECT_EQ(human, (std::vector<int>{c.hand[at], 5, 5, 5})) << "the bot's card took the human's first card's place";
    } else {
        EXPECT_EQ(human, kHuman);
    }
}

// The policy alone, asked as the bot asks it: before drawing, then (if it draws) with the card.
TEST_P(BotDecision, ThePolicyAloneGivesTheSameDecision) {
    const DecisionCase& c = GetParam();
    BotView view;
    view.hand = c.hand;
    view.knowing = c.knowing;
    view.pileTop = c.pile;
    view.otherHands = {4};
    const NormalPolicy& policy = NormalPolicy::Get();
    Decision d = policy.Decide(view);
    if (d.act == Decision::Act::Draw) {
        view.drawn = c.drawn;
        d = policy.Decide(view);
    }
    EXPECT_EQ(NameOf(d.act), std::string(NameOf(ActOf(c.move))));
    EXPECT_EQ(d.knowing, c.knowingAfter);
    // The slot: the first entry the move changes; a swap with no high card known leaves the
    // card to chance.
    int changed = 0;
    while (changed < static_cast<int>(c.handAfter.size()) && c.hand[static_cast<size_t>(changed)] == c.handAfter[static_cast<size_t>(changed)])
        ++changed;
    switch (c.move) {
    case Move::Keep:
    case Move::KeepFromPile:
    case Move::Throw: EXPECT_EQ(d.slot, changed); break;
    case Move::Swap: EXPECT_EQ(d.slot, c.picks.empty() ? changed : -1); break;
    default: break;
    }
    // Asked again with the same view, it answers the same: nothing in it is left to chance.
    EXPECT_EQ(policy.Decide(view), d);
}

TEST(BotPolicy, ABotThatCalledEndsTheRoundAndTheScrowTotalIsTheRawIds) {
    BotView view;
    view.hand = {1, 2, 1, 3};
    view.knowing = 4;
    view.called = true;
    EXPECT_EQ(NormalPolicy::Get().Decide(view).act, Decision::Act::EndRound);
    view.called = false;
    const Decision call = NormalPolicy::Get().Decide(view);
    EXPECT_EQ(call.act, Decision::Act::Scrow);
    EXPECT_EQ(call.total, 7);
    // An 11 counts 11 to the scrow test (10 only at the round's end): no call.
    view.hand = {11};
    view.knowing = 1;
    EXPECT_EQ(NormalPolicy::Get().Decide(view).act, Decision::Act::Draw);
    // An empty hand is a known 0.
    view.hand = {};
    view.knowing = 0;
    EXPECT_EQ(NormalPolicy::Get().Decide(view).act, Decision::Act::Scrow);
}

// The bot carries out whatever its policy decides: one that always draws and discards makes
// a bot that would call scrow by the rules play on instead.
TEST(BotPolicy, TheBotPlaysByThePolicyItIsGiven) {
    struct DrawAndDiscard final : BotPolicy {
        Decision Decide(const BotView& v) const override {
            Decision d;
            d.act = v.drawn == 0 ? Decision::Act::Draw : Decision::Act::Discard;
            d.knowing = v.knowing;
            return d;
        }
        const char* Name() const override { return "draw and discard"; }
    };
    const DrawAndDiscard policy;
    BotTable t(2, {kHuman, {{1, 2, 1, 3}}, {6, 10}});
    BotController* bot = t.Bot(0);
    EXPECT_EQ(bot->policy, &NormalPolicy::Get()) << "a bot plays by the normal rules unless told otherwise";
    bot->CardsKnowing = 4;
    bot->policy = &policy;
    t.HumanDiscards();
    ASSERT_TRUE(t.RunUntilHandOvers("Bot1", 1, 10.0));
    EXPECT_FALSE(bot->winner);
    EXPECT_EQ(TestGame::Ids(bot->Cards), (std::vector<int>{1, 2, 1, 3}));
    EXPECT_EQ(table::IdOf(t.GM()->LastCard), 10);
}

INSTANTIATE_TEST_SUITE_P(Table, BotDecision, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
