/*
 * Ties player counts to table scenes in both directions and turns hand totals into scores, in
 * functions that keep no state.
 */
#include "MatchRules.h"

#include <string>

#include "SceneNames.h"

namespace match {

bool IsPlayerCount(int players) {
    for (int n : kPlayerCounts)
        if (n == players) return true;
    return false;
}

const char* SceneFor(int players) {
    if (players == 2) return names::scene::kTwoPlayers;
    if (players == 4) return names::scene::kFourPlayers;
    return nullptr;
}

int PlayersOf(const char* scene) {
    if (!scene) return 0;
    // The copy makes the comparisons below go by text, not by pointer.
    const std::string name = scene;
    if (name == names::scene::kTwoPlayers) return 2;
    if (name == names::scene::kFourPlayers) return 4;
    return 0;
}

int Lowest(const std::vector<int>& totals) {
    if (totals.empty()) return 0;
    int lowest = totals[0];
    for (int t : totals)
        if (t < lowest) lowest = t;
    return lowest;
}

std::vector<int> RoundScores(const std::vector<int>& totals) {
    const int lowest = Lowest(totals);
    std::vector<int> scores;
    scores.reserve(totals.size());
    // Tied lowest totals all score 0: 5, 9, 5, 7 become 0, 9, 0, 7.
    for (int t : totals) scores.push_back(t == lowest ? 0 : t);
    return scores;
}

} // namespace match
