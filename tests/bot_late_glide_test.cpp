// A bot's keep that is still gliding when its hand-over is due. The table's layout lands every
// bot glide well inside its time (the move tests show it); here a card is sent far off the
// table to make the glide late, and the hand-over must wait for it, so that neither the round
// end nor the next player sees a card in two places or in none.
#include "BotTable.h"
#include "TableRules.h"

#include "platform/time/Time.h"

namespace {

// The last card of the deck is the bot's drawn 1; it is kept, the hand-over finds the deck
// empty and ends the round at once: the kept card must be counted, the replaced one not.
TEST(LateGlide, TheRoundEndCountsTheKeptCardNotTheReplacedOne) {
    BotTable t(2, {{5, 5, 5, 5}, {{9, 9, 9, 9}}, {6, 1}}, {});
    // Only the two cards after the deal are left to draw.
    t.GM()->Cards.resize(2);
    BotController* bot = t.Bot(0);
    t.HumanDiscards();
    const double T = t.RunUntilTurnOf(0);
    ASSERT_GE(T, 0.0);
    ASSERT_TRUE(t.GM()->Cards.empty());
    eng::GameObject* kept = bot->WatingCart;
    eng::GameObject* replaced = bot->Cards[0];
    // The draw clip has ended; the held card is carried far away before the keep starts.
    t.Run(0.9);
    kept->transform.SetPosition({0.0f, 0.9f, -25.0f});

    double landed = -1, handOver = -1;
    ASSERT_TRUE(t.RunUntil([&] {
        if (landed < 0 && t.GM()->LastCard == replaced) landed = eng::Time::time();
        if (handOver < 0 && t.HandOvers("Bot1") == 1) handOver = eng::Time::time();
        return landed >= 0 && handOver >= 0;
    }, 10.0));
    ASSERT_GT(landed, T + 2.0) << "the keep should still glide at its hand-over time";
    EXPECT_GE(handOver, landed) << "the hand-over waited for the keep";
    EXPECT_EQ(bot->Cards[0], kept);
    EXPECT_EQ(t.GM()->numbers, (std::vector<int>{20, 28})) << "1 + 9 + 9 + 9";
}

// A low pile top thrown far off: the bot takes it, and the human's turn must not open while
// that card is still the pile top on its way into the bot's hand.
TEST(LateGlide, TheNextPlayerFindsTheReplacedCardOnThePile) {
    BotTable t(2, {{5, 5, 5, 5}, {{5, 4, 8, 8}}, {3}});
    BotController* bot = t.Bot(0);
    t.HumanDiscards();
    eng::GameObject* taken = t.GM()->LastCard;
    taken->transform.SetPosition({25.0f, 0.03f, 0.0f});
    eng::GameObject* replaced = bot->Cards[0];
    const double T = t.RunUntilTurnOf(0);
    ASSERT_TRUE(bot->TakeInGround);
    ASSERT_TRUE(t.RunUntil([&] { return t.PC()->CanPlay; }, 15.0));
    EXPECT_GT(eng::Time::time(), T + 4.0) << "the human's turn came after the long glide";
    EXPECT_EQ(t.GM()->LastCard, replaced);
    EXPECT_TRUE(t.GM()->RemovedCard.empty());
    EXPECT_EQ(bot->Cards[0], taken);
    EXPECT_FALSE(bot->TakeIt);
}

// A thrown card still gliding at the throw's hand-over time: the human's turn opens with it
// on the pile, not with the 13 that it is about to cover.
TEST(LateGlide, TheNextPlayerFindsTheThrownCardOnThePile) {
    BotTable t(2, {{5, 5, 5, 5}, {{9, 9, 9, 9}}, {6, 13}});
    BotController* bot = t.Bot(0);
    t.HumanDiscards();
    const double T = t.RunUntilTurnOf(0);
    eng::GameObject* thrown = bot->removedCard;
    ASSERT_NE(thrown, nullptr);
    t.Run(3.0);
    thrown->transform.SetPosition({25.0f, 0.02f, -3.0f});
    ASSERT_TRUE(t.RunUntil([&] { return t.PC()->CanPlay; }, 15.0));
    EXPECT_GT(eng::Time::time(), T + 6.0) << "the human's turn came after the long glide";
    EXPECT_EQ(t.GM()->LastCard, thrown);
    ASSERT_EQ(t.GM()->RemovedCard.size(), 2u);
    EXPECT_EQ(table::IdOf(t.GM()->RemovedCard[1]), 13);
    EXPECT_FALSE(t.GM()->RemovedCard[1]->activeSelf());
}

} // namespace
