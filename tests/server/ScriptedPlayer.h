#pragma once
// The player the server tests seat: answers each ask of the table at once with a plain rule
// (keep a low card in slot 0, use every power on slot 0 or on slot 1 of the first other seat),
// and answers no at a basra prompt.
#include <string>
#include <vector>

#include "RoomMoves.h"

namespace testplayer {

// `retry`: how many answers to this ask were refused already (the hands change: a slot the
// rule names may be gone); the second try keeps the card in slot 0, the third lays it down.
// `seat`: the seat it holds.
inline std::string Answer(const std::vector<std::string>& ask, int retry = 0, int seat = 1) {
    const std::string other = seat == 0 ? "1" : "0";
    if (ask[1] == "first") return "draw";
    if (ask[1] == "basra") return "basra no";
    if (retry == 1) return "keep 0";
    if (retry >= 2) return "pass";
    const int id = std::stoi(ask[2]);
    if (id == 11) return "swap 0 " + other + " 0";
    if (id == 12) return "look-all";
    if (id == 13) return "throw 0";
    if (id == 7 || id == 8) return "look 1";
    if (id == 9 || id == 10) return "look " + other + " 1";
    return id <= 3 ? "keep 0" : "pass";
}

} // namespace testplayer
