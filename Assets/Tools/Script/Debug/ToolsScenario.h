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
// `#` starts a comment; blank lines are ignored; a UTF-8 byte-order mark before the first
// line is skipped. Every tap, answer and press is followed by one frame.
//
// A file is not trusted: what it may ask for is bounded (below), and each bound that is
// passed is refused in one line that says so.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace tools {

inline constexpr size_t kScenarioMaxBytes = 1 << 20;  // the whole file: 1 MB
inline constexpr size_t kScenarioMaxLine = 4096;      // one line, in bytes
inline constexpr size_t kScenarioMaxDeck = 300;       // card IDs of `deck`
inline constexpr size_t kScenarioMaxScript = 1000;    // numbers of `random script`
inline constexpr double kScenarioMaxStep = 100000;    // seconds of one `step`
inline constexpr double kScenarioMaxSeconds = 100000; // game time of a whole run

// One line of a scenario, read once: its words, and what they say, typed.
struct ScenarioCommand {
    enum class Kind { Deck, RandomZero, RandomSeed, RandomScript, Players, Step, UntilHuman, UntilScene, Tap, Answer, Next, Menu, Lookup, Button, Dump };
    enum class Target { Deck, Pile, Pass, Background, Panel, Scrow, Nothing, Hand, Bot };

    int line = 0;                   // 1-based line of the file
    std::vector<std::string> words; // the command and its arguments, as written
    Kind kind = Kind::Dump;
    std::vector<int> numbers;       // deck: the card IDs; random script: the results
    uint64_t seed = 0;              // random seed
    int players = 0;                // players
    double seconds = 0;             // step
    std::string name;               // until scene: the scene; button: the label (words joined by one space)
    Target target = Target::Nothing; // tap
    size_t bot = 0, entry = 0;      // tap hand I (entry), tap bot B I
    bool yes = false;               // answer
};

// Reads line by line, to the end. On the first malformed line (or a line or file past its
// bound) returns false and says, in `error`, "line N: <what is wrong>".
bool ParseScenario(std::istream& in, std::vector<ScenarioCommand>& out, std::string& error);
bool ParseScenario(const std::string& text, std::vector<ScenarioCommand>& out, std::string& error);

// Parses and runs. `emit` gets each output line of the runner itself ("D {...}" dumps and
// "! line N: ..." errors); the game's log lines go to the log as usual. Returns the exit code:
// 0, or 2 for a malformed line or a command that cannot be carried out. The run stops with
// an error once it has played `maxSeconds` of game time.
int RunScenario(std::istream& in, uint64_t seed, const std::function<void(const std::string&)>& emit,
                double maxSeconds = kScenarioMaxSeconds);
int RunScenario(const std::string& text, uint64_t seed, const std::function<void(const std::string&)>& emit,
                double maxSeconds = kScenarioMaxSeconds);

// Opens the file at `path` and runs it, reading it as it goes (a pipe or a device is bounded
// like a file). A folder, or a file that cannot be opened, returns 2 with the reason in
// `error` and runs nothing.
int RunScenarioFile(const std::string& path, uint64_t seed, const std::function<void(const std::string&)>& emit,
                    std::string& error);

} // namespace tools
