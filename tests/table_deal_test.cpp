// The deal: one card at a time from the pile spot to each deal position, the first two
// dealt cards shown to the human, and the human's turn 3 seconds after the last card sets off.
#include "TestGame.h"

#include "TableLayout.h"
#include "TablePlumbing.h"
#include "platform/animation/Animation.h"
#include "platform/time/Time.h"

namespace {

std::vector<int> Stacked(int count) {
    std::vector<int> deck;
    for (int i = 0; i < count; ++i) deck.push_back(i % 13 + 1);
    return deck;
}

class DealTest : public ::testing::TestWithParam<int> {};

TEST_P(DealTest, DealsEveryPositionInOrderAndOpensTheHumansTurnThreeSecondsAfterTheLastCardSetsOff) {
    const int players = GetParam();
    const int positions = 4 * players;
    TestGame t(Stacked(52));
    t.StartTable(players);
    GameMaster* gm = t.GM();
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(static_cast<int>(gm->FirstCartPostion.size()), positions);

    // Run until the last card sets off: the flip and the wait begin in that frame.
    ASSERT_TRUE(t.RunUntil([&] { return gm->numperCard == positions - 1; }, 20.0));
    EXPECT_FALSE(gm->StartFirstCards);
    EXPECT_NE(gm->StartCard, nullptr) << "the last card is still on its way";
    auto* a0 = gm->CloneCard[0]->GetComponent<eng::Animation>();
    auto* a1 = gm->CloneCard[1]->GetComponent<eng::Animation>();
    ASSERT_FALSE(a0->history().empty());
    EXPECT_EQ(a0->history().back(), "Fliping Card Animation");
    EXPECT_EQ(a1->history().back(), "Fliping Card Animation");
    const double setOff = eng::Time::time();

    // A look turns the card's face up (its visual child rises and turns) while the card
    // itself stays in its slot, so its hand keeps it.
    t.Run(0.5);
    eng::GameObject* first = gm->CloneCard[0];
    EXPECT_TRUE(table::Arrived(first, t.PC()->CartPostion[0]->transform.position()));
    EXPECT_GT(first->GetChild(0)->transform.position().y, 0.2f) << "the face is lifted off the table";
    EXPECT_EQ(t.PC()->Cards[0], first);

    t.DealAndWaitForHuman();
    EXPECT_NEAR(eng::Time::time() - setOff, 3.0, 1.0 / 60 + 1e-9);
    EXPECT_TRUE(gm->GameStart);
    EXPECT_EQ(static_cast<int>(gm->CloneCard.size()), positions);
    EXPECT_EQ(gm->numperCard, positions - 1);
    EXPECT_EQ(gm->Cards.size(), 52u - positions);
    EXPECT_EQ(t.SoundsOf("_GM").size(), static_cast<size_t>(positions)) << "one draw sound per dealt card";
    EXPECT_TRUE(gm->InLand->GetChild(0)->activeSelf()) << "deck highlight";
    EXPECT_TRUE(gm->PlayertGreenSign->activeSelf());

    // Deck entry k went to deal position k, so every hand holds its cards in slot order.
    const auto deck = Stacked(52);
    EXPECT_EQ(TestGame::Ids(t.PC()->Cards), (std::vector<int>{deck[0], deck[1], deck[2], deck[3]}));
    for (int b = 0; b < players - 1; ++b) {
        std::vector<int> want(deck.begin() + 4 * (b + 1), deck.begin() + 4 * (b + 2));
        EXPECT_EQ(TestGame::Ids(t.Bot(b)->Cards), want) << "bot " << b;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_TRUE(table::Arrived(t.Bot(b)->Cards[i], t.Bot(b)->CartPostion[i]->transform.position()));
    }
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(table::Arrived(t.PC()->Cards[i], t.PC()->CartPostion[i]->transform.position()));
}

INSTANTIATE_TEST_SUITE_P(BothTables, DealTest, ::testing::Values(2, 4),
                         [](const auto& info) { return std::to_string(info.param) + "Players"; });

TEST(Deal, TheHumansTurnStaysClosedUntilTheWaitEnds) {
    TestGame t;
    t.StartTable(2);
    ASSERT_TRUE(t.RunUntil([&] { return t.GM()->numperCard == 7; }, 20.0));
    t.Run(2.9);
    EXPECT_FALSE(t.PC()->CanPlay);
    t.Tap("Deck");
    EXPECT_EQ(t.GM()->Cards.size(), 44u) << "a tap during the wait draws nothing";
}

} // namespace
