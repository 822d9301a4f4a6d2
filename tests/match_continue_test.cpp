// A match survives the game being ended at any moment: its record is written as it goes, and
// Continue rebuilds the table from it and plays on into the same record.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CardID.h"
#include "GameInfo.h"
#include "GameMaster.h"
#include "HandRow.h"
#include "MatchReplay.h"
#include "MenuScript.h"
#include "PauseMenu.h"
#include "TableState.h"
#include "ToolsAutoPlayer.h"
#include "ToolsGame.h"
#include "ToolsMatch.h"
#include "platform/app/MainThread.h"
#include "platform/app/UserFolders.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/scene/Scene.h"
#include "platform/screen/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/UI.h"

namespace {

namespace fs = std::filesystem;

// Everything a player could tell apart on the table: the tools' account of it (cards in
// every hand, the pile, the deck, the human's turn, what the bots know, the scores), how
// long until the next timed step, and where every card lies.
std::string TableLook(tools::Game& table) {
    std::string s = table.Dump();
    char buf[160];
    const int64_t wake = table.engine.NextWakeMicros();
    std::snprintf(buf, sizeof buf, " next step in %lld us, time scale %.1f",
                  wake == eng::Engine::kNoWake ? -1LL : static_cast<long long>(wake - eng::Time::nowMicros()),
                  eng::Time::scale());
    s += buf;
    if (eng::Scene* scene = table.engine.activeScene())
        for (CardID* c : scene->ActiveComponents<CardID>()) {
            const glm::vec3 p = c->transform().position(), e = c->transform().eulerAngles();
            std::snprintf(buf, sizeof buf, " [%d %.3f %.3f %.3f %.1f %.1f %.1f]", c->ID, p.x, p.y, p.z, e.x, e.y, e.z);
            s += buf;
        }
    return s;
}

std::vector<std::string> Texts(const std::vector<eng::LogLine>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back((l.error ? "E " : "I ") + l.text);
    return out;
}

std::string ReadAll(const std::string& path) {
    std::string text, error;
    EXPECT_TRUE(eng::UserFolders::Read(path, text, error)) << error;
    return text;
}

// What the record's file held at a moment of the match, and the table then.
struct Kill {
    std::string bytes;
    int64_t frame = 0; // the record's frame
    TableState state;  // the table's own account of itself
    std::string table; // and what shows of it
};

TableState StateOf(tools::Game& table) {
    GameMaster* gm = table.GM();
    return gm ? TableStateOf(*gm) : TableState{};
}

struct Played {
    MatchReplay record;            // as the recorder kept it
    std::string text;              // the file at the end
    std::vector<std::string> log;  // from the table's load to the menu
    std::vector<std::string> sheet;
    std::vector<Kill> kills;       // after every tenth input
};

// Puts `recorder` between the table and its input and hands it the match's seed and file.
void RecordInto(tools::Game& table, MatchRecorder& recorder, uint64_t seed, const std::string& path) {
    table.engine.SetInput(&recorder.input());
    table.engine.onSceneLoaded = [&recorder](const std::string& name) { recorder.SceneLoaded(name); };
    recorder.nextSeed = [seed] { return seed; };
    recorder.file = path;
}

// A whole match by the auto-player, from the menu to the menu again, recorded as it goes
// into `path`. After every tenth input the record is flushed, as its once-a-second flush may
// have done just then, and the file is kept with the table: what a kill then leaves.
Played PlayRecorded(int players, uint64_t seed, const std::string& path) {
    Played out;
    tools::Game table;
    MatchRecorder recorder(&table.input);
    RecordInto(table, recorder, seed, path);
    uint64_t from = 0;
    int64_t origin = 0;
    recorder.onMatchStart = [&](uint64_t, int) {
        from = eng::Log::Written();
        origin = table.engine.frame();
    };
    recorder.onMatchEnd = [&](const MatchReplay& r, const std::vector<std::string>& sheet, const std::string&,
                              const std::string&) {
        out.record = r;
        out.sheet = sheet;
        out.log = Texts(eng::Log::LinesSince(from));
    };
    tools::AutoPlayer player(seed);
    tools::MatchRunner match(table, players);
    size_t nextKill = 10;
    EXPECT_EQ(match.Play(4, [&] { player.BeforeFrame(table); },
                         [&]() -> std::string {
                             recorder.AfterFrame();
                             if (recorder.inputsSoFar() < nextKill) return "";
                             nextKill += 10;
                             recorder.Flush();
                             out.kills.push_back({ReadAll(path), table.engine.frame() - origin, StateOf(table), TableLook(table)});
                             return "";
                         }),
              "");
    recorder.AfterFrame(); // (as the window's loop does after the score screen's first frame)
    EXPECT_TRUE(table.PressButton("Menu"));
    table.Frame();
    table.engine.onSceneLoaded = nullptr;
    out.text = ReadAll(path);
    return out;
}

// A new launch rebuilds the match of `path` (as Continue does, without the pause) and hands
// it to a recorder, which then writes on into the same file.
struct Continued {
    tools::Game table;
    std::unique_ptr<MatchRecorder> recorder;
    uint64_t from = 0; // the log's count before the rebuild
    MatchReplay replay;
    TableState state; // the table once rebuilt
    std::string look;
    bool ended = false;
    std::vector<std::string> sheet;

    // `makeInput` gives the input the player goes on with, from the record's origin frame.
    Continued(const std::string& path, const std::function<eng::InputSource*(int64_t origin)>& makeInput) {
        std::string problem;
        EXPECT_TRUE(MatchReplay::Load(path, replay, problem)) << problem;
        auto rebuilt = std::make_unique<MatchReplayer>(table.engine, replay);
        from = eng::Log::Written();
        rebuilt->RunToEnd();
        state = StateOf(table);
        look = TableLook(table);
        const int64_t origin = rebuilt->origin();
        const MatchSheet sheetSoFar = rebuilt->sheet;
        rebuilt.reset();
        recorder = std::make_unique<MatchRecorder>(makeInput(origin));
        recorder->file = path;
        recorder->onMatchEnd = [this](const MatchReplay&, const std::vector<std::string>& s, const std::string&,
                                      const std::string&) {
            ended = true;
            sheet = s;
        };
        table.engine.SetInput(&recorder->input());
        table.engine.onSceneLoaded = [this](const std::string& name) { recorder->SceneLoaded(name); };
        recorder->Continue(path, replay, origin, sheetSoFar);
    }
    ~Continued() { table.engine.onSceneLoaded = nullptr; }
    std::vector<std::string> Log() const { return Texts(eng::Log::LinesSince(from)); }
};

// Plays a continued match on: it must reach its score screen as `full` did, with the same
// log and the same sheet.
void FinishAsPlayed(Continued& c, const Played& full) {
    for (int64_t f = 0; f < full.record.frames + 600 && !c.ended; ++f) {
        c.table.Frame();
        c.recorder->AfterFrame();
    }
    ASSERT_TRUE(c.ended) << "the continued match reached its score screen";
    EXPECT_EQ(c.Log(), full.log);
    EXPECT_EQ(c.sheet, full.sheet);
}

class ContinueMatch : public ::testing::Test {
protected:
    void SetUp() override {
        eng::MainThread::SetLockstep(true); // the adverts answer in the next frame, as headless
        eng::Log::SetKeep(0);
        folder = (fs::temp_directory_path() / ("scrow-continue-" + std::to_string(::getpid()))).string();
        fs::remove_all(folder);
        std::string error;
        ASSERT_TRUE(eng::UserFolders::Make(folder, error)) << error;
    }
    void TearDown() override {
        eng::MainThread::SetLockstep(false);
        fs::remove_all(folder);
        eng::Random::Seed(1);
        MenuScript::continueOffer = nullptr;
        MenuScript::continueMatch = nullptr;
    }
    std::string folder;
};

} // namespace

TEST_F(ContinueMatch, AMatchKilledAnywhereIsRebuiltToTheTableOfTheKillAndFinishesAsIfNeverStopped) {
    for (int players : {2, 4}) {
        SCOPED_TRACE(std::to_string(players) + " players");
        const uint64_t seed = 515 + players;
        const Played full = PlayRecorded(players, seed, folder + "/whole.txt");
        ASSERT_EQ(full.sheet.size(), 7u) << "header, four rounds, totals, winner";
        ASSERT_GE(full.kills.size(), 3u);
        MatchReplay whole;
        std::string problem;
        ASSERT_TRUE(MatchReplay::Parse(full.text, whole, problem)) << problem;
        EXPECT_TRUE(whole.finished);
        EXPECT_EQ(full.text.substr(full.text.size() - 4), "end\n");
        EXPECT_EQ(whole.ToText(), full.record.ToText()) << "the file written as it went holds the whole match";

        for (const Kill& kill : full.kills)
            for (bool midLine : {false, true}) {
                SCOPED_TRACE("killed at frame " + std::to_string(kill.frame) + (midLine ? ", in the middle of a line" : ""));
                ASSERT_EQ(full.text.compare(0, kill.bytes.size(), kill.bytes), 0) << "the record only grows";
                ASSERT_FALSE(kill.state.cards.empty()) << "killed at a table";
                std::string bytes = kill.bytes;
                if (midLine) {
                    // The next line was half written: it is left out, and nothing before it.
                    const size_t eol = full.text.find('\n', bytes.size());
                    ASSERT_NE(eol, std::string::npos);
                    bytes += full.text.substr(bytes.size(), (eol - bytes.size()) / 2 + 1);
                }
                const std::string path = folder + "/replay-kill.txt";
                std::string error;
                ASSERT_TRUE(eng::UserFolders::Write(path, bytes, error)) << error;

                // The player goes on as before: the rest of the match's inputs, at their frames.
                std::unique_ptr<eng::ReplayInput> rest;
                Continued c(path, [&](int64_t origin) {
                    rest = std::make_unique<eng::ReplayInput>(full.record.events, origin);
                    return rest.get();
                });
                EXPECT_FALSE(c.replay.finished);
                EXPECT_EQ(c.replay.torn, midLine);
                EXPECT_EQ(c.replay.frames, kill.frame);
                EXPECT_EQ(FirstDifference(c.state, kill.state), "") << "the same table as at the kill";
                EXPECT_EQ(c.look, kill.table) << "the same picture of it";

                ASSERT_NO_FATAL_FAILURE(FinishAsPlayed(c, full));
                MatchReplay after;
                ASSERT_TRUE(MatchReplay::Load(path, after, problem)) << problem;
                EXPECT_TRUE(after.finished);
                EXPECT_EQ(after.ToText(), full.record.ToText()) << "the same record grew on to the match's end";
            }
    }
}

TEST_F(ContinueMatch, TheMenuOffersTheNewestUnfinishedRecordOfThisVersionAndContinueOpensThePausePanel) {
    const uint64_t seed = 8080;
    const Played full = PlayRecorded(4, seed, folder + "/whole.txt");
    const Kill* inRound2 = nullptr;
    for (const Kill& k : full.kills) {
        MatchReplay r;
        std::string problem;
        if (MatchReplay::Parse(k.bytes, r, problem) && r.round() == 2) inRound2 = &k;
    }
    ASSERT_TRUE(inRound2);
    std::string error;
    const std::string older = folder + "/replay-20260101-000000-1.txt";
    const std::string newest = folder + "/replay-20260101-000500-" + std::to_string(seed) + ".txt";
    ASSERT_TRUE(eng::UserFolders::Write(newest, inRound2->bytes, error)) << error;
    ASSERT_TRUE(eng::UserFolders::Write(older, full.text, error)) << error;

    struct Case {
        std::string newestText;
        bool offered;
        std::string why;
    };
    std::string otherVersion = inRound2->bytes;
    otherVersion.replace(otherVersion.find(MatchReplay::BuildVersion()), std::string(MatchReplay::BuildVersion()).size(),
                         "0.9.0");
    const Case cases[] = {
        {inRound2->bytes, true, ""},
        {full.text, false, ""}, // finished: nothing to continue
        {otherVersion, false,
         "The unfinished match in " + newest + " is not offered to continue: it was recorded by version 0.9.0 of the "
         "game, this is " + MatchReplay::BuildVersion()},
        {"scrow replay 1\nversion", false, ""}, // killed while its header was written
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newestText.substr(0, 60));
        ASSERT_TRUE(eng::UserFolders::Write(newest, c.newestText, error)) << error;
        std::string path, why;
        MatchReplay r;
        EXPECT_EQ(MatchReplay::NewestUnfinished(folder, path, r, why), c.offered);
        EXPECT_EQ(why, c.why);
        if (c.offered) {
            EXPECT_EQ(path, newest);
            EXPECT_EQ(r.ContinueLabel(), "Continue (round 2 of 4, 4 players)");
        }
    }
    ASSERT_TRUE(eng::UserFolders::Write(newest, inRound2->bytes, error)) << error;

    // The menu shows the offer above Play offline, and its press asks the app to continue.
    {
        int asked = 0;
        MenuScript::continueOffer = [] { return std::string("Continue (round 2 of 4, 4 players)"); };
        MenuScript::continueMatch = [&] { ++asked; };
        tools::Game menu;
        menu.Frame();
        eng::Button* cont = menu.FindButton("Continue (round 2 of 4, 4 players)");
        eng::Button* play = menu.FindButton("Play offline");
        ASSERT_TRUE(cont && play);
        EXPECT_LT(cont->rect.y + cont->rect.h, play->rect.y) << "Continue is above Play offline";
        EXPECT_LT(menu.FindButton("Quit")->rect.y + menu.FindButton("Quit")->rect.h, 640.0f)
            << "above the banner strip";
        EXPECT_FALSE(menu.Find("Subtitle")) << "Continue takes the subtitle's place";
        ASSERT_TRUE(menu.PressButton("Continue (round 2 of 4, 4 players)"));
        menu.Frame();
        EXPECT_EQ(asked, 1);
        MenuScript::continueOffer = [] { return std::string(); };
        tools::Game plain;
        plain.Frame();
        EXPECT_FALSE(plain.FindButton("Continue"));
        EXPECT_EQ(plain.FindButton("Play offline")->rect.y, 236.0f) << "without an offer the menu is as it was";
        EXPECT_TRUE(plain.Find("Subtitle"));
    }

    // Continue: the table of the kill, paused; nothing moves until Resume.
    std::vector<std::string> live;
    std::string look;
    {
        Continued c(newest, [](int64_t) { return nullptr; });
        c.recorder->SetInner(&c.table.input); // the tools' taps from here
        EXPECT_EQ(FirstDifference(c.state, inRound2->state), "");
        EXPECT_EQ(c.look, inRound2->table);
        c.recorder->PauseNextFrame();
        c.table.Frame();
        PauseMenu* pause = c.table.engine.activeScene()->ActiveComponents<PauseMenu>().front();
        EXPECT_TRUE(pause->paused());
        look = TableLook(c.table);
        for (int f = 0; f < 300; ++f) c.table.Frame();
        EXPECT_EQ(TableLook(c.table), look) << "paused: the table stands still";
        ASSERT_TRUE(c.table.PressButton("Resume"));
        c.table.Frame();
        EXPECT_FALSE(pause->paused());

        // Played on by another player, killed again in the next round, continued again.
        tools::AutoPlayer player(seed + 1);
        tools::MatchRunner match(c.table, 4);
        const int roundsLeft = MatchReplay::kRounds - c.replay.round() + 1;
        std::string second;
        std::string secondLook;
        TableState secondState;
        EXPECT_EQ(match.Play(roundsLeft, [&] { player.BeforeFrame(c.table); },
                             [&]() -> std::string {
                                 c.recorder->AfterFrame();
                                 if (second.empty() && c.table.Info() && c.table.Info()->Round == 2 &&
                                     c.recorder->inputsSoFar() % 10 == 0 && c.table.engine.lastFrame().tapped) {
                                     c.recorder->Flush();
                                     second = ReadAll(newest);
                                     secondLook = TableLook(c.table);
                                     secondState = StateOf(c.table);
                                 }
                                 return "";
                             }),
                  "");
        ASSERT_FALSE(second.empty());
        EXPECT_TRUE(c.table.PressButton("Menu"));
        c.table.Frame();
        EXPECT_TRUE(c.ended);
        live = c.Log();

        // The second kill: the same record, rebuilt to its second stop (the pause and the
        // Resume inside it).
        const std::string again = folder + "/replay-20260101-000900-" + std::to_string(seed) + ".txt";
        ASSERT_TRUE(eng::UserFolders::Write(again, second, error)) << error;
        Continued d(again, [](int64_t) { return nullptr; });
        EXPECT_FALSE(d.replay.finished);
        EXPECT_EQ(d.replay.round(), 3);
        EXPECT_EQ(FirstDifference(d.state, secondState), "") << "the table of the second kill";
        EXPECT_EQ(d.look, secondLook);
    }

    // The record of it all plays back to what the player saw: paused where Continue paused.
    MatchReplay whole;
    std::string problem;
    ASSERT_TRUE(MatchReplay::Load(newest, whole, problem)) << problem;
    EXPECT_TRUE(whole.finished);
    tools::Game table;
    MatchReplayer replayer(table.engine, whole);
    const uint64_t from = eng::Log::Written();
    replayer.RunToEnd();
    EXPECT_EQ(Texts(eng::Log::LinesSince(from)), live);
}

TEST_F(ContinueMatch, AWindowGivenAnotherSizeMidMatchIsRebuiltToTheTableItShowed) {
    // The player turned the phone or resized the window half-way: the taps from then on are
    // in the new size's pixels, so the rebuild must see that size from the same frame.
    const std::string path = folder + "/resized.txt";
    const uint64_t seed = 4242;
    const glm::ivec2 header{eng::Screen::width(), eng::Screen::height()};
    struct Resize {
        size_t afterInputs;
        glm::ivec2 size;
    };
    const Resize resizes[] = {{10, {1000, 700}}, {20, {720, 1280}}};
    Kill kill;
    {
        tools::Game table;
        MatchRecorder recorder(&table.input);
        RecordInto(table, recorder, seed, path);
        tools::AutoPlayer player(seed);
        tools::MatchRunner match(table, 2);
        size_t next = 0;
        int64_t origin = 0;
        recorder.onMatchStart = [&](uint64_t, int) { origin = table.engine.frame(); };
        match.Play(4, [&] { player.BeforeFrame(table); }, [&]() -> std::string {
            recorder.AfterFrame();
            if (next < std::size(resizes) && recorder.inputsSoFar() >= resizes[next].afterInputs)
                eng::Screen::SetSize(resizes[next].size.x, resizes[next].size.y), ++next;
            else if (next == std::size(resizes) && kill.bytes.empty() && recorder.inputsSoFar() >= 30) {
                recorder.Flush();
                kill = {ReadAll(path), table.engine.frame() - origin, StateOf(table), TableLook(table)};
            }
            return "";
        });
        table.engine.onSceneLoaded = nullptr;
    }
    ASSERT_FALSE(kill.bytes.empty());
    std::string error;
    ASSERT_TRUE(eng::UserFolders::Write(path, kill.bytes, error)) << error;

    // A new launch: the rebuild starts on the record's first screen, as the window's does.
    eng::Screen::SetSize(header.x, header.y);
    {
        Continued c(path, [](int64_t) { return nullptr; });
        std::vector<glm::ivec2> sizes;
        for (const eng::InputEvent& e : c.replay.events)
            if (e.kind == eng::InputEvent::Kind::Screen) sizes.push_back(glm::ivec2(e.at));
        EXPECT_EQ(sizes, (std::vector<glm::ivec2>{resizes[0].size, resizes[1].size}));
        EXPECT_EQ(c.replay.ScreenAtEnd(), resizes[1].size);
        EXPECT_EQ(FirstDifference(c.state, kill.state), "") << "the table the player had at the kill";
        EXPECT_EQ(c.look, kill.table);
        EXPECT_EQ(glm::ivec2(eng::Screen::width(), eng::Screen::height()), resizes[1].size);
    }
    eng::Screen::SetSize(header.x, header.y);

    // A resize line reads back as written; a size out of bounds is refused.
    for (const auto& [line, ok] : std::vector<std::pair<std::string, bool>>{
             {"950 screen 1000 700", true}, {"950 screen 0 700", false}, {"950 screen 1000", false},
             {"950 screen 16385 700", false}, {"950 screen 10.5 700", false}}) {
        SCOPED_TRACE(line);
        eng::InputEvent e;
        std::string problem;
        EXPECT_EQ(eng::InputEvent::Parse(line, e, problem), ok) << problem;
        if (ok) { EXPECT_EQ(e.ToText(), line); }
    }
}

TEST_F(ContinueMatch, ARecordTheDiskCannotTakeWholeSaysSoAndIsLeftAsAMatchToContinue) {
    // A file-size limit mid-match (as a full disk): the game's own start-up makes it a write
    // error (SIGXFSZ would end the process), and the line says what it is.
    const std::string path = folder + "/full.txt";
    const uint64_t seed = 77;
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    auto* const oldHandler = std::signal(SIGXFSZ, SIG_DFL);
    eng::UserFolders::TakeLimitsAsWriteErrors();
    std::string file = "unset", error;
    {
        tools::Game table;
        MatchRecorder recorder(&table.input);
        RecordInto(table, recorder, seed, path);
        recorder.onMatchStart = [&](uint64_t, int) {
            rlimit small = before;
            small.rlim_cur = static_cast<rlim_t>(fs::file_size(path) + 300); // the header and a few lines
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        };
        recorder.onMatchEnd = [&](const MatchReplay&, const std::vector<std::string>&, const std::string& f,
                                  const std::string& e) {
            file = f;
            error = e;
        };
        tools::AutoPlayer player(seed);
        tools::MatchRunner match(table, 2);
        match.Play(1, [&] { player.BeforeFrame(table); }, [&]() -> std::string {
            recorder.AfterFrame();
            return "";
        });
        recorder.EndMatch();
        table.engine.onSceneLoaded = nullptr;
    }
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(file, "") << "not named as the match's record";
    EXPECT_EQ(error.rfind(path + ": cannot be written: ", 0), 0u) << error;
    EXPECT_NE(error.find("a file-size limit"), std::string::npos) << error;
    // What the disk took reads as a match left unfinished (a last line cut short at most).
    MatchReplay r;
    std::string problem;
    ASSERT_TRUE(MatchReplay::Load(path, r, problem)) << problem;
    EXPECT_FALSE(r.finished);
    EXPECT_FALSE(r.events.empty());
}

// Which record is the newest is what the names say (when each match began), not the files'
// times; and a record being played on in one window is not taken up by another.
TEST_F(ContinueMatch, OneWindowARecordAndTheNewestIsTheOneThatBeganLast) {
    const uint64_t seed = 3131;
    const Played full = PlayRecorded(2, seed, folder + "/whole.txt");
    ASSERT_GE(full.kills.size(), 2u);
    const std::string& unfinished = full.kills[1].bytes;
    const std::string newer = folder + "/replay-20260101-000500-" + std::to_string(seed) + ".txt";
    const std::string older = folder + "/replay-20260101-000000-1.txt";
    std::string error;
    ASSERT_TRUE(eng::UserFolders::Write(newer, unfinished, error)) << error;
    ASSERT_TRUE(eng::UserFolders::Write(older, full.text, error)) << error;
    const auto now = fs::file_time_type::clock::now();
    const auto year = std::chrono::hours(24 * 365);
    // A finished record dated a year ahead, the newer unfinished one a year behind; then the other way.
    for (int ahead : {1, -1}) {
        fs::last_write_time(older, now + ahead * year);
        fs::last_write_time(newer, now - ahead * year);
        std::string path, why;
        MatchReplay r;
        EXPECT_TRUE(MatchReplay::NewestUnfinished(folder, path, r, why)) << why;
        EXPECT_EQ(path, newer);
    }

    // Another process takes the match up: while it plays it on, the record is its own.
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // (Only the recorder: the engine's worker threads do not come through a fork.)
        {
            MatchReplay r;
            std::string problem;
            MatchRecorder taker(nullptr);
            if (MatchReplay::Load(newer, r, problem)) taker.Continue(newer, r, 0, MatchSheet{});
            char b = taker.writing() == newer ? 1 : 0;
            if (::write(ready[1], &b, 1) != 1 || ::read(done[0], &b, 1) != 1) ::_exit(3);
        }
        ::_exit(0);
    }
    char b = 0;
    ASSERT_EQ(::read(ready[0], &b, 1), 1);
    EXPECT_EQ(b, 1) << "the other window writes into the record";
    const std::string before = ReadAll(newer);
    {
        std::string path, why;
        MatchReplay r;
        EXPECT_FALSE(MatchReplay::NewestUnfinished(folder, path, r, why));
        EXPECT_EQ(why, "The unfinished match in " + newer +
                           " is not offered to continue: this match is open in another window");
        // Even when asked to write it anyway, this process cannot take it.
        MatchRecorder second(nullptr);
        ASSERT_TRUE(MatchReplay::Load(newer, r, why)) << why;
        second.Continue(newer, r, 0, MatchSheet{});
        EXPECT_EQ(second.error(), newer + ": held by another copy of the game");
        EXPECT_EQ(second.writing(), "");
        EXPECT_EQ(ReadAll(newer), before) << "its record is left as the other window has it";
        MatchRecorder::KeepLast(folder, older);
        EXPECT_TRUE(fs::exists(newer));
    }
    ASSERT_EQ(::write(done[1], &b, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
    std::string path, why;
    MatchReplay r;
    EXPECT_TRUE(MatchReplay::NewestUnfinished(folder, path, r, why)) << "the other window closed: " << why;
}

// A record renamed, deleted or replaced under its writer: the writer says so at its next
// flush and does not name it as saved.
TEST_F(ContinueMatch, AWriterThatLosesItsFileSaysSo) {
    const uint64_t seed = 4141;
    const Played full = PlayRecorded(2, seed, folder + "/whole.txt");
    ASSERT_FALSE(full.kills.empty());
    const std::string path = folder + "/replay-20260101-000000-" + std::to_string(seed) + ".txt";
    struct Case {
        const char* what;
        std::function<void()> lose;
    };
    const Case cases[] = {{"renamed", [&] { fs::rename(path, folder + "/moved.txt"); }},
                          {"deleted", [&] { fs::remove(path); }},
                          {"replaced", [&] {
                               std::string error;
                               ASSERT_TRUE(eng::UserFolders::Write(path, "another window's\n", error)) << error;
                           }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        ASSERT_TRUE(eng::UserFolders::Write(path, full.kills[0].bytes, error)) << error;
        std::unique_ptr<eng::ReplayInput> rest;
        Continued on(path, [&](int64_t origin) {
            rest = std::make_unique<eng::ReplayInput>(full.record.events, origin);
            return rest.get();
        });
        std::vector<std::string> said;
        on.recorder->onNotRecorded = [&](const std::string& e) { said.push_back(e); };
        c.lose();
        for (int f = 0; f < 3 * MatchRecorder::kFlushFrames; ++f) {
            on.table.Frame();
            on.recorder->AfterFrame();
        }
        ASSERT_EQ(said.size(), 1u) << "said once";
        EXPECT_EQ(said[0], path + ": was moved, deleted or replaced while it was being written; what came after is not in it");
        EXPECT_EQ(on.recorder->Finish(), path);
        EXPECT_EQ(on.recorder->error(), said[0]) << "the window then says the replay stops early";
        fs::remove(folder + "/moved.txt");
    }
}

// The match's record is finished as soon as the last round's score screen has filled itself
// in: a kill between it and the menu leaves a whole match, never one to continue.
TEST_F(ContinueMatch, TheLastScoreScreenFinishesTheRecordAndContinueNeverWritesARoundPastIt) {
    const uint64_t seed = 2626;
    const std::string path = folder + "/replay-20260101-000000-" + std::to_string(seed) + ".txt";
    std::string atScore;
    bool endedThere = false;
    {
        tools::Game table;
        MatchRecorder recorder(&table.input);
        RecordInto(table, recorder, seed, path);
        recorder.onMatchEnd = [&](const MatchReplay&, const std::vector<std::string>&, const std::string&,
                                  const std::string&) { endedThere = true; };
        tools::AutoPlayer player(seed);
        tools::MatchRunner match(table, 2);
        ASSERT_EQ(match.Play(4, [&] { player.BeforeFrame(table); }, [&]() -> std::string {
            recorder.AfterFrame();
            return "";
        }), "");
        recorder.AfterFrame(); // the window's loop, after the score screen's first frame
        EXPECT_EQ(table.SceneName(), "ScoreScene");
        EXPECT_TRUE(endedThere) << "the match's end is said at the score screen";
        atScore = ReadAll(path); // what a kill here leaves
        table.engine.onSceneLoaded = nullptr;
    }
    ASSERT_GE(atScore.size(), 4u);
    EXPECT_EQ(atScore.substr(atScore.size() - 4), "end\n");
    std::string path2, why;
    MatchReplay r;
    EXPECT_FALSE(MatchReplay::NewestUnfinished(folder, path2, r, why)) << "nothing to continue";

    // A record of an earlier build, stopped there without its `end`: Continue finishes it
    // where it stands, and no table (no `round 5`) comes after.
    const std::string noEnd = atScore.substr(0, atScore.rfind("end\n"));
    std::string error;
    ASSERT_TRUE(eng::UserFolders::Write(path, noEnd, error)) << error;
    ASSERT_TRUE(MatchReplay::NewestUnfinished(folder, path2, r, why)) << why;
    EXPECT_EQ(r.ContinueLabel(), "Continue (round 4 of 4, 2 players)");
    {
        Continued c(path, [](int64_t) { return nullptr; });
        EXPECT_TRUE(c.ended) << "the match was over: its record ends at once";
        EXPECT_EQ(c.sheet.size(), 7u) << "with the whole score sheet";
        c.recorder->SceneLoaded("GameLevel-2"); // were a table to load now
    }
    const std::string after = ReadAll(path);
    EXPECT_EQ(after.find(" round 5"), std::string::npos) << after.substr(after.size() - 80);
    EXPECT_EQ(after.substr(after.size() - 4), "end\n");
    ASSERT_TRUE(MatchReplay::Load(path, r, why)) << why;
}

// A record whose round lines are not where its tables loaded (one too many, out of step) is
// refused in one line naming the line.
TEST_F(ContinueMatch, RoundLinesThatDoNotMatchTheTablesAreRefusedNamingTheLine) {
    const uint64_t seed = 2727;
    const Played full = PlayRecorded(2, seed, folder + "/whole.txt");
    // Where each round line is, and a kill in round 3.
    std::vector<std::pair<int, std::string>> rounds; // line number, text
    {
        std::istringstream in(full.text);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            if (line.find(" round ") != std::string::npos) rounds.push_back({n, line});
    }
    ASSERT_EQ(rounds.size(), 4u);
    const Kill* inRound3 = nullptr;
    for (const Kill& k : full.kills) {
        MatchReplay r;
        std::string problem;
        if (!inRound3 && MatchReplay::Parse(k.bytes, r, problem) && r.round() == 3) inRound3 = &k;
    }
    ASSERT_TRUE(inRound3);
    const int64_t round2 = std::stoll(rounds[1].second);
    struct Case {
        const char* what;
        std::string text;
        std::string problem;
    };
    std::string late = full.text;
    late.replace(late.find(rounds[1].second), rounds[1].second.size(), std::to_string(round2 + 1) + " round 2");
    const std::string extra = inRound3->bytes + std::to_string(inRound3->frame) + " round 4\n";
    const int extraLine = static_cast<int>(std::count(inRound3->bytes.begin(), inRound3->bytes.end(), '\n')) + 1;
    const Case cases[] = {
        {"out of step", late,
         "line " + std::to_string(rounds[1].first) + ": '" + std::to_string(round2 + 1) +
             " round 2' does not match the match it records (its table of round 2 loaded at frame " +
             std::to_string(round2) + ")"},
        {"one too many", extra,
         "line " + std::to_string(extraLine) + ": '" + std::to_string(inRound3->frame) +
             " round 4' does not match the match it records (its table is in round 3)"},
        {"as written", full.text, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MatchReplay r;
        std::string problem;
        ASSERT_TRUE(MatchReplay::Parse(c.text, r, problem)) << problem;
        tools::Game table;
        MatchReplayer replayer(table.engine, r);
        replayer.RunToEnd();
        EXPECT_EQ(replayer.Mismatch(), c.problem);
    }
}

// A record of the tools (the human's row on the scene's fixed markers, `row fixed`) continued
// where the window keeps the row tidy: the rest of the match is played with the fixed row, so
// it is the match the record began.
TEST_F(ContinueMatch, ARowFixedRecordIsContinuedWithTheFixedRow) {
    const uint64_t seed = 7;
    const Played full = PlayRecorded(4, seed, folder + "/whole.txt");
    ASSERT_NE(full.text.find("\nrow fixed\n"), std::string::npos);
    ASSERT_FALSE(full.kills.empty());
    const std::string path = folder + "/replay-fixed.txt";
    std::string error;
    ASSERT_TRUE(eng::UserFolders::Write(path, full.kills[0].bytes, error)) << error;
    HandRow::On() = true; // the window's
    {
        std::unique_ptr<eng::ReplayInput> rest;
        Continued c(path, [&](int64_t origin) {
            rest = std::make_unique<eng::ReplayInput>(full.record.events, origin);
            return rest.get();
        });
        EXPECT_FALSE(HandRow::On()) << "the rest of the match keeps the record's row";
        ASSERT_NO_FATAL_FAILURE(FinishAsPlayed(c, full));
    }
    EXPECT_TRUE(HandRow::On()) << "the window's row is back once the match has ended";
    HandRow::On() = false;
}
