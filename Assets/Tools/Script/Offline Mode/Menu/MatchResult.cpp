/*
 * Puts seats and final totals into words for the player; names given to SetSeatNames stay in one
 * shared list, which SeatName reads for the other functions here.
 */
#include "MatchResult.h"

#include <algorithm>

#include "platform/ui/UI.h"

namespace match {

namespace {
std::vector<std::string>& Named() {
    static std::vector<std::string> names;
    return names;
}
} // namespace

void SetSeatNames(const std::vector<std::string>& names) { Named() = names; }

std::string SeatName(int seat) {
    const auto& named = Named();
    // Seat 0 is "You" whatever the list holds; a missing or empty entry falls back to the bot's
    // number.
    if (seat > 0 && seat < static_cast<int>(named.size()) && !named[static_cast<size_t>(seat)].empty())
        return named[static_cast<size_t>(seat)];
    return seat == 0 ? "You" : "Bot " + std::to_string(seat);
}

std::string NamesKeptTogether(std::string text) {
    for (int seat = 1; seat <= 3; ++seat) {
        const std::string name = SeatName(seat), kept = eng::KeptTogether(name);
        // The search resumes after the replacement, so a kept form that still contains the name
        // cannot loop forever.
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + kept.size()))
            text.replace(at, name.size(), kept);
    }
    return text;
}

std::string WinnerLine(const std::vector<int>& totals) {
    if (totals.empty()) return {};
    const int lowest = *std::min_element(totals.begin(), totals.end());
    std::vector<std::string> winners;
    for (size_t i = 0; i < totals.size(); ++i)
        if (totals[i] == lowest) winners.push_back(SeatName(static_cast<int>(i)));
    if (winners.size() == 1) return winners[0] == "You" ? "You win!" : winners[0] + " wins";
    std::string names;
    // Lowest totals tie: {5, 5, 9, 5} without set names gives "You, Bot 1 and Bot 3 share the
    // win".
    for (size_t i = 0; i < winners.size(); ++i)
        names += (i == 0 ? "" : i + 1 == winners.size() ? " and " : ", ") + winners[i];
    return names + " share the win";
}

} // namespace match
