#pragma once
// One room's table, run headless by the game's own engine and rules: the table deals, judges
// and scores. A seat a remote player holds waits for that player's move, which is judged
// (RoomMoves.h) before the table carries it out: a bot's seat through its policy, which answers
// "not decided yet" until the move has come; the first seat (the table's human place) by the
// taps a person's move would make. Every other seat is played by a bot of the room's level, the
// first seat by the house (the tools' auto-player).
//
// It speaks lines (one process runs one table, as the engine allows one at a time):
//   in:  "S WORDS"     seat S's move            "away S" / "back S"   its player left / returned
//        "late S"      seat S's time for the question it was asked ran out: at the basra
//                      prompt the answer is no, else the room's level plays the rest of the turn
//   out: "S|TEXT"      a line for seat S alone: what the seat may see of the table
// Every input line the table takes is written to the room's record as it goes, so a room
// replays (and resumes after a restart) from the record and the seed alone.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace room {

struct TableSetup {
    uint64_t seed = 1;
    int players = 4;          // 2 or 4
    std::string level = "normal";
    std::vector<int> remote;  // the seats remote players hold (0...players-1)
    int rounds = 4;
    double pace = 0;          // 0: as fast as it goes; 1: game time runs with the wall clock
};

// Where the table's input comes from and its output goes.
struct TableIo {
    // The next input line; false when there is none and never will be (the room is closed).
    std::function<bool(std::string&)> next;
    // Whether a line is waiting (for a table that must not block between its frames).
    std::function<bool()> ready;
    std::function<void(const std::string&)> out;
    // Each line the table took, for the room's record (may be empty).
    std::function<void(const std::string&)> record;
};

// Plays the match. Returns "" when it was played to its end, else one line saying why not.
// `scores` gets each round's scores, seat by seat. `recorded` are the lines of the room's
// record to take again first (a replay, or a room resumed after a restart), each at its frame.
std::string PlayTable(const TableSetup& setup, TableIo& io, std::vector<std::vector<int>>* scores = nullptr,
                      const std::vector<std::string>& recorded = {});

// The room's record: a header naming the table, then every line the table took.
std::string RecordHeader(const TableSetup& setup);
// Reads a header back; "" or why it cannot.
std::string ReadRecord(const std::string& text, TableSetup& setup, std::vector<std::string>& lines);

} // namespace room
