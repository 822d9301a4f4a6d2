// Whole rounds and whole matches, the human played by taps, the bots by their own rules, the
// game's random source seeded: every round reaches the score screen, no card is ever in two
// places or in none, and every bot turn hands over on the clock.
#include "BotMatch.h"

#include <algorithm>
#include <sstream>

namespace {

std::string Lines(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const auto& l : lines) out << "\n  " << l;
    return out.str();
}

class WholeRounds : public ::testing::TestWithParam<int> {};

TEST_P(WholeRounds, ManySeedsReachTheScoreScreenWithEveryCardInItsPlace) {
    const int players = GetParam();
    std::map<BotMatch::Turn, int> seen;
    long deckRanOut = 0;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        BotMatch m(players, seed);
        m.StartTable(players);
        const bool ended = m.PlayRound();
        EXPECT_TRUE(ended && m.faults.empty()) << "seed " << seed << Lines(m.faults);
        if (!ended) continue;
        EXPECT_EQ(m.Info()->RoundOneScore.size(), static_cast<size_t>(players)) << "seed " << seed;
        for (const auto& [turn, n] : m.turns) seen[turn] += n;
        const auto log = m.InfoLog();
        deckRanOut += std::count(log.begin(), log.end(), "Game end ..");
    }
    // On the small table a bot calls long before the deck can run out; on the big one some
    // rounds end at a hand-over that finds the deck empty.
    if (players == 4) { EXPECT_GT(deckRanOut, 0) << "no round ran the deck out"; }
    // The seeds between them make the bots use every kind of turn.
    for (auto turn : {BotMatch::Turn::KeepOrDiscard, BotMatch::Turn::Swap, BotMatch::Turn::Look,
                      BotMatch::Turn::Throw, BotMatch::Turn::Scrow, BotMatch::Turn::RoundEnd})
        EXPECT_GT(seen[turn], 0) << "no bot turn of kind " << BotMatch::Name(turn);
}

class WholeMatches : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(WholeMatches, FourRoundsEndOnTheFinalScores) {
    const int players = std::get<0>(GetParam());
    BotMatch m(players, static_cast<uint64_t>(std::get<1>(GetParam())));
    ASSERT_TRUE(m.PlayMatch()) << Lines(m.faults);
    EXPECT_TRUE(m.faults.empty()) << Lines(m.faults);
    EXPECT_EQ(m.SceneName(), "ScoreScene");
    m.Frame();  // the score screen sets itself up in its first frame
    GameInfo* info = m.Info();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Round, 3);
    for (int r = 0; r < 4; ++r) {
        const auto& scores = *info->RoundList(r);
        ASSERT_EQ(scores.size(), static_cast<size_t>(players)) << "round " << r + 1;
        EXPECT_NE(std::find(scores.begin(), scores.end(), "0"), scores.end()) << "round " << r + 1 << ": a lowest 0";
    }
    EXPECT_EQ(m.FindButton("Next round"), nullptr) << "no fifth round";
    EXPECT_NE(m.FindButton("Play again"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothTables, WholeRounds, ::testing::Values(2, 4),
                         [](const auto& info) { return std::to_string(info.param) + "Players"; });
INSTANTIATE_TEST_SUITE_P(BothTables, WholeMatches,
                         ::testing::Combine(::testing::Values(2, 4), ::testing::Values(11, 12, 13)),
                         [](const auto& info) {
                             return std::to_string(std::get<0>(info.param)) + "PlayersSeed" +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace
