// The journal of moves: each move is announced once, by the player who makes it, at the moment
// it is made, with the cards it concerns; listeners come and go safely, also while a move is
// being told.
#include <ostream>

#include "BotTable.h"
#include "HumanTable.h"
#include "TableJournal.h"

namespace {

// The moves of one seat from `from` on, by name, without the hand-overs of others.
std::vector<std::string> MovesOfSeat(const TestGame& t, int seat, size_t from = 0) {
    std::vector<std::string> out;
    for (size_t i = from; i < t.Moves().size(); ++i)
        if (t.Moves()[i].seat == seat) out.push_back(NameOf(t.Moves()[i].move));
    return out;
}

const MoveEvent* First(const TestGame& t, int seat, Move move) {
    for (const MoveEvent& e : t.Moves())
        if (e.seat == seat && e.move == move) return &e;
    return nullptr;
}

// ---- listeners ---------------------------------------------------------------------------

TEST(MoveJournal, ListenersHearInOrderAndMayComeAndGoWhileAMoveIsTold) {
    std::vector<std::string> heard;
    MoveJournal::Subscription late;
    MoveJournal::Subscription second;
    MoveJournal::Subscription first = MoveJournal::Subscribe([&](const MoveEvent& e) {
        heard.push_back(std::string("first ") + NameOf(e.move));
        // Added while a move is told: it hears the next one, not this one.
        if (!late) late = MoveJournal::Subscribe([&](const MoveEvent& m) { heard.push_back(std::string("late ") + NameOf(m.move)); });
        // Removed while a move is told, before its turn came: not called.
        if (e.move == Move::Keep) second.Reset();
    });
    second = MoveJournal::Subscribe([&](const MoveEvent& e) { heard.push_back(std::string("second ") + NameOf(e.move)); });

    MoveJournal::Announce({1, Move::Draw});
    MoveJournal::Announce({1, Move::Keep});
    {
        // A copy of a handle (a component copied with its object) is not subscribed, and
        // dropping it leaves the original subscribed.
        MoveJournal::Subscription copy = first;
        EXPECT_FALSE(copy);
    }
    first.Reset();
    MoveJournal::Announce({1, Move::HandOver});
    EXPECT_EQ(heard, (std::vector<std::string>{"first Draw", "second Draw", "first Keep", "late Keep", "late Hand over"}));
}

// ---- the bots' moves ---------------------------------------------------------------------

struct BotMoves {
    const char* name;
    std::vector<int> hand;
    int knowing;
    int pile;
    int drawn;
    std::vector<std::string> moves;
};
void PrintTo(const BotMoves& c, std::ostream* os) { *os << c.name; }

const BotMoves kBotMoves[] = {
    {"Keep", {9, 9, 9, 9}, 2, 6, 5, {"Draw", "Keep", "Hand over"}},
    {"TakeFromPile", {9, 9, 9, 9}, 2, 4, 6, {"Take pile", "Keep", "Hand over"}},
    {"Discard", {9, 5, 7, 7}, 2, 6, 10, {"Draw", "Discard", "Hand over"}},
    {"Swap", {9, 9, 9, 9}, 2, 6, 11, {"Draw", "Discard", "Power started", "Swap", "Power ended", "Hand over"}},
    // The look at every hand: one look per hand, its own too.
    {"Look", {9, 9, 9, 9}, 2, 6, 12, {"Draw", "Discard", "Power started", "Look", "Look", "Power ended", "Hand over"}},
    {"Throw", {9, 9, 9, 9}, 2, 6, 13, {"Draw", "Discard", "Power started", "Throw", "Power ended", "Hand over"}},
    {"Scrow", {1, 2, 1, 3}, 4, 6, 6, {"Scrow call", "Hand over"}},
};

class BotJournal : public ::testing::TestWithParam<BotMoves> {};

TEST_P(BotJournal, EveryStepOfTheMoveIsAnnouncedOnceInOrder) {
    const BotMoves& c = GetParam();
    BotTable t(2, {{5, 5, 5, 5}, {c.hand}, {c.pile, c.drawn}});
    t.Bot(0)->CardsKnowing = c.knowing;
    t.HumanDiscards();
    const size_t from = t.Moves().size();
    ASSERT_TRUE(t.RunUntilHandOvers("Bot1", 1, 12.0));
    EXPECT_EQ(MovesOfSeat(t, 1, from), c.moves);
}

INSTANTIATE_TEST_SUITE_P(TwoPlayers, BotJournal, ::testing::ValuesIn(kBotMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BotJournal, TheMovesNameTheirCardsAndTheSeatTheyConcern) {
    BotTable t(4, {{5, 5, 5, 5}, {{9, 9, 9, 9}, {8, 8, 8, 8}}, {6, 11}});
    t.HumanDiscards();
    ASSERT_TRUE(t.RunUntilHandOvers("Bot1", 1, 12.0));
    const MoveEvent* draw = First(t, 1, Move::Draw);
    ASSERT_TRUE(draw);
    EXPECT_EQ(draw->cardId, 11);
    const MoveEvent* started = First(t, 1, Move::PowerStarted);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->power, table::Power::Swap);
    const MoveEvent* swap = First(t, 1, Move::Swap);
    ASSERT_TRUE(swap);
    EXPECT_EQ(swap->cardId, 9) << "the bot gives one of its own";
    // The target is chosen among the other hands; whichever it is, the event names its seat.
    ASSERT_TRUE(swap->otherSeat == 0 || swap->otherSeat == 2 || swap->otherSeat == 3) << swap->otherSeat;
    EXPECT_EQ(swap->otherId, swap->otherSeat == 0 ? 5 : swap->otherSeat == 2 ? 8 : 6);
}

// ---- the human's moves -------------------------------------------------------------------

TEST(HumanJournal, TheHumansTurnsAreAnnouncedMoveByMove) {
    HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 5}, {11, 3}));
    t.PlayToSecondTurn();
    size_t from = t.Moves().size();
    // A drawn 11: the swap of own slot 0 with the bot's slot 1.
    t.TapDeck();
    t.TapPass();
    t.TapOwn(0);
    t.TapBot(0, 1);
    ASSERT_TRUE(t.RunUntil([&] { return t.MovesOf(Move::HandOver, 0) >= 2; }, 5.0));
    EXPECT_EQ(MovesOfSeat(t, 0, from),
              (std::vector<std::string>{"Draw", "Discard", "Power started", "Swap", "Power ended", "Hand over"}));
    const MoveEvent* swap = First(t, 0, Move::Swap);
    ASSERT_TRUE(swap);
    EXPECT_EQ(swap->cardId, 2);
    EXPECT_EQ(swap->otherSeat, 1);

    // The pile top picked up, put back, picked up again and kept.
    ASSERT_TRUE(t.RunToHumanTurn());
    from = t.Moves().size();
    const int top = table::IdOf(t.GM()->LastCard);
    t.TapPileTop();
    t.TapBackground();
    t.TapPileTop();
    t.TapOwn(1);
    ASSERT_TRUE(t.RunUntil([&] { return t.MovesOf(Move::HandOver, 0) >= 3; }, 5.0));
    EXPECT_EQ(MovesOfSeat(t, 0, from), (std::vector<std::string>{"Take pile", "Put back", "Take pile", "Keep", "Hand over"}));
    const MoveEvent& keep = t.Moves()[t.Moves().size() - 2];
    EXPECT_TRUE(keep.fromPile);
    EXPECT_EQ(keep.cardId, top);
}

} // namespace
