/*
 * Plays the human's side of a dealt table by taps and times events by running frames until a
 * condition holds. Each human move checks that the turn is open, notes the hand-over count, taps,
 * and then needs that count to have grown. A failed ASSERT leaves just the method it stands in, so
 * a caller that carries on plays from a half-finished turn.
 */
#include "BotTable.h"

#include <algorithm>

#include "PlayerInfo.h"
#include "PlayerControl.h"
#include "TableRules.h"
#include "platform/animation/Animation.h"
#include "platform/time/Time.h"

BotTable::BotTable(int players, const Stack& stack, std::vector<int> randoms)
    : TestGame(Deck(players, stack), std::move(randoms)) {
    StartTable(players);
    DealAndWaitForHuman();
}

int BotTable::HumanHandOvers() const { return MovesOf(Move::HandOver, 0); }

void BotTable::HumanDiscards() {
    ASSERT_TRUE(PC()->CanPlay) << "the human's turn is not open";
    const int before = HumanHandOvers();
    Tap(Find(names::object::kDeck));
    ASSERT_TRUE(PC()->PassOrNot) << "the tap on the deck drew nothing";
    const int drawn = table::IdOf(PC()->WatingCart);
    ASSERT_LT(drawn, 7) << "a discarded " << drawn << " would start a power";
    Tap(PC()->PassCard);
    // The count is compared with the one taken before the taps, so earlier turns don't satisfy it:
    // after 2 hand-overs this waits for the third.
    ASSERT_TRUE(RunUntil([&] { return HumanHandOvers() > before; }, 5.0)) << "the human's discard never handed over";
}

void BotTable::HumanCallsScrow() {
    ASSERT_TRUE(PC()->CanPlay) << "the human's turn is not open";
    const int before = HumanHandOvers();
    Tap(Find(names::object::kScrowPanel));
    Run(0.5);  // the panel slides open and uncovers its button
    Tap(Find(names::object::kScrowButton));
    ASSERT_TRUE(PC()->PlayerScrowed) << "the scrow tap made no call";
    // Checked without a further wait: the hand-over must be logged by the time the tap returns.
    ASSERT_GT(HumanHandOvers(), before);
}

void BotTable::HumanThrows() {
    ASSERT_TRUE(PC()->CanPlay) << "the human's turn is not open";
    const int before = HumanHandOvers();
    Tap(Find(names::object::kDeck));
    ASSERT_EQ(table::IdOf(PC()->WatingCart), 13) << "the human should draw a 13 to throw";
    Tap(PC()->PassCard);
    ASSERT_TRUE(PC()->remove) << "the discarded 13 did not start the throw";
    Tap(PC()->Cards.at(0));
    ASSERT_TRUE(RunUntil([&] { return HumanHandOvers() > before; }, 5.0)) << "the human's throw never handed over";
}

int BotTable::HandOvers(const std::string& mover) const { return MovesOf(Move::HandOver, SeatNamed(mover)); }

bool BotTable::RunUntilHandOvers(const std::string& mover, int count, double maxSeconds) {
    // The count is a running total, so waiting for the next hand-over takes HandOvers(mover) + 1.
    return RunUntil([&] { return HandOvers(mover) >= count; }, maxSeconds);
}

double BotTable::RunUntilTurnOf(size_t i, double maxSeconds) {
    // Index 0 is Bot1. A sign already on also satisfies this, so call it before the turn starts.
    return TimeWhen([&] { return GM()->BotGreenSign[i]->activeSelf(); }, maxSeconds);
}

double BotTable::TimeWhen(const std::function<bool()>& pred, double maxSeconds) {
    return RunUntil(pred, maxSeconds) ? eng::Time::time() : -1.0;
}

std::vector<int64_t> BotTable::SoundFrames(const std::string& source, const std::string& clip) const {
    std::vector<int64_t> out;
    for (const auto& p : SoundsOf(source))
        if (p.clip == clip) out.push_back(p.frame);
    return out;
}

::testing::AssertionResult AtMoment(double actual, double expected) {
    // A handler that a sequence switches on acts in the next frame, hence two frames' slack.
    const double frame = TestGame::kFrame;
    // For an expected 2.0 s this accepts 2.0 to about 2.033 s; the 1e-6 absorbs rounding. The -1
    // of a TimeWhen that ran out fails here.
    if (actual >= expected - 1e-6 && actual < expected + 2 * frame + 1e-6) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << actual << " s, expected in the frame at or after " << expected
                                         << " s";
}
