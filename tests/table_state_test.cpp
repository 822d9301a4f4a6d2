// The table as one value: made from the live table, equal for two tables played alike, and
// unequal as soon as anything a saved match would need differs.
#include "BotTable.h"
#include "TableState.h"

namespace {

const TestGame::Stack kStack{{2, 3, 4, 5}, {{9, 9, 9, 9}}, {6, 5}};

// Plays the human's discard and catches the bot's keep half-way.
TableState MidKeep(BotTable& t) {
    t.HumanDiscards();
    t.RunUntilTurnOf(0);
    t.Run(1.2);
    return TableStateOf(*t.GM());
}

TEST(TableState, TwoTablesPlayedAlikeHaveEqualStatesAndAnyDifferenceShows) {
    TableState first;
    {
        BotTable a(2, kStack);
        first = MidKeep(a);
    }
    ASSERT_TRUE(first.bots.at(0).keeping);
    EXPECT_EQ(first.bots[0].held.id, 5);
    EXPECT_EQ(first.bots[0].replaced.id, 9);

    // A second table, played alike after the first is gone, is in the same state.
    BotTable b(2, kStack);
    const TableState second = MidKeep(b);
    ASSERT_TRUE(second == first) << FirstDifference(first, second);
    EXPECT_EQ(FirstDifference(first, second), "");
    // What the bot knows, the human's flags, a card's place: each shows, named.
    b.Bot(0)->CardsKnowing = 3;
    EXPECT_EQ(FirstDifference(first, TableStateOf(*b.GM())), "bots[0].knowing: 2 / 3");
    b.Bot(0)->CardsKnowing = first.bots[0].knowing;
    b.PC()->PlayerScrowed = true;
    EXPECT_EQ(FirstDifference(first, TableStateOf(*b.GM())), "human.scrowed: false / true");
    b.PC()->PlayerScrowed = false;
    std::swap(b.PC()->Cards[0], b.PC()->Cards[1]);
    EXPECT_EQ(FirstDifference(first, TableStateOf(*b.GM())), "human.hand.cards[0]: 2#0 / 3#1");
    std::swap(b.PC()->Cards[0], b.PC()->Cards[1]);
    EXPECT_TRUE(TableStateOf(*b.GM()) == first);
}

TEST(TableState, NamesEveryCardByItsPlaceInTheRoundsCards) {
    BotTable t(2, kStack);
    t.HumanDiscards();
    const TableState s = TableStateOf(*t.GM());
    // Eight dealt cards and the human's draw, in the order they were made.
    ASSERT_EQ(s.cards.size(), 9u);
    EXPECT_EQ(s.human.hand.player, "PC");
    EXPECT_EQ(s.bots.at(0).hand.player, "Bot1");
    std::vector<int> ids;
    for (const CardRef& r : s.human.hand.cards) {
        ASSERT_TRUE(r.card());
        EXPECT_EQ(s.CardOf(r)->id, r.id);
        ids.push_back(r.id);
    }
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 4, 5}));
    ASSERT_TRUE(s.pileTop.card());
    EXPECT_EQ(s.pileTop.id, 6);
    EXPECT_EQ(s.pileTop.index, 8) << "the ninth card made";
    EXPECT_TRUE(s.underPile.empty());
    EXPECT_EQ(s.deck.size(), t.GM()->Cards.size());
    EXPECT_EQ(s.human.turn, HumanTurn::Waiting);
    EXPECT_TRUE(s.dealt);
    EXPECT_EQ(s.round, 0);
    ASSERT_EQ(s.scores.size(), 4u);
}

} // namespace
