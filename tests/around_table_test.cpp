// What a player finds around the table: a new deal every launch, replays of every match, ...
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <cerrno>
#include <filesystem>
#include <thread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "CardID.h"
#include "GameInfo.h"
#include "GameMaster.h"
#include "GameSettings.h"
#include "MatchReplay.h"
#include "PauseMenu.h"
#include "PlayerInfo.h"
#include "MatchResult.h"
#include "PlayerControl.h"
#include "ToolsAutoPlayer.h"
#include "ToolsMatch.h"
#include "OnlineMenu.h"
#include "ToolsGame.h"
#include "platform/ads/Presenter.h"
#include "platform/cloud/Cloud.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"
#include "platform/app/MainThread.h"
#include "platform/app/UserFolders.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/time/Time.h"
#include "platform/random/Random.h"
#include "platform/screen/Screen.h"

namespace {

// The cards of the human's first hand, dealt from `seed` on a four-player table.
std::vector<int> FirstHand(uint64_t seed) {
    eng::Random::Seed(seed);
    tools::Game table;
    EXPECT_TRUE(table.PressButton("Play offline"));
    table.Frame();
    EXPECT_TRUE(table.PressButton("4 players"));
    table.Frame();
    for (int f = 0; f < 60 * 30 && !(table.PC() && table.PC()->CanPlay); ++f) table.Frame();
    std::vector<int> ids;
    if (table.PC())
        for (eng::GameObject* c : table.PC()->Cards) ids.push_back(c ? c->GetComponent<CardID>()->ID : 0);
    eng::Random::Seed(1);
    return ids;
}

} // namespace

TEST(NewDealEveryLaunch, TwoLaunchesTakeDifferentSeedsAndDealDifferentHands) {
    const uint64_t a = eng::Random::FreshSeed(), b = eng::Random::FreshSeed();
    EXPECT_NE(a, b);
    EXPECT_LT(a, 1000000000000ull) << "a launch's seed can be typed back as --seed";
    // Five more launches: four ranks in the same order repeat by chance about once in 30000.
    const std::vector<int> first = FirstHand(a);
    ASSERT_EQ(first.size(), 4u);
    int same = 0;
    for (int i = 0; i < 5; ++i) same += FirstHand(eng::Random::FreshSeed()) == first;
    EXPECT_EQ(same, 0);
    EXPECT_EQ(FirstHand(a), first) << "a seed given back deals the same hand";
}

// ---- replays -----------------------------------------------------------------------------

namespace {

std::vector<std::string> Texts(const std::vector<eng::LogLine>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back((l.error ? "E " : "I ") + l.text);
    return out;
}

struct Recorded {
    MatchReplay replay;
    std::vector<std::string> log, sheet;
    std::string file;
};

// A whole match on the headless table, played by the auto-player's taps from the menu to the
// menu again, recorded into `folder`.
Recorded RecordMatch(int players, uint64_t seed, const std::string& folder) {
    Recorded out;
    tools::Game table;
    MatchRecorder recorder(&table.input);
    table.engine.SetInput(&recorder.input());
    table.engine.onSceneLoaded = [&](const std::string& name) { recorder.SceneLoaded(name); };
    recorder.nextSeed = [seed] { return seed; };
    recorder.folder = folder;
    uint64_t from = 0;
    recorder.onMatchStart = [&](uint64_t, int) { from = eng::Log::Written(); };
    recorder.onMatchEnd = [&](const MatchReplay& r, const std::vector<std::string>& sheet, const std::string& file,
                              const std::string&) {
        out.replay = r;
        out.sheet = sheet;
        out.file = file;
        out.log = Texts(eng::Log::LinesSince(from));
    };
    tools::AutoPlayer player(seed);
    tools::MatchRunner match(table, players);
    // Once a round, the back key pauses the table for a while and Resume goes on: the pause
    // is in the record too.
    int frame = 0;
    EXPECT_EQ(match.Play(4,
                         [&] {
                             const int at = frame++ % 2000;
                             if (at == 700) table.input.Back();
                             else if (at == 760) table.PressButton("Resume");
                             else if (at < 700 || at > 761) player.BeforeFrame(table);
                         }),
              "");
    EXPECT_TRUE(table.PressButton("Menu"));
    table.Frame();
    table.engine.onSceneLoaded = nullptr;
    return out;
}

struct Replayed {
    std::vector<std::string> log, sheet;
};

// Frame by frame, or skipping the quiet frames as the window does when nothing moves (the
// record's inputs must still come at their frames).
Replayed ReplayMatch(const MatchReplay& replay, bool skipQuietFrames = false) {
    Replayed out;
    tools::Game table;
    MatchReplayer replayer(table.engine, replay);
    const uint64_t from = eng::Log::Written();
    const int64_t end = table.engine.frame() + replay.frames;
    int64_t skipped = 0;
    while (!replayer.done()) {
        table.Frame();
        if (!skipQuietFrames) continue;
        const int64_t n = table.engine.QuietFramesAhead(end - table.engine.frame());
        table.engine.SkipFrames(n, tools::Game::kFrame);
        skipped += n;
    }
    if (skipQuietFrames) { EXPECT_GT(skipped, replay.frames / 4) << "most of a match is waiting"; }
    out.log = Texts(eng::Log::LinesSince(from));
    out.sheet = replayer.sheet.Lines(replay.seed, replay.players);
    return out;
}

class Replays : public ::testing::Test {
protected:
    void SetUp() override {
        eng::MainThread::SetLockstep(true); // the adverts answer in the next frame, as headless
        eng::Log::SetKeep(0);
        folder = (std::filesystem::temp_directory_path() / ("scrow-replays-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        eng::MainThread::SetLockstep(false);
        std::filesystem::remove_all(folder);
        eng::Random::Seed(1);
    }
    std::string folder;
};

} // namespace

TEST_F(Replays, ARecordedMatchPlaysBackToTheSameLogAndScoreSheetOnBothTables) {
    for (int players : {2, 4}) {
        SCOPED_TRACE(std::to_string(players) + " players");
        const Recorded rec = RecordMatch(players, 4242 + players, folder);
        ASSERT_FALSE(rec.file.empty()) << "the record was written to the state folder";
        ASSERT_GT(rec.replay.events.size(), 20u);
        const auto backs = std::count_if(rec.replay.events.begin(), rec.replay.events.end(),
                                         [](const eng::InputEvent& e) { return e.kind == eng::InputEvent::Kind::Back; });
        EXPECT_GE(backs, 4) << "the pauses were recorded";
        ASSERT_GT(rec.log.size(), 50u);
        ASSERT_EQ(rec.sheet.size(), 7u) << "header, four rounds, totals, winner";

        MatchReplay loaded;
        std::string problem;
        ASSERT_TRUE(MatchReplay::Load(rec.file, loaded, problem)) << problem;
        EXPECT_EQ(loaded.ToText(), rec.replay.ToText()) << "the file holds the whole record";

        eng::Random::Seed(999); // whatever the random source was doing before
        for (bool skip : {false, true}) {
            SCOPED_TRACE(skip ? "skipping quiet frames" : "frame by frame");
            const Replayed again = ReplayMatch(loaded, skip);
            EXPECT_EQ(again.log, rec.log);
            EXPECT_EQ(again.sheet, rec.sheet);
        }
    }
}

// Continue's rebuild of a long record says how far it is (the window shows it and keeps
// answering) and stops when the window is closed meanwhile.
TEST_F(Replays, ARebuildSaysHowFarItIsAndStopsWhenTheGameIsClosed) {
    const Recorded rec = RecordMatch(2, 5151, folder);
    MatchReplay loaded;
    std::string problem;
    ASSERT_TRUE(MatchReplay::Load(rec.file, loaded, problem)) << problem;
    {
        tools::Game table;
        MatchReplayer replayer(table.engine, loaded);
        std::vector<double> shares;
        replayer.RunToEnd([&](double share) { shares.push_back(share); });
        EXPECT_TRUE(replayer.done());
        ASSERT_FALSE(shares.empty());
        EXPECT_EQ(shares.back(), 1.0);
        EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
        EXPECT_GE(shares.front(), 0.0);
    }
    {
        tools::Game table;
        MatchReplayer replayer(table.engine, loaded);
        eng::Application::Quit(); // the window closed
        int calls = 0;
        replayer.RunToEnd([&](double) { ++calls; });
        eng::Application::ResetQuit();
        EXPECT_FALSE(replayer.done()) << "the rebuild stopped";
        EXPECT_EQ(calls, 0) << "and does not say it is done";
    }
}

// A match at Hard and Fastest plays back at them, whatever the player's settings are now.
TEST_F(Replays, AMatchPlaysBackAtTheLevelAndSpeedItWasPlayedAt) {
    GameSettings::play() = {Speed::Fastest, BotLevel::Hard};
    const Recorded rec = RecordMatch(4, 77, folder);
    GameSettings::play() = {};
    EXPECT_EQ(rec.replay.play.bots, BotLevel::Hard);
    EXPECT_EQ(rec.replay.play.speed, Speed::Fastest);
    MatchReplay loaded;
    std::string problem;
    ASSERT_TRUE(MatchReplay::Load(rec.file, loaded, problem)) << problem;
    const Replayed again = ReplayMatch(loaded, true);
    EXPECT_EQ(again.log, rec.log);
    EXPECT_EQ(again.sheet, rec.sheet);
    EXPECT_EQ(GameSettings::play().bots, BotLevel::Normal) << "the player's own settings are back";
}

namespace {

// A file in `folder` with `text`, last written `minutes` ago.
void Put(const std::string& folder, const std::string& name, const std::string& text, int minutes) {
    std::string error;
    ASSERT_TRUE(eng::UserFolders::Write(folder + "/" + name, text, error)) << error;
    std::filesystem::last_write_time(folder + "/" + name,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(minutes));
}

std::vector<std::string> Listed(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Record(int i) {
    char name[64];
    std::snprintf(name, sizeof name, "replay-20260101-0000%02d-1.txt", i);
    return name;
}

} // namespace

// The folder keeps the last 20 records by the start their names give, and never removes what
// the game did not name, the record just written, the one the game named last or the newest
// one that did not end. File times (a clock set wrong, files copied in) change nothing.
TEST_F(Replays, TheStateFolderKeepsTheLastTwentyRecordsByWhenTheyBegan) {
    std::string error;
    ASSERT_TRUE(eng::UserFolders::Make(folder, error)) << error;
    const std::string outside = folder + "-outside.txt";
    ASSERT_TRUE(eng::UserFolders::Write(outside, "the player's own file", error));
    // 25 finished records; their file times jump about, a year ahead and a year behind.
    constexpr int kYear = 365 * 24 * 60;
    for (int i = 0; i < 25; ++i) Put(folder, Record(i), "scrow replay 1\nend\n", (i % 3 - 1) * kYear + i);
    // Begun before all of them: a record the game was closed under (written a year ahead), a
    // renamed one, a link to a file outside the folder, and a temporary file of another writer.
    Put(folder, "replay-20250101-000000-7.txt", "scrow replay 1\n", -kYear);
    Put(folder, "replay-0-my-best-match.txt", "scrow replay 1\nend\n", 100);
    std::filesystem::create_symlink(outside, folder + "/replay-20200101-000000-1.txt");
    Put(folder, ".replay-20260101-000000-1.txt.123-0.new", "", 100);
    // The record just written, under a clock set back.
    Put(folder, "replay-19990101-000000-5.txt", "scrow replay 1\nend\n", 200);

    // The record the game named last is the oldest by name: it stays too.
    MatchRecorder::KeepLast(folder, folder + "/replay-19990101-000000-5.txt", folder + "/" + Record(0));
    std::vector<std::string> expected;
    // Twenty in all: the 17 newest finished ones, the named one, the unfinished one and the
    // one just written.
    for (int i = 8; i < 25; ++i) expected.push_back(Record(i));
    expected.insert(expected.end(), {Record(0), ".replay-20260101-000000-1.txt.123-0.new", "replay-0-my-best-match.txt",
                                     "replay-19990101-000000-5.txt", "replay-20200101-000000-1.txt",
                                     "replay-20250101-000000-7.txt"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listed(folder), expected);

    // Which record is newest is what the names say, then the number after the seed.
    const std::vector<std::string> byName = eng::UserFolders::Files(folder, MatchReplay::IsRecordName, MatchReplay::RecordedEarlier);
    ASSERT_EQ(byName.size(), 20u);
    EXPECT_EQ(byName.front(), "replay-19990101-000000-5.txt");
    EXPECT_EQ(byName.back(), Record(24));
    EXPECT_TRUE(MatchReplay::RecordedEarlier("replay-20260101-000000-9.txt", "replay-20260101-000000-3-2.txt"));
    EXPECT_TRUE(MatchReplay::RecordedEarlier("replay-20260101-000000-3-2.txt", "replay-20260101-000000-3-10.txt"));
    EXPECT_FALSE(MatchReplay::RecordedEarlier("replay-20260101-000001-1.txt", "replay-20260101-000000-1-5.txt"));
    std::string text;
    ASSERT_TRUE(eng::UserFolders::Read(outside, text, error)) << error;
    EXPECT_EQ(text, "the player's own file") << "a link is never followed";
    std::filesystem::remove(outside);

    // Which names are the game's.
    for (const char* name : {"replay-20260101-000000-1.txt", "replay-20260101-000000-18446744073709551615-2.txt"})
        EXPECT_TRUE(MatchReplay::IsRecordName(name)) << name;
    for (const char* name : {"replay-0-my-best-match.txt", "replay-20260101-000000-1.txt.bak", "replay-20260101-000000-.txt",
                             "replay-2026010-000000-1.txt", "replay-20260101-000000-1-.txt", "replay-20260101-000000-1 copy.txt",
                             "xreplay-20260101-000000-1.txt", "replay-20260101-000000-1x.txt"})
        EXPECT_FALSE(MatchReplay::IsRecordName(name)) << name;
}

// Without HOME there is no folder for the records: the line says why, not "not saved: ".
TEST_F(Replays, WithoutAFolderTheRecordSaysWhyItWasNotSaved) {
    const char* home = std::getenv("HOME");
    const std::string saved = home ? home : "";
    const char* state = std::getenv("XDG_STATE_HOME");
    const std::string savedState = state ? state : "";
    unsetenv("HOME");
    unsetenv("XDG_STATE_HOME");
    const std::string where = eng::UserFolders::State("scrow");
    if (home) setenv("HOME", saved.c_str(), 1);
    if (state) setenv("XDG_STATE_HOME", savedState.c_str(), 1);
    EXPECT_EQ(where, "");

    tools::Game table;
    MatchRecorder recorder(&table.input);
    recorder.folder = where;
    std::string file = "?", error;
    recorder.onMatchEnd = [&](const MatchReplay&, const std::vector<std::string>&, const std::string& f,
                              const std::string& e) {
        file = f;
        error = e;
    };
    recorder.SceneLoaded("GameLevel-2"); // a table loaded from the menu: a match begins
    ASSERT_TRUE(recorder.recording());
    EXPECT_EQ(recorder.error(), "no folder for the player's files (HOME is not set; set HOME or XDG_STATE_HOME)");
    recorder.EndMatch();
    EXPECT_EQ(file, "");
    EXPECT_EQ(error, "no folder for the player's files (HOME is not set; set HOME or XDG_STATE_HOME)");
}

// Two instances ending a match from the same seed in the same second each keep their record;
// a full disk says so and leaves nothing behind; no link is written through.
TEST_F(Replays, EveryWriteIsWholeAndOfItsOwn) {
    std::string error, first, second;
    ASSERT_TRUE(eng::UserFolders::Make(folder, error)) << error;
    ASSERT_TRUE(eng::UserFolders::WriteNew(folder, "replay-20260101-000000-7", ".txt", "one", first, error)) << error;
    ASSERT_TRUE(eng::UserFolders::WriteNew(folder, "replay-20260101-000000-7", ".txt", "two", second, error)) << error;
    EXPECT_EQ(first, folder + "/replay-20260101-000000-7.txt");
    EXPECT_EQ(second, folder + "/replay-20260101-000000-7-2.txt");
    EXPECT_TRUE(MatchReplay::IsRecordName(std::filesystem::path(second).filename().string()));
    std::string text;
    ASSERT_TRUE(eng::UserFolders::Read(first, text, error));
    EXPECT_EQ(text, "one");

    // A full disk: the old file is as it was, and no temporary file is left.
    eng::UserFolders::FailWritesWith(ENOSPC);
    EXPECT_FALSE(eng::UserFolders::Write(first, "three", error));
    EXPECT_EQ(error, first + ": cannot be written: no space left on the disk (free some space and try again)");
    std::string path;
    EXPECT_FALSE(eng::UserFolders::WriteNew(folder, "replay-20260101-000000-8", ".txt", "four", path, error));
    eng::UserFolders::FailWritesWith(0);
    ASSERT_TRUE(eng::UserFolders::Read(first, text, error));
    EXPECT_EQ(text, "one");
    EXPECT_EQ(Listed(folder), (std::vector<std::string>{"replay-20260101-000000-7-2.txt", "replay-20260101-000000-7.txt"}));

    // A link where the old temporary file's name was: what it points to is never written.
    const std::string target = folder + "/target.txt";
    ASSERT_TRUE(eng::UserFolders::Write(target, "not to be touched", error));
    std::filesystem::create_symlink(target, first + ".new");
    ASSERT_TRUE(eng::UserFolders::Write(first, "five", error)) << error;
    ASSERT_TRUE(eng::UserFolders::Read(target, text, error));
    EXPECT_EQ(text, "not to be touched");
    ASSERT_TRUE(eng::UserFolders::Read(first, text, error));
    EXPECT_EQ(text, "five");
}

TEST(ReplayFiles, ABrokenRecordOrOneFromAnotherVersionIsRefusedWithOneLine) {
    const std::string good = std::string("scrow replay 1\nversion ") + MatchReplay::BuildVersion() +
                             "\nseed 7\nplayers 2\nscreen 1280 720\nadverts 3\n0 round 1\n12 tap 640 360\n40 back\n"
                             "600 round 2\n900 reached\nend\n";
    MatchReplay r;
    std::string problem;
    ASSERT_TRUE(MatchReplay::Parse(good, r, problem)) << problem;
    EXPECT_EQ(r.ToText(), good) << "what is read is written back the same";
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.frames, 900);
    EXPECT_EQ(r.round(), 2);
    // A record that gives its length up front is whole, and its inputs stay within it.
    const std::string sized = std::string("scrow replay 1\nversion ") + MatchReplay::BuildVersion() +
                              "\nseed 7\nplayers 2\nscreen 1280 720\nadverts 3\nframes 900\n12 tap 640 360\n40 back\n";
    ASSERT_TRUE(MatchReplay::Parse(sized, r, problem)) << problem;
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.frames, 900);

    struct Case {
        std::string text, problem;
    };
    auto swap = [&](const std::string& from, const std::string& to, const std::string& in = "") {
        std::string t = in.empty() ? good : in;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const Case cases[] = {
        {"hello\n", "line 1: this is not a scrow replay (it starts with \"scrow replay 1\")"},
        {"scrow replay 1\nversion 1\n", "line 2: the file ends before its 'seed' line"},
        {swap("players 2", "players 3"), "line 4: 'players 3' is out of range"},
        {swap("seed 7", "seed -7"), "line 3: 'seed -7' is out of range"},
        {swap("screen 1280 720", "screen 1280"), "line 5: wants 'screen W H', not 'screen 1280'"},
        {swap("12 tap 640 360", "12 tap 640"), "line 8: a tap wants a point X Y"},
        {swap("12 tap", "12 swipe"), "line 8: 'swipe' is not an input (tap, down, up, back or suspend)"},
        {swap("40 back", "4 back"), "line 9: frame 4 is out of order"},
        {swap("900 reached", "500 reached"), "line 11: frame 500 is out of order"},
        {swap("12 tap", "901 tap", sized), "line 8: frame 901 is out of order"},
        {swap("600 round 2", "600 round 3"),
         "line 10: '600 round 3' is not a record line ('FRAME round N', N counting from 1, or 'FRAME reached')"},
        // What a line quotes is cut short (found by scripts/fuzz).
        {swap("screen 1280 720", "screen 1280 720 " + std::string(300, '9')),
         "line 5: wants 'screen W H', not 'screen 1280 720 " + std::string(64, '9') + "...'"},
        {swap("12 tap", std::string(300, 'x') + " tap"), "line 8: '" + std::string(80, 'x') + "...' is not a frame number"},
        // Numbers past what the header's type holds are refused, never thrown on (a seed of
        // 2^64 aborted the game).
        {swap("seed 7", "seed 18446744073709551616"), "line 3: 'seed 18446744073709551616' is out of range"},
        {swap("seed 7", "seed 0x10"), "line 3: 'seed 0x10' is out of range"},
        {swap("adverts 3", "adverts 9223372036854775808"), "line 6: 'adverts 9223372036854775808' is out of range"},
        // A tiny file cannot ask for days of play.
        {swap("frames 900", "frames 100000000", sized),
         "line 7: 'frames 100000000' is more than a day of play (at most 5184000 frames)"},
        {swap("frames 900", "frames 99999999999999999999", sized),
         "line 7: 'frames 99999999999999999999' is out of range"},
        // The frame quoted is the file's own.
        {swap("40 back", "9223372036854775807 back"),
         "line 9: frame 9223372036854775807 is past a day of play (at most 5184000 frames)"},
        {swap("900 reached", "5184001 reached"), "line 11: frame 5184001 is past a day of play (at most 5184000 frames)"},
        {swap("40 back", "9223372036854775808 back"), "line 9: '9223372036854775808' is not a frame number"},
        // Tap points are plain decimals.
        {swap("12 tap 640 360", "12 tap 0x10 360"), "line 8: '0x10 360' is not a point"},
        {swap("12 tap 640 360", "12 tap 640 3.6e2"), "line 8: '640 3.6e2' is not a point"},
        {swap("12 tap 640 360", "12 tap inf 360"), "line 8: 'inf 360' is not a point"},
        {swap("12 tap 640 360", "12 tap 1000000 360"), "line 8: '1000000 360' is not a point"},
        // Under the bound as written, over it as a float (found by scripts/fuzz).
        {swap("12 tap 640 360", "12 tap 999999.97 360"), "line 8: '999999.97 360' is not a point"},
        // After the last line of a finished record, nothing.
        {good + "50 back\n", "line 13: '50 back' after the record's last line ('end')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(MatchReplay::Parse(c.text, r, problem));
        EXPECT_EQ(problem, c.problem);
    }

    // Read as the plain record: CR LF line ends, a byte-order mark, a finished record's "end",
    // the largest seed the command line takes, decimal and negative tap points.
    struct Taken {
        std::string text;
        uint64_t seed;
        glm::vec2 tap;
    };
    const Taken taken[] = {
        {std::regex_replace(good, std::regex("\n"), "\r\n"), 7, {640, 360}},
        {"\xEF\xBB\xBF" + good, 7, {640, 360}},
        {sized + "end\n\n", 7, {640, 360}},
        {swap("seed 7", "seed 18446744073709551615"), UINT64_MAX, {640, 360}},
        {swap("seed 7", "seed 9999999999999999999"), 9999999999999999999ull, {640, 360}},
        {swap("12 tap 640 360", "12 tap 640.25 -3.5"), 7, {640.25f, -3.5f}},
    };
    for (const Taken& t : taken) {
        SCOPED_TRACE(t.text);
        ASSERT_TRUE(MatchReplay::Parse(t.text, r, problem)) << problem;
        EXPECT_EQ(r.seed, t.seed);
        ASSERT_EQ(r.events.size(), 2u);
        EXPECT_EQ(r.events[0].at, t.tap);
        MatchReplay again;
        ASSERT_TRUE(MatchReplay::Parse(r.ToText(), again, problem)) << problem;
        EXPECT_EQ(again.ToText(), r.ToText()) << "what the game writes it reads back";
    }
    EXPECT_TRUE(MatchReplay::Finished(good));
    EXPECT_TRUE(MatchReplay::Finished(sized + "end\r\n\n"));
    EXPECT_FALSE(MatchReplay::Finished(sized));
    EXPECT_FALSE(MatchReplay::Finished(sized + "end\n12 tap"));

    // A file: its name leads the line; another version is refused as well.
    const std::string path = (std::filesystem::temp_directory_path() / "scrow-old-replay.txt").string();
    ASSERT_TRUE(eng::UserFolders::Write(path, swap(MatchReplay::BuildVersion(), "0.0.1"), problem));
    EXPECT_FALSE(MatchReplay::Load(path, r, problem));
    EXPECT_EQ(problem, path + ": recorded by version 0.0.1 of the game, this is " + MatchReplay::BuildVersion() +
                           "; play it with that version");
    std::filesystem::remove(path);
    EXPECT_FALSE(MatchReplay::Load(path, r, problem));
    EXPECT_EQ(problem, path + ": No such file or directory");
    // Not files: a folder, a device, a pipe (which would hold the game for ever), refused
    // before they are opened; and no file at all.
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::string pipe = folder + "/scrow-replay-pipe-" + std::to_string(::getpid());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string socketPath = folder + "/scrow-replay-socket-" + std::to_string(::getpid());
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const std::string longPath = "/" + std::string(300, 'd') + "\n/replay.txt";
    const std::pair<std::string, std::string> notFiles[] = {
        {folder, folder + ": is a folder, not a file"},
        {"/dev/zero", "/dev/zero: is a device, not a file"},
        {pipe, pipe + ": is a pipe, not a file"},
        {socketPath, socketPath + ": is a socket, not a file"},
        {"", "no replay file named; give the path of a replay (like replay-...txt)"},
        {longPath, "/" + std::string(159, 'd') + "...: File name too long"},
    };
    for (const auto& [given, line] : notFiles) {
        EXPECT_FALSE(MatchReplay::Load(given, r, problem));
        EXPECT_EQ(problem, line);
    }
    std::filesystem::remove(pipe);
    ::close(sock);
    std::filesystem::remove(socketPath);
}

// ---- the match's end ---------------------------------------------------------------------

TEST(MatchEnd, TheWinnerLineNamesTheLowestTotalAndSharesATie) {
    const std::pair<std::vector<int>, std::string> cases[] = {
        {{12, 30}, "You win!"},
        {{40, 12}, "Bot 1 wins"},
        {{40, 22, 12, 30}, "Bot 2 wins"},
        {{12, 30, 12, 30}, "You and Bot 2 share the win"},
        {{12, 12, 30, 12}, "You, Bot 1 and Bot 3 share the win"},
        {{}, ""},
    };
    for (const auto& [totals, line] : cases) EXPECT_EQ(match::WinnerLine(totals), line);
}

// ---- the online panel and the adverts ----------------------------------------------------

namespace {

// Presses "Find rooms" on the online panel and waits (in real time: the database answers on
// its own thread) until the panel shows an answer.
std::string FindRooms(tools::Game& table) {
    EXPECT_TRUE(table.PressButton("Online"));
    table.Frame();
    EXPECT_TRUE(table.PressButton("Find rooms"));
    table.Frame();
    eng::GameObject* o = table.Find("RoomsFound");
    eng::Label* answer = o ? o->GetComponent<eng::Label>() : nullptr;
    if (!answer) return "(no answer label)";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (answer->text == "Looking for rooms..." && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        table.Frame();
    }
    return answer->text;
}

} // namespace

TEST(OnlinePanel, FindRoomsShowsTheFirstRoomsNameOrWhyThereIsNone) {
    eng::cloud::Database* db = eng::cloud::Database::DefaultInstance();
    {
        tools::Game table;
        EXPECT_EQ(FindRooms(table), "Scrow room 1");
    }
    const std::string missing = (std::filesystem::temp_directory_path() / "scrow-no-such.sqlite").string();
    db->SetPath(missing);
    {
        tools::Game table;
        const uint64_t from = eng::Log::Written();
        EXPECT_EQ(FindRooms(table), "Could not reach the rooms; try again later") << "what a player can do";
        const auto lines = eng::Log::LinesSince(from);
        const bool named = std::any_of(lines.begin(), lines.end(), [&](const eng::LogLine& l) {
            return l.error && l.text.rfind("Failed to retrieve document: ", 0) == 0 && l.text.find(missing) != std::string::npos;
        });
        EXPECT_TRUE(named) << "the log's line names the file, for the developer";
    }
    db->SetPath("");
}

TEST(HouseAdvert, ShowsTheAdvertAndItsCloseControlButNoDebugText) {
    tools::Game table;
    eng::ads::ScenePresenter presenter;
    bool closed = false;
    presenter.ShowInterstitial({7, "ca-app-pub-3940256099942544/1033173712",
                                "house advert house-7 for ca-app-pub-3940256099942544/1033173712"},
                               {nullptr, [&closed] { closed = true; }});
    table.Frame();
    std::vector<std::string> shown;
    eng::Button* close = nullptr;
    for (eng::UIElement* el : table.engine.persistentScene().ActiveComponents<eng::UIElement>()) {
        if (auto* l = dynamic_cast<eng::Label*>(el)) shown.push_back(l->text);
        if (auto* b = dynamic_cast<eng::Button*>(el)) {
            shown.push_back(b->label);
            if (b->label == "Close") close = b;
        }
    }
    for (const std::string& text : shown) {
        EXPECT_EQ(text.find("ca-app-pub"), std::string::npos) << text;
        EXPECT_EQ(text.find("house-7"), std::string::npos) << text;
    }
    ASSERT_NE(close, nullptr);
    table.input.TapButton(close);
    table.Frame();
    table.Frame();
    EXPECT_TRUE(closed);
}

// ---- pause and back ----------------------------------------------------------------------

namespace {

// A four-player table in the middle of its deal, from the menu's buttons.
void StartDealing(tools::Game& table) {
    ASSERT_TRUE(table.PressButton("Play offline"));
    table.Frame();
    ASSERT_TRUE(table.PressButton("4 players"));
    table.Frame();
    for (int f = 0; f < 20; ++f) table.Frame();
}

bool Shown(tools::Game& table, const std::string& name) { return table.Find(name) != nullptr; }

// Where every card of the table is, to see that nothing moves.
std::vector<glm::vec3> CardPlaces(const eng::Scene& scene) {
    std::vector<glm::vec3> at;
    for (const auto& o : scene.objects())
        if (o->tag == "Card" && !o->destroyed() && o->activeInHierarchy()) at.push_back(o->transform.position());
    return at;
}

} // namespace

TEST(Pause, TheBackKeyOrLosingTheFocusStopsGameTimeAndNoTapReachesTheTable) {
    // The adverts answer in the next frame, as headless: an answer on the worker's own clock
    // could land in the paused frames and write its line there on a loaded machine.
    struct Lockstep {
        Lockstep() { eng::MainThread::SetLockstep(true); }
        ~Lockstep() { eng::MainThread::SetLockstep(false); }
    } lockstep;
    for (bool byFocus : {false, true}) {
        SCOPED_TRACE(byFocus ? "the window lost the focus" : "the back key");
        eng::Random::Seed(3);
        tools::Game table;
        StartDealing(table);
        if (byFocus) table.input.Suspend();
        else table.input.Back();
        table.Frame();
        ASSERT_TRUE(Shown(table, "PausePanel"));
        const double time = eng::Time::time();
        const auto places = CardPlaces(*table.engine.activeScene());
        const uint64_t lines = eng::Log::Written();
        // Ten seconds: the deal (3 s) would have ended and the human's turn opened. A tap on
        // the scrow panel (clear of the pause panel's buttons) would have opened it.
        ASSERT_TRUE(table.TapObject(table.Find("ScrowPanel")));
        for (int f = 0; f < 600; ++f) table.Frame();
        EXPECT_EQ(eng::Time::time(), time) << "game time stands still";
        EXPECT_EQ(CardPlaces(*table.engine.activeScene()), places) << "no glide nor clip moved a card";
        EXPECT_FALSE(table.PC()->CanPlay) << "no wait ended";
        EXPECT_EQ(eng::Log::Written(), lines) << "nothing happened at the table";
        EXPECT_TRUE(eng::Audio::paused());

        eng::Button* resume = table.FindButton("Resume");
        ASSERT_NE(resume, nullptr);
        const int clicks = resume->clicks;
        ASSERT_TRUE(table.PressButton("Resume"));
        table.Frame();
        EXPECT_EQ(resume->clicks, clicks + 1);
        EXPECT_FALSE(Shown(table, "PausePanel"));
        EXPECT_FALSE(eng::Audio::paused());
        for (int f = 0; f < 60 * 30 && !table.PC()->CanPlay; ++f) table.Frame();
        EXPECT_TRUE(table.PC()->CanPlay) << "the deal went on where it stood";
        EXPECT_GT(eng::Time::time(), time);

        // On the human's turn: the scrow panel opens to a tap, but not through the pause panel.
        PlayerInfo* scrow = nullptr;
        for (PlayerInfo* p : table.engine.activeScene()->ActiveComponents<PlayerInfo>()) scrow = p;
        ASSERT_NE(scrow, nullptr);
        table.input.Back();
        table.Frame();
        ASSERT_TRUE(table.TapObject(table.Find("ScrowPanel")));
        table.Frame();
        EXPECT_FALSE(scrow->open);
        table.input.Back(); // the back key closes the pause panel too
        table.Frame();
        EXPECT_FALSE(Shown(table, "PausePanel"));
        ASSERT_TRUE(table.TapObject(table.Find("ScrowPanel")));
        table.Frame();
        table.Frame();
        EXPECT_TRUE(scrow->open);
    }
    eng::Random::Seed(1);
}

TEST(Pause, BackClosesWhatIsOpenFirstAndTheMainMenuAsksBeforeLeaving) {
    tools::Game table;
    StartDealing(table);
    table.input.Back();
    table.Frame();
    ASSERT_TRUE(table.PressButton("How to play"));
    table.Frame();
    EXPECT_TRUE(Shown(table, "RulesPanel"));
    table.input.Back();
    table.Frame();
    EXPECT_FALSE(Shown(table, "RulesPanel"));
    EXPECT_TRUE(Shown(table, "PausePanel")) << "one back, one panel";

    // Marked, as a new record may take the freed one's address.
    table.Info()->gameObject->tag = "left match";
    ASSERT_TRUE(table.PressButton("Main menu"));
    table.Frame();
    EXPECT_TRUE(Shown(table, "LeavePanel"));
    ASSERT_TRUE(table.PressButton("Stay"));
    table.Frame();
    EXPECT_TRUE(table.InTable()) << "staying stays";
    ASSERT_TRUE(table.PressButton("Main menu"));
    table.Frame();
    ASSERT_TRUE(table.PressButton("Leave"));
    table.Frame();
    table.Frame();
    EXPECT_EQ(table.SceneName(), "Menu");
    EXPECT_EQ(eng::Time::scale(), 1.0) << "the menu runs in normal time";
    ASSERT_NE(table.Info(), nullptr);
    EXPECT_NE(table.Info()->gameObject->tag, "left match") << "the left match's record went with it";
    EXPECT_TRUE(table.Info()->RoundOneScore.empty());
}

TEST(MenuBack, ClosesAnOverlayThenASubPanelThenAsksBeforeQuitting) {
    tools::Game table;
    table.Frame();
    ASSERT_TRUE(table.PressButton("How to play"));
    table.Frame();
    table.input.Back();
    table.Frame();
    EXPECT_FALSE(Shown(table, "RulesPanel"));
    ASSERT_TRUE(table.PressButton("Online"));
    table.Frame();
    table.input.Back();
    table.Frame();
    EXPECT_TRUE(Shown(table, "MainPanel"));
    EXPECT_FALSE(Shown(table, "OnlinePanel"));
    table.input.Back();
    table.Frame();
    EXPECT_TRUE(Shown(table, "QuitPanel"));
    table.input.Back();
    table.Frame();
    EXPECT_FALSE(Shown(table, "QuitPanel"));
    EXPECT_FALSE(eng::Application::quitRequested());
}

// ---- sound settings ----------------------------------------------------------------------

class SoundSettings : public ::testing::Test {
protected:
    void SetUp() override {
        file = (std::filesystem::temp_directory_path() / ("scrow-settings-" + std::to_string(::getpid())) / "settings.txt")
                   .string();
        std::filesystem::remove_all(std::filesystem::path(file).parent_path());
        GameSettings::UseFile(file);
    }
    void TearDown() override {
        std::filesystem::remove_all(std::filesystem::path(file).parent_path());
        GameSettings::UseFile("");
        GameSettings::sound() = {};
        eng::Audio::SetSoundOn(true);
        eng::Audio::SetVolume(1.0f);
    }
    static std::string Read(const std::string& path) {
        std::string text, error;
        eng::UserFolders::Read(path, text, error);
        return text;
    }
    std::string file;
};

TEST_F(SoundSettings, ThePanelsChangesAreKeptAcrossLaunches) {
    EXPECT_TRUE(GameSettings::Load()) << "no file yet: the defaults";
    {
        tools::Game table;
        table.Frame();
        ASSERT_TRUE(table.PressButton("Sound"));
        table.Frame();
        ASSERT_TRUE(table.PressButton("Sound: on"));
        table.Frame();
        // A tap a quarter of the way along the slider sets the volume there.
        eng::Slider* slider = table.Find("VolumeSlider")->GetComponent<eng::Slider>();
        table.input.TapAt(eng::Canvas::CanvasToScreen({slider->rect.x + slider->rect.w * 0.25f, slider->rect.Center().y}));
        table.Frame();
        ASSERT_TRUE(table.PressButton("Sound: on")) << "moving the slider turns the sound back on";
        table.Frame();
        EXPECT_EQ(eng::Audio::Gain(), 0.0f) << "off plays nothing";
    }
    EXPECT_EQ(Read(file), "sound off\nvolume 25\n");
    GameSettings::sound() = {}; // the next launch
    EXPECT_TRUE(GameSettings::Load());
    GameSettings::Apply();
    EXPECT_FALSE(eng::Audio::soundOn());
    EXPECT_FLOAT_EQ(eng::Audio::volume(), 0.25f);
}

// Card hints are a choice of how the game plays: switched in the menu's Game panel, and in a
// match on the pause panel itself; the Sound panel has sound only. The setting keeps its name.
TEST_F(SoundSettings, CardHintsAreSwitchedInTheGamePanelAndOnThePausePanel) {
    EXPECT_TRUE(GameSettings::Load());
    tools::Game table;
    table.Frame();
    ASSERT_TRUE(table.PressButton("Sound"));
    table.Frame();
    EXPECT_EQ(table.FindButton("Card hints: off"), nullptr) << "not among the sound's controls";
    table.input.Back();
    table.Frame();
    ASSERT_TRUE(table.PressButton("Game"));
    table.Frame();
    ASSERT_TRUE(table.PressButton("Card hints: off"));
    table.Frame();
    EXPECT_TRUE(GameSettings::sound().hints);
    EXPECT_NE(table.FindButton("Card hints: on"), nullptr);
    EXPECT_EQ(Read(file), "sound on\nvolume 80\nhints on\n");
    table.input.Back();
    table.Frame();
    StartDealing(table);
    table.input.Back();
    table.Frame();
    ASSERT_TRUE(Shown(table, "PausePanel"));
    ASSERT_TRUE(table.PressButton("Card hints: on"));
    table.Frame();
    EXPECT_FALSE(GameSettings::sound().hints);
    EXPECT_NE(table.FindButton("Card hints: off"), nullptr);
    EXPECT_EQ(Read(file), "sound on\nvolume 80\n");
}

// Easy mode's card hints: off by default and then not written (a file of an older version reads
// the same); "hints on" round-trips; a bad value is reported like any other line.
TEST(SettingsText, CardHintsAreOffByDefaultAndWrittenOnlyWhenOn) {
    GameSettings::Sound s;
    EXPECT_FALSE(s.hints);
    EXPECT_EQ(GameSettings::ToText(s), "sound on\nvolume 80\n");
    s.hints = true;
    const std::string text = GameSettings::ToText(s);
    EXPECT_EQ(text, "sound on\nvolume 80\nhints on\n");
    GameSettings::Sound back;
    std::string problem;
    ASSERT_TRUE(GameSettings::Parse(text, back, problem)) << problem;
    EXPECT_TRUE(back.hints);
    ASSERT_TRUE(GameSettings::Parse("hints off\n", back, problem)) << problem;
    EXPECT_FALSE(back.hints);
    EXPECT_FALSE(GameSettings::Parse("hints maybe\n", back, problem));
    EXPECT_EQ(problem, "line 1: 'hints maybe' wants on or off");
}

// The size of the words: Normal by default and then not written; "text large" round-trips and
// makes every word drawn larger (the interface's and the table's); a bad value is reported.
TEST(SettingsText, LargeTextIsWrittenOnlyWhenLargeAndScalesTheWords) {
    GameSettings::Sound s;
    EXPECT_EQ(GameSettings::ToText(s), "sound on\nvolume 80\n");
    s.largeText = true;
    const std::string text = GameSettings::ToText(s);
    EXPECT_EQ(text, "sound on\nvolume 80\ntext large\n");
    GameSettings::Sound back;
    std::string problem;
    ASSERT_TRUE(GameSettings::Parse(text, back, problem)) << problem;
    EXPECT_TRUE(back.largeText);
    EXPECT_FALSE(GameSettings::Parse("text huge\n", back, problem));
    EXPECT_EQ(problem, "line 1: 'text huge' wants normal or large");
    EXPECT_FALSE(back.largeText);
    const GameSettings::Sound before = GameSettings::sound();
    GameSettings::sound().largeText = true;
    GameSettings::Apply();
    EXPECT_FLOAT_EQ(eng::UI::TextScale(), GameSettings::kLargeText);
    GameSettings::sound() = before;
    GameSettings::Apply();
    EXPECT_FLOAT_EQ(eng::UI::TextScale(), 1.0f);
}

TEST_F(SoundSettings, ABrokenFileIsReplacedByTheDefaultsWithOneLogLine) {
    // The last one: a line that long is quoted cut short (found by scripts/fuzz).
    const std::string broken[] = {"volume loud\n", "sound maybe\n", "volume 300\n", "sound on on\n", "\x01\x02binary",
                                  "sound " + std::string(10000, 'n') + "\n"};
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        std::string error;
        ASSERT_TRUE(eng::UserFolders::Make(std::filesystem::path(file).parent_path().string(), error));
        ASSERT_TRUE(eng::UserFolders::Write(file, text, error));
        GameSettings::sound().volume = 5;
        const uint64_t from = eng::Log::Written();
        EXPECT_FALSE(GameSettings::Load());
        const auto lines = eng::Log::LinesSince(from);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].error);
        EXPECT_NE(lines[0].text.find(file), std::string::npos) << lines[0].text;
        EXPECT_LT(lines[0].text.size(), file.size() + 200) << lines[0].text;
        EXPECT_EQ(GameSettings::sound().volume, 80);
        EXPECT_EQ(Read(file), "sound on\nvolume 80\n") << "the defaults were written over it";
    }
}

// A later version's lines are kept; a file the game cannot read is left as it is (the
// defaults hold for the run, in one line); no link is written through.
TEST_F(SoundSettings, WhatTheGameDoesNotKnowOrCannotReadIsLeftAsItWas) {
    namespace fs = std::filesystem;
    const std::string folder = fs::path(file).parent_path().string();
    std::string error;
    ASSERT_TRUE(eng::UserFolders::Make(folder, error));

    // A later version's line, CR LF line ends and a byte-order mark: read, and written back.
    ASSERT_TRUE(eng::UserFolders::Write(file, "\xEF\xBB\xBFtheme dark\r\nsound off\r\nvolume 30\r\nname Ada Lovelace\r\n", error));
    const uint64_t from = eng::Log::Written();
    EXPECT_TRUE(GameSettings::Load());
    EXPECT_EQ(eng::Log::Written(), from) << "nothing to say";
    EXPECT_FALSE(GameSettings::sound().on);
    EXPECT_EQ(GameSettings::sound().volume, 30);
    GameSettings::sound().volume = 55;
    // A link where the temporary file used to be made: what it points to stays as it is.
    const std::string target = folder + "/elsewhere.txt";
    ASSERT_TRUE(eng::UserFolders::Write(target, "keep me", error));
    fs::create_symlink(target, file + ".new");
    EXPECT_TRUE(GameSettings::Save());
    EXPECT_EQ(Read(file), "sound off\nvolume 55\ntheme dark\nname Ada Lovelace\n");
    EXPECT_EQ(Read(target), "keep me");

    // A broken line: its setting goes back to the default, the good ones and the later
    // version's stay.
    // The line says so, not that the whole file went back to the defaults.
    ASSERT_TRUE(eng::UserFolders::Write(file, "sound off\nvolume 300\ntheme dark\n", error));
    const uint64_t brokenFrom = eng::Log::Written();
    EXPECT_FALSE(GameSettings::Load());
    EXPECT_EQ(Read(file), "sound off\nvolume 80\ntheme dark\n");
    const auto brokenLines = eng::Log::LinesSince(brokenFrom);
    ASSERT_EQ(brokenLines.size(), 1u);
    EXPECT_EQ(brokenLines[0].text, "The settings file " + file +
                                       " is broken (line 2: 'volume 300' wants a volume from 0 to 100); its other lines "
                                       "are kept.");

    // Not readable as a file: a folder, a pipe (the window would never reach the menu), a
    // file the player may not read. One line each; nothing is written, then or later.
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string line;
    };
    const std::string named = file;
    std::vector<Case> cases = {
        {"a folder", [&] { fs::create_directories(named); },
         "The settings cannot be read (" + named + ": is a folder, not a file); playing with the default settings, and "
                                                   "the file is left as it is."},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(named.c_str(), 0600), 0); },
         "The settings cannot be read (" + named + ": is a pipe, not a file); playing with the default settings, and "
                                                   "the file is left as it is."},
    };
    if (::geteuid() != 0) // root reads every file
        cases.push_back({"no permission",
                         [&] {
                             std::string e;
                             ASSERT_TRUE(eng::UserFolders::Write(named, "sound off\n", e));
                             fs::permissions(named, fs::perms::none);
                         },
                         "The settings cannot be read (" + named + ": Permission denied); playing with the default "
                                                                   "settings, and the file is left as it is."});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file);
        c.make();
        GameSettings::sound().on = false;
        const uint64_t before = eng::Log::Written();
        EXPECT_FALSE(GameSettings::Load());
        const auto lines = eng::Log::LinesSince(before);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, c.line);
        EXPECT_TRUE(GameSettings::sound().on) << "the defaults, in memory";
        const auto kind = fs::symlink_status(file).type();
        GameSettings::sound().volume = 10; // the panel changes something
        EXPECT_TRUE(GameSettings::Save());
        EXPECT_EQ(fs::symlink_status(file).type(), kind) << "left as it was";
        EXPECT_EQ(eng::Log::LinesSince(before).size(), 1u);
        fs::permissions(file, fs::perms::owner_all, fs::perm_options::replace);
    }
    fs::remove_all(file);
}
