#pragma once
// The monkey: rounds of random taps on random objects and empty points, random answers to the
// basra prompt and random pauses, with the table's invariants checked after every frame:
//   - the human's turn is in exactly one state;
//   - every card is in exactly one place (CheckCardPlaces);
//   - while the human's turn is open, every hand's cards lie on their slot markers;
//   - every round ends within a bound of game time;
//   - the recorded scores are the rules applied to the revealed hands;
//   - with cuts, the table the record rebuilds is the live table.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/random/Random.h"

class MatchRecorder;

namespace tools {

class Game;

struct MonkeyResult {
    bool ok = true;
    std::string violation; // what broke, when !ok
    int round = 0;         // 1-based, counted over the whole run
    int64_t frame = 0;
    // Counts.
    int rounds = 0, rounds2 = 0, rounds4 = 0;
    int64_t frames = 0;
    int64_t skipped = 0; // of the frames, the quiet ones passed over without being run
    int taps = 0, answers = 0, scrowCalls = 0, deckEnds = 0;
    double gameSeconds = 0;
    std::string recordError; // with MonkeyOptions::record: why the record was not written
    int turns = 0;           // with MonkeyOptions::turns: the screen's changes of shape
    int cuts = 0;            // with MonkeyOptions::cuts: the record cut and rebuilt
};

struct MonkeyOptions {
    uint64_t seed = 1;
    int rounds = 10;
    int players = 0;               // 2 or 4; 0: the tables take turns, match by match
    double maxRoundSeconds = 1800; // the bound of game time for one round
    // Records each match into this file as it goes (each match over the one before), so that
    // a violation comes with the record of its match. Each match is then dealt from a seed
    // of its own (the seed, the seed + 1, ...), which the record names.
    std::string record;
    // Turns the screen at random moments of a table (both ways up, the shapes of phones,
    // tablets and windows the layout is checked on).
    bool turns = false;
    // At random moments of a table, cuts the record there and rebuilds the match from it as
    // Continue does (in a process of its own, so the run goes on as it was): the rebuilt table
    // must be the live one, `TableState` for `TableState`. Needs `record` (a file to cut).
    bool cuts = false;
};

// Runs from the menu. The game's random source is seeded from the seed as well.
MonkeyResult RunMonkey(const MonkeyOptions& options);

// The invariants of one frame of a table, without the round bound: "" or "invariant: detail".
std::string CheckTableFrame(const Game& table);

// Cuts `record` (which `recorder` writes) at this frame and rebuilds the match from it in the
// same engine, as Continue does after the game was killed; the recorder goes on into the same
// file. "" when the rebuilt table is the live one (`TableState` for `TableState`), else the
// first difference.
std::string CutAndContinue(Game& table, MatchRecorder& recorder, const std::string& record);

// One line for the command line: the counts, or the violation with seed, round and frame.
// The counts of several jobs (AddCounts) say how many jobs played them.
std::string Describe(const MonkeyResult& r, uint64_t seed, int jobs = 1);

// --jobs: the rounds shared out over `jobs` runs to play side by side, each with a seed of
// its own (the first keeps `o.seed`); each run's seed and rounds replay it alone.
std::vector<MonkeyOptions> SplitMonkey(const MonkeyOptions& o, int jobs);
// Adds the counts of one job's result to `total`.
void AddCounts(MonkeyResult& total, const MonkeyResult& part);

} // namespace tools
