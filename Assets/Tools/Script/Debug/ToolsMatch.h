#pragma once
// Whole rounds and matches as a person plays them: from the menu's controls to the table,
// every frame of the round, the score screen's controls to the next round, and after the
// fourth round back to the menu for a new match. Who plays the human's turns is up to the
// caller (the auto-player, the monkey), which is called before every table frame.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ToolsGame.h"

namespace tools {

struct RoundResult {
    int players = 0;
    std::vector<int> scores;  // per seat, as recorded in the match record
    std::vector<int> totals;  // per seat, the revealed hands' totals
    std::vector<int> turns;   // per seat, turns played (handed over) this round
    bool byScrow = false;     // false: the deck ran out
    double seconds = 0;       // game time from the table's load to the reveal
};

class MatchRunner {
public:
    MatchRunner(Game& table, int players) : table_(table), players_(players) {}

    // Plays `rounds` rounds, starting from the menu or a score screen. Returns "" or one line
    // saying what went wrong (in round `failedRound`). `beforeFrame` runs before every frame on a table, `afterFrame`
    // after every frame on a table (return a non-empty line to stop with it).
    std::string Play(int rounds, const std::function<void()>& beforeFrame,
                     const std::function<std::string()>& afterFrame = {}, double maxRoundSeconds = 1800.0);

    // Fast-forward over quiet table frames (see Engine.h). When both are set, after a quiet
    // frame the runner asks the player how many of the coming frames it would let pass doing
    // nothing but counting them, advances the clock over as many of them as are sure to be
    // quiet too (whole frames, so every stamp and frame number is as frame by frame), and
    // tells the player how many went by. `beforeFrame` and `afterFrame` skip those frames.
    std::function<int64_t()> idleFrames;
    std::function<void(int64_t)> framesPassed;

    std::vector<RoundResult> results; // every round counted, or only the last one (keepAll off)
    bool keepAll = true;              // off: a long run keeps running totals, not a list
    int roundsCounted = 0;            // rounds counted by this runner
    int64_t frames = 0;  // every frame, the skipped ones too
    int64_t skipped = 0; // of them, passed over by the fast-forward
    int failedRound = 0; // after a fault: the round (1-based, of this Play) in which it came
    // The revealed hands' totals of the round that has just been counted (set in the frame of
    // the reveal, before `afterFrame` runs) and whether the scores matched the rules.
    const RoundResult* justCounted = nullptr;
    // Called from `afterFrame` when it has loaded the round's table anew (a match rebuilt from
    // its record, as Continue does): the round goes on at the rebuilt table.
    void TableRebuilt() { rebuilt_ = true; }

private:
    std::string ToTable();
    std::string PlayRound(const std::function<void()>& beforeFrame, const std::function<std::string()>& afterFrame,
                          double maxRoundSeconds);
    bool Press(const std::string& label); // presses and runs one frame
    // After a quiet table frame: passes over the quiet frames the player lets go by, as long
    // as the round's bound of game time (from `start`) allows another frame.
    void PassQuietFrames(double start, double maxRoundSeconds);

    Game& table_;
    int players_;
    bool rebuilt_ = false;
};


} // namespace tools
