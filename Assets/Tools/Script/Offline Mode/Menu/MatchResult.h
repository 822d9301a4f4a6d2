#pragma once
// How a match's end reads to the player: the seats' names as the score screen heads its
// columns, and who won (the lowest total; several seats on it share the win).
#include <string>
#include <vector>

namespace match {

// "You" for seat 0, then "Bot 1", "Bot 2", ... (or the names given, seat by seat).
std::string SeatName(int seat);
// The names the other seats go by (an online match's players, as they chose them); empty: the
// bots' own.
void SetSeatNames(const std::vector<std::string>& names);
// The text with each bot's name held on one line where it wraps ("Bot 1" with no-break space).
std::string NamesKeptTogether(std::string text);
// "You win!", "Bot 2 wins", "You and Bot 2 share the win", "Bot 1, Bot 2 and Bot 3 share
// the win"; empty for no totals.
std::string WinnerLine(const std::vector<int>& totals);

} // namespace match
