// What the player chooses around a match: the table's speed, the bots' level and the
// statistics kept between matches, with their files.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "BotTable.h"
#include "GameInfo.h"
#include "GameSettings.h"
#include "GameSpeed.h"
#include "GameStatistics.h"
#include "HumanTable.h"
#include "ToolsAutoPlayer.h"
#include "ToolsGame.h"
#include "ToolsMatch.h"
#include "MatchReplay.h"
#include "platform/app/UserFolders.h"
#include "platform/screen/Screen.h"
#include "platform/time/Time.h"

namespace {

// Puts a speed in place for one test and the default back after it.
struct AtSpeed {
    // Sets the speed alone and leaves the bots' level as it stands; the destructor puts back the
    // whole of the play settings, level included.
    explicit AtSpeed(Speed s) { GameSettings::play().speed = s; }
    ~AtSpeed() { GameSettings::play() = {}; }
};

// Times are counted in frames, so a wait that follows the table's speed takes fewer of them at a
// faster one, while a wait in normal time keeps its count.
struct Pace {
    int deal = 0;      // frames from the table's load to the last card setting off
    int firstLook = 0; // frames from then until the human's turn opens
    int roundTrip = 0; // frames from the human's hand-over until the turn is open again
    double scaleInLook = 0.0, scaleInPlay = 0.0;
};

// Plays the same stacked deal at speed `s` up to the human's second turn and reports how long each
// stretch took. `at` is declared before `game`, so the speed is in place when the table loads and
// is put back after the table has been destroyed.
Pace Measure(Speed s) {
    AtSpeed at(s);
    Pace p;
    // The human holds 5s and draws a 5; the bot holds 6s and draws 6s, which it discards.
    TestGame game(TestGame::Deck(2, {{5, 5, 5, 5}, {}, {5}}));
    game.StartTable(2);
    GameMaster* gm = game.GM();
    // Runs frames until the condition holds and returns how many it took: 0 when it holds already.
    // A condition that never comes stops at 5000 frames, so the test fails on a wrong number
    // instead of hanging.
    const auto count = [&](const std::function<bool()>& until) {
        int n = 0;
        while (!until() && n < 5000) {
            game.Frame();
            ++n;
        }
        return n;
    };
    // The deal's flag has to be seen up first: the next count waits for it to be down and would
    // stop at 0 if the deal had not begun.
    count([&] { return gm->StartFirstCards; });
    p.deal = count([&] { return !gm->StartFirstCards; });
    // One frame into the look, so that the scale is read while it lasts; the `1 +` below counts
    // this frame as part of the look.
    game.Frame();
    p.scaleInLook = eng::Time::scale();
    p.firstLook = 1 + count([&] { return game.PC()->CanPlay; });
    game.Frame();
    p.scaleInPlay = eng::Time::scale();
    // The human draws and discards the drawn card. The frame after the taps is left out of the
    // count: if `CanPlay` were still set from the turn being handed over, the count would stop at
    // 0.
    game.Tap(game.Find("Deck"));
    game.Tap(game.PC()->PassCard);
    game.Frame();
    p.roundTrip = count([&] { return game.PC()->CanPlay; });
    return p;
}

} // namespace

// The normal run is the yardstick. The deal and the round trip must shrink by the speed's factor,
// while the first look must match the normal run frame for frame, give or take one.
TEST(GameSpeed, BotsAndGlidesGoFasterButTheFirstLookKeepsItsLength) {
    const Pace normal = Measure(Speed::Normal);
    EXPECT_EQ(normal.scaleInPlay, 1.0);
    // 3 s of look at 60 frames a second.
    EXPECT_NEAR(normal.firstLook, 180, 1);
    // Makes sure the later comparison can tell the speeds apart: above 120 frames, a halved round
    // trip is over 60 frames shorter, far more than the tolerance of 2.
    ASSERT_GT(normal.roundTrip, 120) << "a bot's discard and the pauses around it take seconds";
    for (Speed s : {Speed::Fast, Speed::Fastest}) {
        SCOPED_TRACE(speed::Name(s));
        const double f = speed::Factor(s);
        const Pace p = Measure(s);
        EXPECT_EQ(p.scaleInLook, 1.0) << "the human's first look runs in normal time";
        EXPECT_EQ(p.scaleInPlay, f);
        EXPECT_NEAR(p.firstLook, normal.firstLook, 1) << "the first look keeps its full length";
        EXPECT_NEAR(p.deal, normal.deal / f, 8) << "each of the 8 dealt cards lands on a whole frame";
        EXPECT_NEAR(p.roundTrip, normal.roundTrip / f, 2) << "the bot's move and the waits go faster";
    }
    // The scale belongs to the process, not to a table, and the last table measured ran at
    // Fastest. Left as it was, it would speed up the tests that follow.
    EXPECT_EQ(eng::Time::scale(), 1.0) << "leaving the table puts normal time back";
}

TEST(GameSpeed, ThePausePanelGivesBackTheTablesSpeed) {
    // At Normal this test could not fail: a Resume that simply set the scale to 1.0 would look
    // right. Fastest, with its 2.0, shows the difference.
    AtSpeed at(Speed::Fastest);
    HumanTable t(2, HumanTable::Stack{{5, 5, 5, 5}, {}, {5}});
    t.RunFor(0.1);
    EXPECT_EQ(eng::Time::scale(), 2.0);
    t.input.Back();
    t.Step();
    EXPECT_EQ(eng::Time::scale(), 0.0) << "paused";
    t.PressButton("Resume");
    EXPECT_EQ(eng::Time::scale(), 2.0) << "resumed at the table's speed, not at normal time";
}

// A folder of the player's own for one test: the settings and statistics files live there.
class PlayerFiles : public ::testing::Test {
protected:
    // The process id in the name keeps two test runs at the same time out of each other's folder,
    // and the removal clears what an earlier process with the same id left. The folder is not made
    // here: `Write` makes it, and a test that saves without calling `Write` first relies on the
    // game to make it.
    void SetUp() override {
        folder = (std::filesystem::temp_directory_path() / ("scrow-choices-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(folder);
        settings = folder + "/settings.txt";
        statistics = folder + "/statistics.txt";
        GameSettings::UseFile(settings);
        GameStatistics::UseFile(statistics);
    }
    // Settings and figures are static and outlive the test. `SetUp` does not clear them, so the
    // next test counts on finding them at their defaults from here.
    void TearDown() override {
        std::filesystem::remove_all(folder);
        GameSettings::UseFile("");
        GameStatistics::UseFile("");
        GameSettings::sound() = {};
        GameSettings::play() = {};
        GameStatistics::figures() = {};
    }
    // The error is dropped: a caller sees just the text, and a failed read is not a test failure
    // by itself.
    static std::string Read(const std::string& path) {
        std::string text, error;
        eng::UserFolders::Read(path, text, error);
        return text;
    }
    // Makes the parent folder first, since `SetUp` leaves it unmade and a test may have removed
    // it. A failed ASSERT here ends this helper and marks the test failed, but the calling test
    // runs on.
    static void Write(const std::string& path, const std::string& text) {
        std::string error;
        ASSERT_TRUE(eng::UserFolders::Make(std::filesystem::path(path).parent_path().string(), error));
        ASSERT_TRUE(eng::UserFolders::Write(path, text, error));
    }
    std::string folder, settings, statistics;
};

TEST_F(PlayerFiles, TheMenusChoicesAreKeptAndTheDefaultsWriteNothingNew) {
    {
        tools::Game game;
        game.Frame();
        ASSERT_TRUE(game.PressButton("Game"));
        game.Frame();
        ASSERT_TRUE(game.PressButton("Fastest"));
        game.Frame();
        ASSERT_TRUE(game.PressButton("Close"));
        game.Frame();
        ASSERT_TRUE(game.PressButton("Play offline"));
        game.Frame();
        ASSERT_TRUE(game.PressButton("Hard"));
        game.Frame();
        // Compares one colour component with that of a level not chosen, so the test does not
        // depend on the exact shades.
        EXPECT_NE(game.FindButton("Hard")->color.x, game.FindButton("Easy")->color.x) << "the chosen level is lit";
    }
    EXPECT_EQ(Read(settings), "sound on\nvolume 80\nspeed fastest\nbots hard\n");
    // Without this the values would still be in memory and `Load` could pass without reading
    // anything.
    GameSettings::play() = {}; // the next launch
    ASSERT_TRUE(GameSettings::Load());
    EXPECT_EQ(GameSettings::play().speed, Speed::Fastest);
    EXPECT_EQ(GameSettings::play().bots, BotLevel::Hard);
    GameSettings::play() = {};
    ASSERT_TRUE(GameSettings::Save());
    EXPECT_EQ(Read(settings), "sound on\nvolume 80\n") << "at the defaults the file is what it always was";
    // A broken line is reported; its setting goes back to normal, the good lines count.
    struct Broken {
        const char* text;
        Speed speed;
        BotLevel bots;
    };
    // An unknown name, a key without a value and a second line for the same key all make `Load`
    // return false. For the repeated key the first value stands, so the third case gives Fast.
    // Nothing is reset between the cases: the third leaves the speed at Fast and the last, which
    // has no speed line, expects Normal, so `Load` must also put back what the file does not
    // mention.
    const Broken broken[] = {{"speed warp\nbots hard\n", Speed::Normal, BotLevel::Hard},
                             {"bots expert\nspeed fast\n", Speed::Fast, BotLevel::Normal},
                             {"speed fast\nspeed fastest\n", Speed::Fast, BotLevel::Normal},
                             {"bots\n", Speed::Normal, BotLevel::Normal}};
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.text);
        Write(settings, b.text);
        EXPECT_FALSE(GameSettings::Load());
        EXPECT_EQ(GameSettings::play().speed, b.speed);
        EXPECT_EQ(GameSettings::play().bots, b.bots);
    }
}

TEST_F(PlayerFiles, StatisticsCountMatchesStreaksAndTotals) {
    // {players, level, total, won}
    struct M {
        int players;
        BotLevel level;
        int total;
        bool won;
    };
    // By hand: the totals add up to 30 + 12 + 50 + 20 + 8 = 120 with 8 the lowest, and the streak
    // runs 1, 2, 0, 1, 2. The loss in the middle keeps the best streak at 2 instead of 4.
    const M matches[] = {{2, BotLevel::Normal, 30, true}, {2, BotLevel::Normal, 12, true}, {4, BotLevel::Hard, 50, false},
                         {4, BotLevel::Hard, 20, true},  {2, BotLevel::Easy, 8, true}};
    for (const M& m : matches) GameStatistics::RecordMatch(m.players, m.level, m.total, m.won);
    // Recorded after the last match, so these are figures that the explicit `Save` further down
    // has to bring into the file.
    GameStatistics::RecordBasra(true);
    GameStatistics::RecordBasra(false);
    GameStatistics::RecordBasra(true);
    GameStatistics::RecordScrowCall(true);
    GameStatistics::RecordScrowCall(false);
    // A copy, not a reference: it has to survive the clearing of the figures below to be compared
    // with what `Load` brings back.
    const GameStatistics::Figures f = GameStatistics::figures();
    EXPECT_EQ(f.played(), 5);
    EXPECT_EQ(f.won(), 4);
    EXPECT_EQ(f.at(2, BotLevel::Normal).played, 2);
    EXPECT_EQ(f.at(4, BotLevel::Hard).won, 1);
    EXPECT_EQ(f.at(4, BotLevel::Easy).played, 0);
    EXPECT_EQ(f.bestTotal, 8) << "the lowest total is the best";
    EXPECT_EQ(f.totalSum, 120);
    EXPECT_EQ(f.streak, 2) << "the loss broke the streak of two";
    EXPECT_EQ(f.bestStreak, 2);
    EXPECT_EQ(f.basrasRight, 2);
    EXPECT_EQ(f.basrasWrong, 1);
    EXPECT_EQ(f.scrowCallsWon, 1);
    EXPECT_EQ(f.scrowCalls, 2);
    // Saved after each match; read back whole at the next launch.
    ASSERT_TRUE(GameStatistics::Save());
    GameStatistics::figures() = {};
    ASSERT_TRUE(GameStatistics::Load());
    EXPECT_TRUE(GameStatistics::figures() == f) << Read(statistics);
    // A replay's match was counted when it was played.
    GameStatistics::SetCounting(false);
    // Chosen to show if it were counted: a total of 1 would become the best and the win would make
    // the streak 3. Counting is switched on again at once because the switch is static and
    // `TearDown` does not touch it.
    GameStatistics::RecordMatch(2, BotLevel::Normal, 1, true);
    GameStatistics::SetCounting(true);
    EXPECT_TRUE(GameStatistics::figures() == f);
}

TEST_F(PlayerFiles, ABrokenStatisticsFileIsSetAsideWithOneLine) {
    // In order: a player count with no table of its own, more wins than matches, a negative
    // number, a number too many, a word for a number, a repeated key, an unknown key, control
    // bytes, and a number too large for 64 bits. Unlike the settings, where the good lines count,
    // one bad line here refuses the whole file: the repeated streak leaves 0, not 1.
    const std::string broken[] = {"matches 3 normal 1 1\n", "matches 2 normal 1 2\n", "streak -1\n", "streak 1 2\n",
                                  "best-total many\n", "streak 1\nstreak 2\n", "wins 4\n", "\x01\x02",
                                  "matches 2 normal 99999999999999999999 0\n"};
    int n = 0;
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        Write(statistics, text);
        // A value in memory that `Load` must clear; starting from 0, the check below would pass
        // even if `Load` left the figures alone.
        GameStatistics::figures().streak = 7;
        // Taken just before `Load`, so that the lines read back are those of this one call.
        const uint64_t from = eng::Log::Written();
        EXPECT_FALSE(GameStatistics::Load());
        const auto lines = eng::Log::LinesSince(from);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(lines[0].error);
        EXPECT_NE(lines[0].text.find(statistics), std::string::npos) << lines[0].text;
        // The line names both the file and its set-aside copy, hence twice the path's length; the
        // 210 characters on top bound the rest of the message.
        EXPECT_LT(lines[0].text.size(), 2 * statistics.size() + 210) << lines[0].text;
        EXPECT_EQ(GameStatistics::figures().streak, 0) << "counting starts from nothing";
        // Each broken file under a name of its own: the earlier copies stay as they were.
        std::string aside = statistics + ".broken";
        // The first copy is plain `.broken`; the second gets `-2`, the third `-3`, and so on to
        // `-9` for the last text.
        if (++n > 1) aside.append(1, '-').append(std::to_string(n));
        EXPECT_EQ(Read(aside), text) << "the broken file is kept, not overwritten";
        EXPECT_NE(lines[0].text.find(aside), std::string::npos) << lines[0].text;
        EXPECT_FALSE(std::filesystem::exists(statistics));
    }
    EXPECT_EQ(Read(statistics + ".broken"), broken[0]);
}

// Two copies of the game share the folder: each read the file at launch, then both finish
// matches at the same moment. Each copy's matches count.
TEST_F(PlayerFiles, TwoCopiesFinishingAtOnceCountEachOthersMatches) {
    Write(statistics, "matches 4 hard 5 1\nbasras 2 0\n");
    ASSERT_TRUE(GameStatistics::Load());
    // Two processes seldom collide in the same way twice, so the race is run several times; the
    // totals below then have to be exact over all of them.
    constexpr int kTimes = 8;
    for (int time = 0; time < kTimes; ++time) {
        // `ready` carries a byte from each child to the test, `go` a byte from the test to each
        // child. Together they hold both children between their `Load` and their first record.
        int ready[2], go[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        // The parent gets the child's id, or -1, which the assertions below catch. The child
        // leaves by `_exit`, so it runs neither the rest of the test nor the fixture's clean-up,
        // which would delete the shared folder. It never calls `Save`: its figures reach the file
        // through `RecordMatch`, and the basra is recorded before the match so that it goes along.
        auto copy = [&](int matches, bool basra) {
            const pid_t pid = ::fork();
            if (pid != 0) return pid;
            // The fork copied the parent's figures, so they are read afresh. Both children do this
            // before either records, so each holds figures that lack the other's match.
            GameStatistics::Load(); // the launch
            char c = 1;
            if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(3);
            if (basra) GameStatistics::RecordBasra(true);
            // The first match has total 10 and is won, a second has total 11 and is lost. The two
            // children together add 3 matches, 2 wins and a sum of 31 each time.
            for (int m = 0; m < matches; ++m) GameStatistics::RecordMatch(2, BotLevel::Normal, 10 + m, m == 0);
            ::_exit(0);
        };
        const pid_t one = copy(1, true), two = copy(2, false);
        ASSERT_GT(one, 0);
        ASSERT_GT(two, 0);
        char c = 0;
        // One byte from each child: after the second read both have loaded the file.
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        // Each child reads a single byte, so two bytes in one write release both as close together
        // as possible.
        const char both[2] = {1, 1};
        ASSERT_EQ(::write(go[1], both, 2), 2);
        for (pid_t pid : {one, two}) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
    }
    // A third copy, launched before them all and with a basra of its own not saved yet, shows
    // their matches when its panel opens.
    GameStatistics::RecordBasra(false);
    GameStatistics::Refresh();
    const GameStatistics::Figures& f = GameStatistics::figures();
    EXPECT_EQ(f.basrasWrong, 1) << "its own, not saved yet, with the file's";
    EXPECT_EQ(f.at(2, BotLevel::Normal).played, 3 * kTimes) << Read(statistics);
    EXPECT_EQ(f.at(2, BotLevel::Normal).won, 2 * kTimes);
    EXPECT_EQ(f.at(4, BotLevel::Hard).played, 5) << "what was there before stays";
    EXPECT_EQ(f.basrasRight, 2 + kTimes);
    // The file written at the start has no total in it, so the sum is the new matches' alone: 31 *
    // 8 = 248.
    EXPECT_EQ(f.totalSum, (10 + 10 + 11) * kTimes);
    EXPECT_EQ(f.bestTotal, 10);
}

TEST_F(PlayerFiles, ALinkedOrReadOnlyStatisticsFileIsLeftAsItIs) {
    const std::string mine = "matches 2 easy 3 2\nbest-total 9\n";
    const std::string elsewhere = folder + "/kept-elsewhere.txt";
    struct Case {
        // Serves as the trace's name and as the words that the log line must contain.
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {{"is a link",
                           [&] {
                               Write(elsewhere, mine);
                               std::filesystem::create_symlink(elsewhere, statistics);
                           }},
                          {"is read-only", [&] {
                               Write(statistics, mine);
                               std::filesystem::permissions(statistics, std::filesystem::perms::owner_read);
                           }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also removes the link of the case before; with it still there, the next `Write` to the
        // statistics path could go through to the linked file.
        std::filesystem::remove_all(folder);
        c.make();
        const uint64_t from = eng::Log::Written();
        EXPECT_TRUE(GameStatistics::Load());
        EXPECT_EQ(GameStatistics::figures().at(2, BotLevel::Easy).played, 3) << "its figures are read";
        // Recording a match normally saves. Here it must neither write nor log again, which the
        // single line counted below confirms for `Load` and this call together.
        GameStatistics::RecordMatch(2, BotLevel::Easy, 4, true);
        EXPECT_EQ(GameStatistics::figures().at(2, BotLevel::Easy).played, 4) << "and counted on in memory";
        const auto lines = eng::Log::LinesSince(from);
        ASSERT_EQ(lines.size(), 1u) << "one line, at the start";
        EXPECT_NE(lines[0].text.find(c.what), std::string::npos) << lines[0].text;
        // Saving by renaming a new file over the old one would turn the link into a plain file. It
        // would also get past the read-only mark, since a rename asks for rights on the folder and
        // not on the file.
        EXPECT_EQ(std::filesystem::is_symlink(statistics), std::string(c.what) == "is a link");
        EXPECT_EQ(Read(statistics), mine) << "never replaced";
    }
}

TEST_F(PlayerFiles, TemporaryFilesOfAKilledCopyGoAtTheStart) {
    Write(statistics, "streak 1\n");
    // A process that has ended: a child that is waited for.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    // The name holds the writer's process id and a number, as
    // `.statistics.txt.<pid>-<number>.new`. The child has been waited for, so its id no longer
    // belongs to a process.
    const std::string stale = folder + "/.statistics.txt." + std::to_string(gone) + "-3.new";
    // The parent of the test is a process other than this one that can be expected to be running
    // still.
    const std::string running = folder + "/.statistics.txt." + std::to_string(::getppid()) + "-0.new";
    const std::string notOurs = folder + "/.statistics.txt.notes.new";
    for (const std::string& f : {stale, running, notOurs}) Write(f, "half a file");
    ASSERT_TRUE(GameStatistics::Load());
    EXPECT_FALSE(std::filesystem::exists(stale)) << "its writer is gone";
    EXPECT_TRUE(std::filesystem::exists(running)) << "a running process may be writing it";
    EXPECT_TRUE(std::filesystem::exists(notOurs)) << "not a name the game gives";
    EXPECT_EQ(GameStatistics::figures().streak, 1);
}

TEST_F(PlayerFiles, ThreeMatchesShowOnTheStatisticsPanelAndResetAsksFirst) {
    GameStatistics::RecordMatch(2, BotLevel::Normal, 14, true);
    GameStatistics::RecordMatch(2, BotLevel::Normal, 40, false);
    GameStatistics::RecordMatch(4, BotLevel::Hard, 21, true);
    tools::Game game;
    game.Frame();
    ASSERT_TRUE(game.PressButton("Statistics"));
    game.Frame();
    // Looks the label up anew at each call, so the same helper reads the lines before and after
    // the reset. The panel has to be open, as the result of `Find` is used unchecked.
    auto line = [&](int i) { return game.Find("StatisticsLine" + std::to_string(i))->GetComponent<eng::Label>()->text; };
    EXPECT_EQ(line(0), "Matches played 3, won 2 (67%)");
    // (Each level's figures held together by no-break spaces, so a wrap comes between levels.)
    const std::string nb = "\u00a0";
    EXPECT_EQ(line(1), "2 players:   Easy" + nb + "0" + nb + "of" + nb + "0   Normal" + nb + "1" + nb + "of" + nb + "2   Hard" + nb + "0" + nb + "of" + nb + "0");
    EXPECT_EQ(line(2), "4 players:   Easy" + nb + "0" + nb + "of" + nb + "0   Normal" + nb + "0" + nb + "of" + nb + "0   Hard" + nb + "1" + nb + "of" + nb + "1");
    // (14 + 40 + 21) / 3 = 25.0; the average is over all matches, won or lost.
    EXPECT_EQ(line(3), "Best match total 14, average 25.0");
    EXPECT_EQ(line(4), "Win streak 1, best 1");
    ASSERT_TRUE(game.PressButton("Reset statistics"));
    game.Frame();
    ASSERT_TRUE(game.PressButton("Keep"));
    game.Frame();
    EXPECT_EQ(GameStatistics::figures().played(), 3) << "keeping them changes nothing";
    ASSERT_TRUE(game.PressButton("Reset statistics"));
    game.Frame();
    ASSERT_TRUE(game.PressButton("Reset"));
    game.Frame();
    EXPECT_EQ(GameStatistics::figures().played(), 0);
    // With no matches there is nothing to divide by, so a dash stands in place of the percentage.
    EXPECT_EQ(line(0), "Matches played 0, won 0 (-)");
    EXPECT_EQ(Read(statistics).find("matches"), std::string::npos) << "the reset is saved";
}

TEST(MatchStatisticsOfAPlayedMatch, TheScoreScreenCountsTheFourthRoundOnce) {
    GameStatistics::figures() = {};
    GameSettings::play().bots = BotLevel::Easy;
    eng::Random::Seed(7);
    tools::Game table;
    tools::AutoPlayer player(7);
    tools::MatchRunner match(table, 2);
    ASSERT_EQ(match.Play(4, [&] { player.BeforeFrame(table); }), "");
    int mine = 0, theirs = 0;
    // Seat 0 is the human. The expected result is added up from the rounds' own scores, so it does
    // not depend on how the score screen reckons.
    for (const auto& r : match.results) {
        mine += r.scores[0];
        theirs += r.scores[1];
    }
    const GameStatistics::Figures& f = GameStatistics::figures();
    // Four rounds mean four score screens, but one match: the first three must count nothing.
    EXPECT_EQ(f.played(), 1);
    EXPECT_EQ(f.at(2, BotLevel::Easy).played, 1);
    // `<=` because a shared lowest total counts as a win.
    EXPECT_EQ(f.at(2, BotLevel::Easy).won, mine <= theirs ? 1 : 0);
    EXPECT_EQ(f.totalSum, mine);
    GameSettings::play() = {};
    GameStatistics::figures() = {};
}

// The score screen after the fourth round counts the match as won when the human's total is
// the lowest, shared or not.
TEST(MatchStatisticsOfAPlayedMatch, ATieForTheLowestTotalIsAWin) {
    struct Case {
        const char* name;
        std::vector<int> totals; // by seat, all scored in the first round
        int won;
    };
    const Case cases[] = {
        {"Lowest", {4, 5}, 1},
        {"TiedForLowest", {5, 5}, 1},
        {"Beaten", {6, 5}, 0},
        {"ThreeTiedForLowest", {5, 5, 5, 9}, 1},
        {"TiedButAnotherLower", {5, 5, 4, 9}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameStatistics::figures() = {};
        const int players = static_cast<int>(c.totals.size());
        TestGame t;
        t.StartTable(players);
        GameInfo* info = t.Info();
        ASSERT_NE(info, nullptr);
        // Rounds count from 0, so this is the fourth, the one whose score screen counts the match.
        info->Round = 3;
        // All four rounds get a score for each seat, kept as text: the case's totals in the first
        // and 0 in the others, so the sums are the totals themselves.
        for (int r = 0; r < 4; ++r) {
            std::vector<std::string>& list = *info->RoundList(r);
            list.clear();
            for (const int total : c.totals) list.push_back(std::to_string(r == 0 ? total : 0));
        }
        // Goes straight to the score screen without playing; the table was started above just to
        // have a `GameInfo` with the right number of players.
        t.engine.LoadScene("ScoreScene");
        t.Frame();
        t.Frame();
        const GameStatistics::Table& counted = GameStatistics::figures().at(players, BotLevel::Normal);
        EXPECT_EQ(counted.played, 1);
        EXPECT_EQ(counted.won, c.won);
    }
    GameStatistics::figures() = {};
}

TEST(ReplayOfAChosenMatch, TheLevelAndSpeedGoInTheRecordOnlyWhenNotNormal) {
    const std::string head = std::string("scrow replay 1\nversion ") + MatchReplay::BuildVersion() +
                             "\nseed 7\nplayers 2\nscreen 1280 720\nadverts 3\n";
    MatchReplay r;
    std::string problem;
    ASSERT_TRUE(MatchReplay::Parse(head + "bots hard\nspeed fast\n12 tap 640 360\n", r, problem)) << problem;
    EXPECT_EQ(r.play.bots, BotLevel::Hard);
    EXPECT_EQ(r.play.speed, Speed::Fast);
    // `rfind` from position 0 tests that the text starts this way; whatever follows the event is
    // left open.
    EXPECT_EQ(r.ToText().rfind(head + "bots hard\nspeed fast\n12 tap 640 360\n", 0), 0u) << r.ToText();
    r.play = {};
    EXPECT_EQ(r.ToText().rfind(head + "12 tap 640 360\n", 0), 0u) << "a normal match's record is as it always was";
    // A repeated key, an unknown speed, and a header line that comes after the first input.
    for (const char* bad : {"bots hard\nbots easy\n", "speed warp\n", "12 tap 640 360\nbots hard\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(MatchReplay::Parse(head + bad, r, problem));
    }
}

TEST(TableStatisticsOfARound, TheHumansBasrasAndScrowCallCount) {
    GameStatistics::figures() = {};
    // The human 5 9 1 13, the bot 1 2 3 3; the draws 2, 5, 6, then 6s (as tests/scenarios/basra.scn).
    HumanTable t(2, {5, 9, 1, 13, 1, 2, 3, 3, 2, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, {});
    t.TapDeck();
    t.TapPass();
    ASSERT_TRUE(t.RunToHumanTurn());
    t.TapOwn(0); // the 5, the pile's top
    t.Answer(true);
    ASSERT_TRUE(t.RunToHumanTurn());
    // The 5 has left the hand, so the 9 has moved up to be the first card.
    t.TapOwn(0); // the 9 is no 6
    t.Answer(true);
    ASSERT_TRUE(t.RunToHumanTurn());
    EXPECT_EQ(GameStatistics::figures().basrasRight, 1);
    EXPECT_EQ(GameStatistics::figures().basrasWrong, 1);
    t.TapPanel();
    t.TapScrowButton();
    // Ends with the round decided or with the table already left, whichever is seen first; the
    // second that follows gives the result time to be counted.
    ASSERT_TRUE(t.RunTill([&] { return !t.InTable() || t.GM()->haveWiner; }, 20.0));
    t.RunFor(1.0);
    EXPECT_EQ(GameStatistics::figures().scrowCalls, 1);
    // A lost call still counts as a call. The bot's hand is 1 + 2 + 3 + 3 = 9.
    EXPECT_EQ(GameStatistics::figures().scrowCallsWon, 0) << "the bot's 9 beat the human's hand";
    GameStatistics::figures() = {};
}

// "Scrow calls won" are the human's: a bot's call that wins its round counts nothing.
TEST(TableStatisticsOfARound, ABotsScrowCallIsNotCounted) {
    GameStatistics::figures() = {};
    BotTable t(2, {{5, 5, 5, 5}, {{1, 2, 1, 3}}, {6, 6}});
    // The hand is 1 + 2 + 1 + 3, and knowing all four cards lets the bot reckon with the whole of
    // it.
    t.Bot(0)->CardsKnowing = 4; // a known 7: it calls at its turn
    t.HumanDiscards();
    // Waits for both the call and the human's turn after it, since the human still has a discard
    // to make before the round is decided.
    ASSERT_TRUE(t.RunUntil([&] { return t.Bot(0)->winner && t.PC()->CanPlay; }, 10.0)) << "the bot did not call";
    t.HumanDiscards();
    ASSERT_TRUE(t.RunUntil([&] { return !t.InTable() || t.GM()->haveWiner; }, 20.0));
    t.Run(1.0);
    EXPECT_EQ(GameStatistics::figures().scrowCalls, 0);
    EXPECT_EQ(GameStatistics::figures().scrowCallsWon, 0);
    GameStatistics::figures() = {};
}

// The menu's Quit asks first, as the back key does: "Stay" keeps the game.
TEST(MenuQuit, AsksBeforeLeavingAsTheBackKeyDoes) {
    if (!eng::Application::canQuit()) GTEST_SKIP() << "this build has no Quit";
    tools::Game menu;
    menu.Frame();
    ASSERT_TRUE(menu.PressButton("Quit"));
    menu.Frame();
    menu.Frame();
    // Checked after the press and again after "Stay", so neither opening the question nor
    // declining it may count as a request to quit.
    EXPECT_FALSE(eng::Application::quitRequested());
    EXPECT_NE(menu.Find("QuitPanel"), nullptr) << "the question is up";
    ASSERT_TRUE(menu.PressButton("Stay"));
    menu.Frame();
    menu.Frame();
    EXPECT_FALSE(eng::Application::quitRequested());
    EXPECT_EQ(menu.Find("QuitPanel"), nullptr);
    // The quit request is kept for the whole process; clearing it keeps it from reaching the tests
    // that follow.
    eng::Application::ResetQuit();
}
