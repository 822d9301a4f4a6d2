#pragma once
// The matches of a launch. In the window each match is recorded into the player's state
// folder (a replay, for bug reports); `--replay FILE` plays one back instead, in the window
// or headless, where it prints the log and the score sheet the match printed.
#include <cstdint>
#include <memory>
#include <string>

#include "MatchReplay.h"
#include "Options.h"

// Reads the file named by --replay; false with one line naming the file and the problem.
bool LoadReplay(const Options& options, MatchReplay& replay, std::string& problem);

// `scrow --headless --replay FILE`.
int RunHeadlessReplay(const Options& options);

class WindowMatches {
public:
    // `live`: the window's input. The first match deals from `launchSeed`; later ones from
    // the next seeds with --seed, from new ones without.
    WindowMatches(eng::Engine& engine, eng::InputSource& live, const Options& options, uint64_t launchSeed);
    ~WindowMatches();
    // Plays a record back from the next frame; the player takes over when it ends.
    void Replay(const MatchReplay& replay);
    void AfterFrame();
    bool replaying() const { return replayer_ != nullptr; }
    // The window closes: a match under way is written as far as it went.
    void Finish();

private:
    void Listen();

    eng::Engine& engine_;
    eng::InputSource& live_;
    MatchRecorder recorder_;
    std::unique_ptr<MatchReplayer> replayer_;
    uint64_t replaySeed_ = 0;
    int replayPlayers_ = 0;
    uint64_t nextSeed_;
    bool seedGiven_;
    int matches_ = 0;
};
