#pragma once
// Every match can be played again. A match in the window is recorded from the frame its
// table loads from the menu to the frame the menu loads again: the seed it was dealt from,
// the build's version, the table, the screen's size, the advert service's next number, and
// every input the frame loop acted on (taps, presses and releases with their screen points,
// the back key, losing the focus), by frame. Fed the same inputs at the same frames, the
// deterministic frame loop plays the same match: the same log, the same score sheet.
//
// Records are small text files, for players' bug reports, written as the match goes (a
// phone may end the game at any moment): the header when the table loads, then each line as
// it comes, and `end` when the match is over. A record without `end` is a match left
// unfinished, which the menu's Continue takes up again.
//   scrow replay 1
//   version 1.2.0
//   seed 123456789
//   players 4
//   screen 1280 720
//   adverts 3
//   bots hard          (only when not normal)
//   speed fast         (only when not normal)
//   row fixed          (only when the human's row was not kept tidy: a record of the tools)
//   0 round 1          the table of round 1 loaded (frames count from there)
//   412 tap 640 402.5  an input and its frame
//   950 screen 1000 700 the window took another size (its points are in that size's pixels)
//   480 reached        the match got this far (written at each flush, once a second)
//   ...
//   15234 reached
//   end
// (A record may also give its length up front, as a header line `frames N` after
// `adverts`; such a record is whole.) A byte-order mark and CR LF line ends are read too.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "GameSettings.h"
#include "platform/app/Engine.h"
#include "platform/app/UserFolders.h"
#include "platform/input/InputRecord.h"

struct MatchReplay {
    std::string version;
    uint64_t seed = 0;
    int players = 4;
    glm::ivec2 screen{1280, 720};
    int advertId = 1;
    int64_t frames = 0; // from the table's load to the end of the recording
    std::vector<eng::InputEvent> events;
    std::vector<int64_t> roundStarts; // the frame each round's table loaded in
    std::vector<int> roundLines;      // the line of the file each of them was read from
    PlaySettings play;                // the bots' level and the table's speed it was played at
    bool tidyRow = true;              // the human's row kept tidy (HandRow), as the window plays
    bool finished = false;            // the match ended (the record ends with `end`)
    bool torn = false;                // Parse left out a last line cut short

    static constexpr int kRounds = 4;
    // The round the record stops in (1 to 4).
    int round() const { return roundStarts.empty() ? 1 : static_cast<int>(roundStarts.size()); }
    // The screen's size where the record stops: the header's, or the last resize's.
    glm::ivec2 ScreenAtEnd() const;

    // The most frames a record holds: a day of play at 60 frames a second, more than any
    // match takes even paused; a file that says more is refused before it is played.
    static constexpr uint64_t kMaxFrames = 24ull * 3600 * 60;
    static constexpr const char* kEnd = "end";

    // This build's version; a replay from another one is refused.
    static const char* BuildVersion();
    std::string ToText() const;
    // The lines before the first input.
    std::string HeaderText() const;
    // False with one line saying what is wrong (with its line number) in `problem`. A last
    // line without its line end (the game stopped while writing it) is left out: `torn`.
    static bool Parse(const std::string& text, MatchReplay& out, std::string& problem);
    // Reads and checks a file, the version too; the problem line starts with the file's name.
    static bool Load(const std::string& path, MatchReplay& out, std::string& problem);
    // The line that says a record's last line was cut short and left out.
    static std::string TornNote(const std::string& path);
    // "the record stops at frame N, round R"
    std::string StopLine() const;

    // The newest record of `folder` (by the start its name gives), when it is a match left unfinished that this build can
    // take up: true, with the file in `path`. False otherwise, with `why` saying why the
    // newest record is not offered when it is unfinished but cannot be taken up.
    static bool NewestUnfinished(const std::string& folder, std::string& path, MatchReplay& out, std::string& why);
    // "Continue (round 2 of 4, 4 players)"
    std::string ContinueLabel() const;
    // Whether a file's name is one the game gives its records (replay-DATE-TIME-SEED.txt,
    // or ...-SEED-N.txt): only those are ever removed from the folder.
    static bool IsRecordName(const std::string& name);
    // Whether record `a` began before record `b`, by what their names say (the time the
    // match began, then the number after the seed); names that IsRecordName accepts.
    static bool RecordedEarlier(const std::string& a, const std::string& b);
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
// it as the engine's input, hook SceneLoaded into the engine's scene loads and call
// AfterFrame after each frame.
class MatchRecorder {
public:
    explicit MatchRecorder(eng::InputSource* real);
    eng::InputSource& input() { return input_; }
    // Hands each match its seed (the window: the launch's seed first, then fresh ones).
    std::function<uint64_t()> nextSeed;
    // Where the records go, a file a match; or `file`, one file that each match writes over;
    // both empty keeps them in memory only. The folder keeps the last 20 written, the record
    // just written and the newest unfinished one whatever their age, and nothing is removed
    // that the game did not name.
    std::string folder;
    std::string file;
    std::function<void(uint64_t seed, int players)> onMatchStart;
    // The record, the score sheet's lines, and the file written ("" if none, with `error`).
    std::function<void(const MatchReplay&, const std::vector<std::string>& sheet, const std::string& file,
                       const std::string& error)>
        onMatchEnd;
    // A match that cannot be recorded, or whose file stops taking its lines (the disk, the
    // file moved or deleted under it): said when it happens, once a match.
    std::function<void(const std::string& error)> onNotRecorded;
    // Presses the game never sees (an advert over the table) are not recorded.
    void SetNotForTheGame(std::function<bool(const glm::vec2&)> test) { input_.notForTheGame = std::move(test); }

    void SceneLoaded(const std::string& name);
    // Flushes the record once a second of frames.
    void AfterFrame();
    // Hands what was recorded to the disk now (the app goes to the background).
    void Flush();
    // Takes the loaded scene as where the game stands (after a replay has had the engine).
    void Resync();
    // Goes on with a match rebuilt from its record `path` (the engine is where it stops; its
    // frames count from `origin`): the same file grows on.
    void Continue(const std::string& path, const MatchReplay& replay, int64_t origin, const MatchSheet& sheet);
    // The next frame brings a suspend, which opens the pause panel; it is in the record, so
    // that a replay pauses there too.
    void PauseNextFrame() { input_.SuspendNextFrame(); }
    // The game closes: the record of a match under way is flushed and stays unfinished.
    // Returns its file ("" when none).
    std::string Finish();
    // The match is over where it is (a tool's last round): its record is finished.
    void EndMatch();
    bool recording() const { return input_.recording(); }
    size_t inputsSoFar() const { return input_.events().size(); }
    // The source it records from.
    void SetInner(eng::InputSource* real) { input_.SetInner(real); }
    const MatchReplay& last() const { return last_; }
    // The file being written, and why there is none when there is none.
    const std::string& writing() const { return out_.path(); }
    const std::string& error() const { return error_; }

    static constexpr size_t kKeep = 20;
    static constexpr int64_t kFlushFrames = 60;

    // The folder's rule, after `newest` was written there; `named`, the record the game named
    // last, stays too.
    static void KeepLast(const std::string& folder, const std::string& newest, const std::string& named = "");

private:
    void End();
    void Open();
    void AddLine(int64_t frame, const std::string& line);

    eng::RecordingInput input_;
    MatchReplay current_;
    MatchReplay last_;
    MatchSheet sheet_;
    std::string previous_;
    eng::AppendFile out_;
    std::string error_;
    std::string named_;     // the last record named as a match's replay
    int64_t endAt_ = -1;    // the frame the match's record ends at (its last score screen filled in)
    bool rowSet_ = false;   // Continue set the row of the match it took up; rowBefore_ is the one before
    bool rowBefore_ = true;
    int64_t lastLine_ = 0;  // the frame of the last line written
    int64_t flushedAt_ = 0; // the engine's frame at the last flush
};

// Plays a record back on an engine: loads the menu, goes to the record's table with its
// seed, then feeds its inputs at their frames. Run the engine's frames until done().
class MatchReplayer {
public:
    // It becomes the engine's input and watches its scene loads, until it goes. The screen
    // takes the record's sizes as it goes (set it to the header's first), unless `live`: a
    // window shows the playback, and the record's points are scaled to its size.
    MatchReplayer(eng::Engine& engine, const MatchReplay& replay, bool live = false);
    ~MatchReplayer();
    MatchReplayer(const MatchReplayer&) = delete;
    MatchReplayer& operator=(const MatchReplayer&) = delete;
    bool done() const;
    // Plays the rest of the record as fast as the machine goes: no picture needed, quiet
    // frames passed over (their outcome is known to be nothing). A long one calls `progress`
    // with the share played (0 to 1) a few times a second, and 1 at the end; it stops early
    // when the application is asked to quit.
    void RunToEnd(const std::function<void(double share)>& progress = nullptr);
    // The engine frame the record's frame 0 is.
    int64_t origin() const { return origin_; }
    // Frames until its end.
    int64_t framesLeft() const;
    // A live playback: called with the record's new size when its screen turns there.
    void OnScreen(std::function<void(glm::ivec2)> call) { input_->onScreen = std::move(call); }
    // Once done(): "" when the record's round lines are where the match's tables loaded;
    // else one line naming the first line that is not (a record tampered with, or written by
    // a faulty build).
    std::string Mismatch() const;
    MatchSheet sheet;

private:
    eng::Engine& engine_;
    int64_t origin_ = 0;
    int64_t end_ = 0;
    std::unique_ptr<eng::ReplayInput> input_;
    std::vector<int64_t> roundStarts_; // the record's round lines: their frames and lines
    std::vector<int> roundLines_;
    int64_t frames_ = 0;
    std::vector<int64_t> tablesAt_; // the record's frame each round's table loaded in
    PlaySettings before_; // the player's own, back when the playback goes
    bool rowBefore_ = true;
};
