#pragma once
// Scripted scenarios: one command a line, run headless against the real game.
//
//   deck ID ID ...          the deck's templates, in this order (before `players`)
//   random zero             every random integer is 0 (before `players`)
//   random seed S           seeded random, the default (before `players`)
//   random script K K ...   these random results, each modulo its range, then 0 (before `players`)
//   players 2 | players 4   from the menu, start a match with that many players
//   step SECONDS            run frames of 1/60 s until that much more game time has passed
//   until human             run until the human's turn is open (at most 600 s of game time)
//   until scene NAME        run until that scene is loaded (at most 600 s of game time)
//   tap deck | pile | pass | background | panel | scrow | nothing
//   tap hand I | tap bot B I   a card of the human's or of bot B's `Cards` (0-based)
//   answer yes | answer no  the basra prompt's answer
//   next | menu             the score screen's controls
//   lookup                  the online panel's rooms lookup, run until it has answered
//   button NAME             the interface control with that label
//   dump                    "D " and one line of JSON
// `#` starts a comment; blank lines are ignored. Every tap, answer and press is followed by
// one frame.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tools {

struct ScenarioCommand {
    int line = 0;                   // 1-based line of the file
    std::vector<std::string> words; // the command and its arguments
};

// Reads the whole text. On the first malformed line returns false and says, in `error`,
// "line N: <what is wrong>".
bool ParseScenario(const std::string& text, std::vector<ScenarioCommand>& out, std::string& error);

// Parses and runs. `emit` gets each output line of the runner itself ("D {...}" dumps and
// "! line N: ..." errors); the game's log lines go to the log as usual. Returns the exit code:
// 0, or 2 for a malformed line or a command that cannot be carried out.
int RunScenario(const std::string& text, uint64_t seed, const std::function<void(const std::string&)>& emit);

} // namespace tools
