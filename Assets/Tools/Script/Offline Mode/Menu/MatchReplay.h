#pragma once
// Every match can be played again. A match in the window is recorded from the frame its
// table loads from the menu to the frame the menu loads again: the seed it was dealt from,
// the build's version, the table, the screen's size, the advert service's next number, and
// every input the frame loop acted on (taps, presses and releases with their screen points,
// the back key, losing the focus), by frame. Fed the same inputs at the same frames, the
// deterministic frame loop plays the same match: the same log, the same score sheet.
//
// Records are small text files, for players' bug reports:
//   scrow replay 1
//   version 1.0.0
//   seed 123456789
//   players 4
//   screen 1280 720
//   adverts 3
//   frames 15234
//   412 tap 640 402.5
//   ...
//   end
// A record ends with the line "end" once its match is over; one without it is unfinished
// (the game was closed under it). A byte-order mark and CR LF line ends are read too.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/app/Engine.h"
#include "platform/input/InputRecord.h"

struct MatchReplay {
    std::string version;
    uint64_t seed = 0;
    int players = 4;
    glm::ivec2 screen{1280, 720};
    int advertId = 1;
    int64_t frames = 0; // from the table's load to the end of the recording
    std::vector<eng::InputEvent> events;

    // The most frames a record holds: a day of play at 60 frames a second, more than any
    // match takes even paused; a file that says more is refused before it is played.
    static constexpr uint64_t kMaxFrames = 24ull * 3600 * 60;
    static constexpr const char* kEnd = "end";

    // This build's version; a replay from another one is refused.
    static const char* BuildVersion();
    std::string ToText() const;
    // False with one line saying what is wrong (with its line number) in `problem`.
    static bool Parse(const std::string& text, MatchReplay& out, std::string& problem);
    // Reads and checks a file, the version too; the problem line starts with the file's name.
    static bool Load(const std::string& path, MatchReplay& out, std::string& problem);
    // Whether a file's name is one the game gives its records (replay-DATE-TIME-SEED.txt,
    // or ...-SEED-N.txt): only those are ever removed from the folder.
    static bool IsRecordName(const std::string& name);
    // Whether a record's text ends with the line "end".
    static bool Finished(const std::string& text);
};

// The score sheet of a match, read off the match record each time the score screen loads.
class MatchSheet {
public:
    void SceneLoaded(const std::string& name);
    int players() const { return players_; }
    const std::vector<std::vector<int>>& rounds() const { return rounds_; }
    // "Score sheet: ...", one line a round, the totals and the winner line. `players` counts
    // until the first round has ended.
    std::vector<std::string> Lines(uint64_t seed, int players) const;

private:
    int players_ = 0;
    std::vector<std::vector<int>> rounds_;
};

// Records the matches played on an engine. Its input() wraps the engine's real input: set
// it as the engine's input and hook SceneLoaded into the engine's scene loads.
class MatchRecorder {
public:
    explicit MatchRecorder(eng::InputSource* real);
    eng::InputSource& input() { return input_; }
    // Hands each match its seed (the window: the launch's seed first, then fresh ones).
    std::function<uint64_t()> nextSeed;
    // Where the records go; empty keeps them in memory only. The folder keeps the last 20
    // written, the record just written and the newest unfinished one whatever their age, and
    // nothing is removed that the game did not name.
    std::string folder;
    std::function<void(uint64_t seed, int players)> onMatchStart;
    // The record, the score sheet's lines, and the file written ("" if none, with `error`).
    std::function<void(const MatchReplay&, const std::vector<std::string>& sheet, const std::string& file,
                       const std::string& error)>
        onMatchEnd;
    // Presses the game never sees (an advert over the table) are not recorded.
    void SetNotForTheGame(std::function<bool(const glm::vec2&)> test) { input_.notForTheGame = std::move(test); }

    void SceneLoaded(const std::string& name);
    // Takes the loaded scene as where the game stands (after a replay has had the engine).
    void Resync();
    // The game closes: a match under way is kept as far as it went.
    void Finish();
    bool recording() const { return input_.recording(); }
    const MatchReplay& last() const { return last_; }

    static constexpr size_t kKeep = 20;

    // The folder's rule, after `newest` was written there.
    static void KeepLast(const std::string& folder, const std::string& newest);

private:
    void End();

    eng::RecordingInput input_;
    MatchReplay current_;
    MatchReplay last_;
    MatchSheet sheet_;
    std::string previous_;
};

// Plays a record back on an engine: loads the menu, goes to the record's table with its
// seed, then feeds its inputs at their frames. Run the engine's frames until done().
class MatchReplayer {
public:
    // `scale`: from the recorded screen to this one (1 when they are the same size).
    // It becomes the engine's input and watches its scene loads, until it goes.
    MatchReplayer(eng::Engine& engine, const MatchReplay& replay, glm::vec2 scale = glm::vec2(1.0f));
    ~MatchReplayer();
    MatchReplayer(const MatchReplayer&) = delete;
    MatchReplayer& operator=(const MatchReplayer&) = delete;
    bool done() const;
    // Frames until the record's end.
    int64_t framesLeft() const;
    MatchSheet sheet;

private:
    eng::Engine& engine_;
    int64_t end_ = 0;
    std::unique_ptr<eng::ReplayInput> input_;
};
