// The headless tools: the scenario reader's complaints, the monkey's invariants catching a
// broken table, and the auto-player's matches (recorded scores follow the rules; a seed
// replays the same match).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "BotController.h"
#include "GameMaster.h"
#include "MatchRules.h"
#include "PlayerControl.h"
#include "DeckSetup.h"
#include "ToolsAutoPlayer.h"
#include "ToolsMatch.h"
#include "ToolsMonkey.h"
#include "HandRow.h"
#include "ToolsScenario.h"
#include "ToolsGame.h"
#include "ToolsText.h"
#include "platform/app/MainThread.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/time/Time.h"

namespace {

struct BadLine {
    std::string text;
    std::string error;
};

std::string Repeat(const std::string& s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

TEST(ToolsScenario, AMalformedLineIsNamedWithItsNumberAndNothingRuns) {
    const std::string longWord(200, 'z');
    const BadLine cases[] = {
        {"players 3", "line 2: 'players' needs 2 or 4"},
        {"deck 5 0 1", "line 2: '0' is not a card ID (1 to 13)"},
        {"deck 5 +9 1", "line 2: '+9' is not a card ID (1 to 13)"},
        {"deck", "line 2: 'deck' needs the card IDs, like: deck 5 9 1 13"},
        {"deck" + Repeat(" 6", 301), "line 2: 'deck' lists 301 cards; a deck holds at most 300"},
        {"random dice", "line 2: 'random dice' is unknown; use zero, seed S or script K K ..."},
        {"random seed -1", "line 2: 'random seed' needs one whole number 0 or more"},
        {"random seed 18446744073709551616", "line 2: 'random seed' needs one whole number 0 or more"},
        {"random script" + Repeat(" 1", 1001), "line 2: 'random script' lists 1001 numbers; it takes at most 1000"},
        {"step soon", "line 2: 'step' needs a number of seconds (0 to 100000)"},
        {"step 0x10", "line 2: 'step' needs a number of seconds (0 to 100000)"},
        {"step 1e3", "line 2: 'step' needs a number of seconds (0 to 100000)"},
        {"step 100001", "line 2: 'step' needs a number of seconds (0 to 100000)"},
        {"until scene Lobby", "line 2: there is no scene 'Lobby'; the scenes are Menu, GameLevel, GameLevel-2, ScoreScene"},
        {"tap hand", "line 2: 'tap hand' needs one entry index"},
        {"tap bot 0 x", "line 2: the entry must be an index 0 or more, not 'x'"},
        {"tap table", "line 2: cannot tap 'table'; use deck, pile, pass, background, panel, scrow, nothing, hand I, bot B I"},
        {"answer maybe", "line 2: 'answer' needs yes or no"},
        {"dump now", "line 2: 'dump' takes nothing after it"},
        {"jump", "line 2: unknown command 'jump'"},
        // What an error line quotes is cut short, and what cannot be printed shows as '?'.
        {longWord, "line 2: unknown command '" + std::string(80, 'z') + "...'"},
        {"tap " + longWord, "line 2: cannot tap '" + std::string(80, 'z') + "...'; use deck, pile, pass, background, "
                                                                           "panel, scrow, nothing, hand I, bot B I"},
        {std::string("du\x01mp"), "line 2: unknown command 'du?mp'"},
        // A line or a file past its bound: a million-card deck, a 10 MB label, a file past 1 MB.
        {"deck" + Repeat(" 5", 1000000), "line 2: the line is longer than 4096 bytes, the most a line may hold"},
        {"button " + std::string(10 << 20, 'x'), "line 2: the line is longer than 4096 bytes, the most a line may hold"},
        {Repeat("dump\n", 210000), "line 209714: the file goes on past 1048576 bytes, the most a scenario may hold"},
        // An editor's byte-order mark is skipped on the first line only.
        {"\xEF\xBB\xBF" "dump", "line 2: unknown command '\xEF\xBB\xBF" "dump'"},
    };
    for (const BadLine& c : cases) {
        const std::string shown = tools::Clip(c.text);
        std::vector<tools::ScenarioCommand> cmds;
        std::string error;
        EXPECT_FALSE(tools::ParseScenario("# a comment\n" + c.text + "\ndump\n", cmds, error)) << shown;
        EXPECT_EQ(error, c.error) << shown;
    }
    // The deck and the random source are settled before the match starts.
    std::vector<tools::ScenarioCommand> cmds;
    std::string error;
    EXPECT_FALSE(tools::ParseScenario("players 2\n\nrandom zero\n", cmds, error));
    EXPECT_EQ(error, "line 3: 'random' must come before 'players'");
    // Comments, blank lines, spacing, a byte-order mark and line ends of either kind are no commands.
    cmds.clear();
    ASSERT_TRUE(tools::ParseScenario("\xEF\xBB\xBF  # only words\r\n\n  deck 1  2 3 # stacked\r\nbutton Play offline\n",
                                     cmds, error))
        << error;
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].line, 3);
    EXPECT_EQ(cmds[0].words, (std::vector<std::string>{"deck", "1", "2", "3"}));
    EXPECT_EQ(cmds[1].words.size(), 3u);
}

// What is given as the scenario file is not always a file.
TEST(ToolsScenario, AFolderAPipeOrADeviceIsRefusedInOneLine) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("scrow-scenarios-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string shown = tools::Clip(folder.string());
    const std::string pipe = (folder / "pipe.scn").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string error;  // the reason for not running
        std::string output; // or the one line the run printed
    };
    const Case cases[] = {
        {folder.string(),
         "the scenario '" + shown + "' is a folder, not a file; give a scenario file (like tests/scenarios/basra.scn)", ""},
        {"/no/such/file.scn", "cannot read the scenario '/no/such/file.scn' (No such file or directory)", ""},
        // Refused before they are opened: a pipe would hold the run for ever.
        {"/dev/zero", "the scenario '/dev/zero' is a device, not a file; give a scenario file (like tests/scenarios/basra.scn)",
         ""},
        {pipe, "the scenario '" + tools::Clip(pipe) + "' is a pipe, not a file; give a scenario file (like " +
                   "tests/scenarios/basra.scn)", ""},
        {"", "no scenario file named; give one (like tests/scenarios/basra.scn)", ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> out;
        std::string error;
        EXPECT_EQ(tools::RunScenarioFile(c.path, 1, [&out](const std::string& s) { out.push_back(s); }, error), 2)
            << c.path;
        EXPECT_EQ(error, c.error) << c.path;
        EXPECT_EQ(out, c.output.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.output}) << c.path;
    }
    fs::remove_all(folder);
}

TEST(ToolsScenario, ACommandThatCannotBeCarriedOutStopsTheRunWithExitTwo) {
    std::vector<std::string> out;
    auto emit = [&out](const std::string& s) { out.push_back(s); };
    // A deck too small for the deal is refused before the table is built.
    EXPECT_EQ(tools::RunScenario("deck 1 2 3 4 5 6 7 8\nplayers 2\n", 1, emit), 2);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "! line 2: the deck holds 8 cards; a 2-player deal needs at least 9");
    out.clear();
    EXPECT_EQ(tools::RunScenario("next\n", 1, emit), 2);
    EXPECT_EQ(out.back(), "! line 1: 'next' needs the score screen, but the scene is Menu");
    out.clear();
    EXPECT_EQ(tools::RunScenario("random zero\nplayers 2\nuntil human\ntap hand 004\n", 1, emit), 2);
    EXPECT_EQ(out.back(), "! line 4: the human has no entry 4 (4 entries)");
    // A label no control has is quoted cut short.
    out.clear();
    EXPECT_EQ(tools::RunScenario("button " + std::string(1000, 'y') + "\n", 1, emit), 2);
    EXPECT_EQ(out.back(), "! line 1: no control labelled \"" + std::string(80, 'y') + "...\" is shown");
    // A run stops once it has played its game time, whichever command was playing.
    for (const char* text : {"step 30\nstep 31\ndump\n", "random zero\nplayers 2\nuntil scene ScoreScene\n"}) {
        out.clear();
        EXPECT_EQ(tools::RunScenario(text, 1, emit, 60), 2) << text;
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back().substr(out.back().find(':')), ": the scenario has run 60 s of game time, the most one may run")
            << text;
    }
    DeckSetup::Deck().clear();
    eng::Random::Seed(1);
}

// The lookup waits for its answer, however full the kept log is.
TEST(ToolsScenario, LookupAnswersWhenTheKeptLogIsFull) {
    eng::Log::Clear();
    eng::Log::SetKeep(5);
    for (int i = 0; i < 10; ++i) eng::Log::Info("an earlier line");
    std::vector<std::string> out;
    EXPECT_EQ(tools::RunScenario("lookup\nlookup\nlookup\n", 1, [&out](const std::string& s) { out.push_back(s); }), 0)
        << ::testing::PrintToString(out);
    EXPECT_EQ(eng::Log::Lines().back().text, "Retrieved data from the first document: Scrow room 1");
    eng::Log::SetKeep(0);
    eng::Log::Clear();
}

// --jobs: the rounds shared out, a seed for each job (the first keeps the given one), and
// the counts of the jobs added up.
TEST(ToolsMonkey, JobsShareOutTheRoundsWithASeedEachAndAddUpTheirCounts) {
    struct Case {
        int rounds, jobs;
        std::vector<int> shares;
    };
    const Case cases[] = {{10, 3, {4, 3, 3}}, {4, 4, {1, 1, 1, 1}}, {2, 8, {1, 1}}, {5, 1, {5}}};
    for (const Case& c : cases) {
        tools::MonkeyOptions o;
        o.seed = 7;
        o.rounds = c.rounds;
        o.players = 2;
        const auto parts = tools::SplitMonkey(o, c.jobs);
        std::vector<int> shares;
        std::vector<uint64_t> seeds;
        for (const auto& p : parts) {
            shares.push_back(p.rounds);
            EXPECT_EQ(std::count(seeds.begin(), seeds.end(), p.seed), 0) << "a seed twice";
            seeds.push_back(p.seed);
            EXPECT_EQ(p.players, 2);
        }
        EXPECT_EQ(shares, c.shares) << c.rounds << " rounds over " << c.jobs << " jobs";
        EXPECT_EQ(seeds[0], 7u);
    }
    tools::MonkeyOptions o;
    o.seed = 3;
    o.rounds = 4;
    o.players = 2;
    tools::MonkeyResult total;
    int taps = 0;
    for (const auto& part : tools::SplitMonkey(o, 2)) {
        const tools::MonkeyResult r = tools::RunMonkey(part);
        ASSERT_TRUE(r.ok) << tools::Describe(r, part.seed);
        taps += r.taps;
        tools::AddCounts(total, r);
    }
    eng::Random::Seed(1);
    EXPECT_EQ(total.rounds, 4);
    EXPECT_EQ(total.rounds2, 4);
    EXPECT_EQ(total.taps, taps);
    EXPECT_EQ(tools::Describe(total, 3, 2).rfind("monkey: seed 3 over 2 jobs, 4 rounds (4 two-player, 0 four-player), ", 0), 0u)
        << tools::Describe(total, 3, 2);
}

// The window's tidy row (HandRow) moves the human's markers and cards while the hand is
// settled: random play on both tables keeps every card on its marker and every hand whole.
TEST(ToolsMonkey, TheTidyRowKeepsTheTableSound) {
    struct RowOn {
        RowOn() { HandRow::On() = true; }
        ~RowOn() { HandRow::On() = false; }
    } on;
    for (int players : {2, 4}) {
        tools::MonkeyOptions o;
        o.seed = 5;
        o.rounds = 20;
        o.players = players;
        const tools::MonkeyResult r = tools::RunMonkey(o);
        EXPECT_TRUE(r.ok) << tools::Describe(r, o.seed);
        EXPECT_GT(r.answers, 0) << "basras were tried";
    }
    eng::Random::Seed(1);
}

// A table whose human's turn has just opened, with a standard deck dealt by a seed.
class OpenTable : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Random::Seed(5);
        ASSERT_TRUE(table.PressButton("Play offline"));
        table.Frame();
        ASSERT_TRUE(table.PressButton("2 players"));
        table.Frame();
        for (int f = 0; f < 60 * 30 && !(table.PC() && table.PC()->CanPlay); ++f) table.Frame();
        ASSERT_TRUE(table.PC() && table.PC()->CanPlay);
        ASSERT_EQ(tools::CheckTableFrame(table), "");
    }
    void TearDown() override { eng::Random::Seed(1); }
    tools::Game table;
};

TEST_F(OpenTable, TheMonkeysChecksCatchACardOffItsMarkerALostCardAndTwoStates) {
    BotController* bot = table.GM()->BC[0];
    eng::GameObject* card = bot->Cards[2];
    const glm::vec3 at = card->transform.position();
    card->transform.SetPosition(at + glm::vec3(0.0f, 0.3f, 0.0f));
    EXPECT_EQ(tools::CheckTableFrame(table).rfind("settled hands: Bot1.Cards[2]", 0), 0u) << tools::CheckTableFrame(table);
    card->transform.SetPosition(at);
    EXPECT_EQ(tools::CheckTableFrame(table), "");

    // Out of every list: the card is in no place.
    bot->Cards[2] = nullptr;
    EXPECT_EQ(tools::CheckTableFrame(table).rfind("card places:", 0), 0u) << tools::CheckTableFrame(table);
    bot->Cards[2] = card;

    table.PC()->TakeInGround = true;
    EXPECT_EQ(tools::CheckTableFrame(table), "one turn state: Invalid: Open Picked");
    table.PC()->TakeInGround = false;
    EXPECT_EQ(tools::CheckTableFrame(table), "");
}

TEST(ToolsMatch, TheRulesScoreEveryLowestTotalZero) {
    EXPECT_EQ(match::RoundScores({23, 9, 9, 30}), (std::vector<int>{23, 0, 0, 30}));
    EXPECT_EQ(match::RoundScores({7, 7}), (std::vector<int>{0, 0}));
    EXPECT_EQ(match::RoundScores({0, 12}), (std::vector<int>{0, 12}));
}

// Plays a whole match with the auto-player; returns the rounds.
std::vector<tools::RoundResult> AutoMatch(int players, uint64_t seed, std::string& fault, bool keepAll = true) {
    eng::Random::Seed(seed);
    tools::Game table;
    tools::AutoPlayer player(seed);
    tools::MatchRunner match(table, players);
    match.keepAll = keepAll;
    fault = match.Play(4, [&] { player.BeforeFrame(table); },
                       [&] { return tools::CheckTableFrame(table); });
    EXPECT_EQ(table.SceneName(), "ScoreScene");
    EXPECT_GT(player.taps(), 0);
    EXPECT_EQ(match.roundsCounted, 4);
    eng::Random::Seed(1);
    return match.results;
}

TEST(ToolsAutoPlayer, PlaysWholeMatchesByTapsAndTheSameSeedPlaysTheSameMatch) {
    for (int players : {2, 4}) {
        std::string fault;
        const auto a = AutoMatch(players, 11, fault);
        EXPECT_EQ(fault, "") << players << " players";
        ASSERT_EQ(a.size(), 4u);
        for (const auto& r : a) {
            ASSERT_EQ(r.scores.size(), static_cast<size_t>(players));
            EXPECT_EQ(match::RoundScores(r.totals), r.scores);
            EXPECT_GT(r.turns[0], 0);
        }
        if (players == 4) continue; // one replay is enough to show the seed decides everything
        // A long run keeps counts, not a result per round: only the last round is kept.
        const auto last = AutoMatch(players, 11, fault, false);
        ASSERT_EQ(last.size(), 1u);
        EXPECT_EQ(last[0].scores, a.back().scores);
        const auto b = AutoMatch(players, 11, fault);
        ASSERT_EQ(b.size(), a.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].scores, b[i].scores) << "round " << i;
            EXPECT_EQ(a[i].turns, b[i].turns) << "round " << i;
            EXPECT_EQ(a[i].seconds, b[i].seconds) << "round " << i;
        }
    }
}

// One match as the tools play it, with or without the fast-forward over quiet frames.
struct PlayedMatch {
    std::vector<std::string> log;
    std::vector<tools::RoundResult> rounds;
    int64_t frames = 0, skipped = 0, engineFrame = 0, micros = 0;
};
PlayedMatch PlayMatch(int players, uint64_t seed, bool fastForward, bool drawn = true) {
    eng::MainThread::SetLockstep(true); // the adverts answer in the next frame, as in the tools
    eng::Log::Clear();
    eng::Random::Seed(seed);
    PlayedMatch m;
    {
        tools::Game table;
        if (!drawn) table.engine.SetNeverDrawn();
        tools::AutoPlayer player(seed);
        tools::MatchRunner match(table, players);
        if (fastForward) player.EnableFastForward(match, table);
        EXPECT_EQ(match.Play(4, [&] { player.BeforeFrame(table); }), "");
        m.rounds = match.results;
        m.frames = match.frames;
        m.skipped = match.skipped;
        m.engineFrame = table.engine.frame();
        m.micros = eng::Time::nowMicros();
    }
    // The advert service numbers its adverts over the whole process; the rest must match.
    const std::regex advertNumber("house-[0-9]+");
    for (const std::string& line : eng::Log::InfoLines()) m.log.push_back(std::regex_replace(line, advertNumber, "house-N"));
    eng::MainThread::SetLockstep(false);
    eng::Random::Seed(1);
    return m;
}

// Skipping quiet frames is only a shortcut: the log, every round's scores, turns and game
// time, the frame count and the clock come out as when every frame is run.
TEST(ToolsMatch, FastForwardOverQuietFramesPlaysTheSameMatchesAsEveryFrame) {
    eng::Log::SetKeep(0);
    for (int players : {2, 4})
        for (uint64_t seed : {3u, 42u}) {
            SCOPED_TRACE(std::to_string(players) + " players, seed " + std::to_string(seed));
            const PlayedMatch slow = PlayMatch(players, seed, false);
            const PlayedMatch fast = PlayMatch(players, seed, true);
            EXPECT_EQ(slow.skipped, 0);
            EXPECT_GT(fast.skipped, fast.frames / 4) << "the bots' waits should mostly be skipped";
            EXPECT_EQ(fast.log, slow.log);
            EXPECT_EQ(fast.frames, slow.frames);
            EXPECT_EQ(fast.engineFrame, slow.engineFrame);
            EXPECT_EQ(fast.micros, slow.micros);
            ASSERT_EQ(fast.rounds.size(), slow.rounds.size());
            for (size_t i = 0; i < slow.rounds.size(); ++i) {
                EXPECT_EQ(fast.rounds[i].scores, slow.rounds[i].scores) << "round " << i;
                EXPECT_EQ(fast.rounds[i].turns, slow.rounds[i].turns) << "round " << i;
                EXPECT_EQ(fast.rounds[i].seconds, slow.rounds[i].seconds) << "round " << i;
            }
        }
}

// The tools' engine is never drawn: leaving the look's updates out plays the same matches.
TEST(ToolsMatch, AnEngineNeverDrawnPlaysTheSameMatchesAsADrawnOne) {
    eng::Log::SetKeep(0);
    for (int players : {2, 4}) {
        SCOPED_TRACE(std::to_string(players) + " players");
        const PlayedMatch drawn = PlayMatch(players, 7, true);
        const PlayedMatch bare = PlayMatch(players, 7, true, false);
        EXPECT_EQ(bare.log, drawn.log);
        EXPECT_EQ(bare.frames, drawn.frames);
        EXPECT_EQ(bare.skipped, drawn.skipped);
        EXPECT_EQ(bare.micros, drawn.micros);
        ASSERT_EQ(bare.rounds.size(), drawn.rounds.size());
        for (size_t i = 0; i < drawn.rounds.size(); ++i) EXPECT_EQ(bare.rounds[i].scores, drawn.rounds[i].scores) << "round " << i;
    }
}

// A round in which the human never taps ends at its bound of game time; skipping the quiet
// frames (the human's open turn waits on nothing) stops at the same frame with the same line.
TEST(ToolsMatch, FastForwardStopsAtTheRoundsBoundWhereEveryFrameDoes) {
    struct Stuck {
        std::string fault;
        int64_t frames = 0, skipped = 0, engineFrame = 0, micros = 0;
    };
    auto play = [](bool fastForward) {
        eng::MainThread::SetLockstep(true);
        eng::Random::Seed(8);
        Stuck r;
        {
            tools::Game table;
            tools::MatchRunner match(table, 2);
            if (fastForward) {
                match.idleFrames = [] { return std::numeric_limits<int64_t>::max(); };
                match.framesPassed = [](int64_t) {};
            }
            r.fault = match.Play(1, [] {}, {}, 40.0);
            r.frames = match.frames;
            r.skipped = match.skipped;
            r.engineFrame = table.engine.frame();
            r.micros = eng::Time::nowMicros();
        }
        eng::MainThread::SetLockstep(false);
        eng::Random::Seed(1);
        return r;
    };
    const Stuck slow = play(false), fast = play(true);
    EXPECT_EQ(slow.fault.rfind("the round did not end within 40 s of game time", 0), 0u) << slow.fault;
    EXPECT_EQ(fast.fault, slow.fault);
    EXPECT_GT(fast.skipped, 1000);
    EXPECT_EQ(fast.frames, slow.frames);
    EXPECT_EQ(fast.engineFrame, slow.engineFrame);
    EXPECT_EQ(fast.micros, slow.micros);
}

} // namespace
