#pragma once
// The player the server tests seat: answers each ask of the table at once with a plain rule
// (keep a low card in slot 0, use every power on slot 0 or on the first seat's slot 1).
#include <string>
#include <vector>

#include "RoomMoves.h"

namespace testplayer {

// `retry`: how many answers to this ask were refused already (the hands change: a slot the
// rule names may be gone); the second try keeps the card in slot 0, the third lays it down.
inline std::string Answer(const std::vector<std::string>& ask, int retry = 0) {
    if (ask[1] == "first") return "draw";
    if (retry == 1) return "keep 0";
    if (retry >= 2) return "pass";
    const int id = std::stoi(ask[2]);
    if (id == 11) return "swap 0 0 0";
    if (id == 12) return "look-all";
    if (id == 13) return "throw 0";
    if (id == 7 || id == 8) return "look 1";
    if (id == 9 || id == 10) return "look 0 1";
    return id <= 3 ? "keep 0" : "pass";
}

} // namespace testplayer
