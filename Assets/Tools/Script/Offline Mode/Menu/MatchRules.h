#pragma once
// The rules of a match that the table, the score screen, the menu, the replays and the tools
// share: how many rounds, how many players and which table scene seats them, and how a round's
// hand totals become its scores.
#include <vector>

namespace match {

inline constexpr int kRounds = 4; // a match is four rounds (GameInfo.Round 0..3)

// A table seats the human and one bot, or the human and three.
inline constexpr int kPlayerCounts[] = {2, 4};
bool IsPlayerCount(int players);
// "GameLevel-2" for 2 players, "GameLevel" for 4 (null for any other count).
const char* SceneFor(int players);
// The players a table scene seats (0 for a scene that is no table).
int PlayersOf(const char* scene);

// The lowest of the totals (0 for none).
int Lowest(const std::vector<int>& totals);
// A round's scores from its hand totals: every lowest total scores 0, every other its total.
std::vector<int> RoundScores(const std::vector<int>& totals);

} // namespace match
