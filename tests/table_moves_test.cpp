// The carry-out of moves, driven from outside a seat's own handlers (as a remote player
// would): the seat's mover carries a move out with its journal entry and the cards'
// bookkeeping; the pile's top and the hand's lists change only as the moves say.
#include "TestGame.h"
#include "TableMoves.h"
#include "TableRules.h"

namespace {

// Each test gets its own two-player table, dealt and waiting on the human, so seat 0 is the human
// and seat 1 the only bot.
struct MovesTable : ::testing::Test {
    TestGame t{{1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9}};
    void SetUp() override {
        t.StartTable(2);
        t.DealAndWaitForHuman();
    }
    // Copies the journal's entries from index `from` on. Take the journal's size as `from` before
    // making the move; a value beyond the current size would give an invalid range.
    std::vector<MoveEvent> MovesSince(size_t from) const {
        const auto& all = MoveJournal::ThisRound();
        return {all.begin() + static_cast<long>(from), all.end()};
    }
};

TEST_F(MovesTable, ASeatsMoverCarriesAMoveOutUnderItsSeat) {
    GameMaster* gm = t.GM();
    for (int seat : {0, 1}) {
        const table::Mover m = gm->MoverOf(seat);
        ASSERT_EQ(m.gm, gm);
        // Both sizes are read anew for each seat: by seat 1's turn the journal already holds seat
        // 0's draw, and only the entry added after `from` may count.
        const size_t deck = gm->Cards.size();
        const size_t from = MoveJournal::ThisRound().size();
        eng::GameObject* card = table::Draw(m);
        EXPECT_EQ(gm->Cards.size(), deck - 1) << "seat " << seat;
        const std::vector<MoveEvent> moves = MovesSince(from);
        ASSERT_EQ(moves.size(), 1u) << "seat " << seat;
        EXPECT_EQ(moves[0].move, Move::Draw);
        EXPECT_EQ(moves[0].seat, seat);
        EXPECT_EQ(moves[0].card, card);
        EXPECT_EQ(moves[0].cardId, table::IdOf(card));
    }
    // -1 and 2 lie just outside the valid seats 0 and 1; a null gm marks a mover that belongs to
    // no seat.
    EXPECT_EQ(gm->MoverOf(-1).gm, nullptr);
    EXPECT_EQ(gm->MoverOf(2).gm, nullptr) << "a two-player table has one bot";
}

TEST_F(MovesTable, ThePilesTopChangesOnlyAsTheMovesSay) {
    GameMaster* gm = t.GM();
    // The top and the cards under it are kept separately, so both are emptied for the first
    // discard to meet an empty pile.
    gm->LastCard = nullptr;
    gm->RemovedCard.clear();
    eng::GameObject* a = table::DrawFromDeck(*gm);
    eng::GameObject* b = table::DrawFromDeck(*gm);
    eng::GameObject* c = table::DrawFromDeck(*gm);

    EXPECT_FALSE(table::DiscardOntoPile(*gm, a)) << "the first card lands on an empty pile";
    EXPECT_TRUE(table::DiscardOntoPile(*gm, b));
    EXPECT_EQ(gm->LastCard, b);
    EXPECT_FALSE(a->activeSelf()) << "the card under the top is hidden";

    // The top goes from b to c while the cards under it stay {a}; adding b there would leave it in
    // the pile as well as in a hand.
    table::PileTopKept(*gm, c); // b went into a hand, c took its place
    EXPECT_EQ(gm->LastCard, c);
    EXPECT_EQ(gm->RemovedCard, std::vector<eng::GameObject*>{a}) << "nothing goes under a kept top";

    EXPECT_EQ(table::LiftPileTop(*gm), c);
    EXPECT_EQ(gm->LastCard, a);
    EXPECT_TRUE(a->activeSelf()) << "the card under comes back as the top";
    EXPECT_EQ(table::LiftPileTop(*gm), a);
    EXPECT_EQ(gm->LastCard, nullptr) << "a pile of one card is left empty";
}

TEST_F(MovesTable, AThrowTakesTheCardAndItsMarkerOutAndAPenaltyJoinsAtTheEnd) {
    PlayerControl* pc = t.PC();
    const table::Mover m = pc->AsMover();
    // Copies, not references: the throw shortens the hand's own lists, and the checks below still
    // need the old order.
    const std::vector<eng::GameObject*> cards = pc->Cards;
    const std::vector<eng::GameObject*> slots = pc->CartPostion;
    const size_t from = MoveJournal::ThisRound().size();

    EXPECT_EQ(table::ChooseThrow(m, 1), cards[1]);
    EXPECT_EQ(pc->Cards, (std::vector<eng::GameObject*>{cards[0], cards[2], cards[3]}));
    std::vector<eng::GameObject*> rest = slots;
    rest.erase(rest.begin() + 1);
    EXPECT_EQ(pc->CartPostion, rest) << "the lists stay parallel";
    const std::vector<MoveEvent> moves = MovesSince(from);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].move, Move::Throw);
    EXPECT_EQ(moves[0].card, cards[1]);

    // The thrown card does not return to its old index 1: the hand goes from {0, 2, 3} to {0, 2,
    // 3, 1}.
    table::AddToHand(m, cards[1]);
    EXPECT_EQ(pc->Cards.back(), cards[1]);
}

} // namespace
