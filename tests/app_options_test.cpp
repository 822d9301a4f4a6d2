// The command line of `scrow`: every misuse gives one line that names the problem; numbers
// are plain decimal, within a bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameStatistics.h"
#include "Options.h"

namespace {

// Checks ParseOptions from both sides, then the list of bot levels that the parser and the
// statistics share. The misuse table pins the exact text of each refusal, so rewording a message
// in the parser means changing its row here. The next test takes values at or near the same limits
// and reads them back from Options. The last one sends every level through --bots and through the
// statistics' text form, so a level added to the list is covered without a new row.
TEST(Options, EveryMisuseIsRefusedInOneLine) {
    // args holds the words after the program's name; error is the whole line expected, compared
    // character for character.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Many rows sit just past a limit or use a spelling that a looser number reader would take:
    // 1000001 is one over the bound for seconds, 18446744073709551616 is 2^64 and so one more than
    // 64 bits hold, and "2.0", "1e0", "+5" and "0x10" are not plain decimals. Other rows join
    // options that are each well formed but do not go together. The row of 1000 q's shows that a
    // quoted word is cut to 80 characters, the two dashes and 78 q's, before the dots.
    const Case cases[] = {
        {{"--headless", "--seconds", "1e300"},
         "--seconds wants a number of seconds from 0 to 1000000 (like 2.5), not '1e300'"},
        {{"--headless", "--seconds", "1000001"},
         "--seconds wants a number of seconds from 0 to 1000000 (like 2.5), not '1000001'"},
        {{"--headless", "--seconds", "-1"}, "--seconds wants a number of seconds from 0 to 1000000 (like 2.5), not '-1'"},
        {{"--headless", "--autoplay", "--seed", "0x10"}, "--seed wants a whole number 0 or more, not '0x10'"},
        {{"--headless", "--autoplay", "--seed", "18446744073709551616"},
         "--seed wants a whole number 0 or more, not '18446744073709551616'"},
        {{"--headless", "--autoplay", "--players", "2.0"}, "--players wants 2 or 4, not '2.0'"},
        {{"--headless", "--autoplay", "--rounds", "1e0"}, "--rounds wants a whole number from 1 to 1000000, not '1e0'"},
        {{"--headless", "--simulate", "+5"}, "--simulate wants a whole number from 1 to 1000000, not '+5'"},
        {{"--size", "1e3x720"},
         "--size wants WIDTHxHEIGHT in whole pixels, from 160x120 to 16384x16384 (like 1280x720), not '1e3x720'"},
        {{"--scenario", "a.scn", "--players", "2"},
         "--players does not apply to --scenario: the file starts its own match (its 'players' line); leave it out"},
        {{"--scenario", "a.scn", "--rounds", "3"},
         "--rounds does not apply to --scenario: the file starts its own match (its 'players' line); leave it out"},
        {{"--msaa", "3"}, "--msaa wants 0, 2 or 4 (samples per pixel), not '3'"},
        {{"--msaa", "8"}, "--msaa wants 0, 2 or 4 (samples per pixel), not '8'"},
        {{"--seed"}, "--seed needs a value; see scrow --help"},
        // An empty name is a mistake, not "no replay" (the game went on and exited 0).
        {{"--headless", "--replay", ""}, "--replay wants a file name, not an empty one; see scrow --help"},
        {{"--headless", "--scenario", ""}, "--scenario wants a file name, not an empty one; see scrow --help"},
        {{"--" + std::string(1000, 'q')}, "unknown option '--" + std::string(78, 'q') + "...'; see scrow --help"},
        {{"--headless", "--monkey"}, "--monkey needs --rounds N (how many rounds to play)"},
        {{"--headless", "--monkey", "--rounds", "9", "--jobs", "0"}, "--jobs wants a whole number from 1 to 256, not '0'"},
        {{"--bots", "expert"},
         "--bots wants easy, normal or hard (or one for each of three bots, like hard,normal,hard), not 'expert'"},
        {{"--bots", "hard,normal"},
         "--bots wants easy, normal or hard (or one for each of three bots, like hard,normal,hard), not 'hard,normal'"},
        {{"--headless", "--simulate", "3", "--bots", "hard,easy,hard"},
         "--bots with a level for each of three bots needs --players 4"},
        {{"--bots"}, "--bots needs a value; see scrow --help"},
        {{"--headless", "--autoplay", "--players", "4", "--bots", "hard,easy,hard", "--record", "r.txt"},
         "--record keeps one level for every bot: give --bots one level"},
        {{"--replay", "r.txt", "--bots", "hard"},
         "--replay plays a recorded match as it was: leave out the other game options"},
        {{"--headless", "--autoplay", "--jobs", "4"},
         "--jobs shares out the rounds of --monkey: add --headless --monkey --rounds N"},
        // A playback's speed, and a record's file.
        {{"--replay", "r.txt", "--speed", "3"}, "--speed wants 1, 2, 4 or 8 (times as fast as the match was played), not '3'"},
        {{"--replay", "r.txt", "--speed", "16"}, "--speed wants 1, 2, 4 or 8 (times as fast as the match was played), not '16'"},
        {{"--headless", "--autoplay", "--table-speed", "2"}, "--table-speed wants normal, fast or fastest, not '2'"},
        {{"--headless", "--replay", "r.txt", "--check-redraw"},
         "--check-redraw checks the window's pictures: leave out --headless"},
        {{"--speed", "2"}, "--speed is how fast --replay FILE plays in the window: add --replay FILE (without --headless)"},
        {{"--headless", "--replay", "r.txt", "--speed", "2"},
         "--speed is how fast --replay FILE plays in the window: add --replay FILE (without --headless)"},
        {{"--headless", "--autoplay", "--record", ""}, "--record wants a file name, not an empty one; see scrow --help"},
        {{"--record", "r.txt"},
         "--record FILE records the match of --autoplay or --monkey: add --headless --autoplay or --monkey"},
        {{"--headless", "--monkey", "--rounds", "9", "--jobs", "2", "--record", "r.txt"},
         "--record FILE records one run's match: leave out --jobs"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so that nothing an earlier refused command line set can decide a
        // later one.
        Options o;
        std::string error;
        // EXPECT rather than ASSERT: a failing row is reported by its expected line and the
        // remaining rows still run.
        EXPECT_FALSE(ParseOptions(c.args, o, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(Options, PlainNumbersAreTaken) {
    Options o;
    std::string error;
    // Looked at before any parsing, so this is the default. It has to differ from 0, which --msaa
    // also accepts as a value.
    EXPECT_EQ(o.msaa, -1) << "multisampling is the renderer's choice unless asked";
    ASSERT_TRUE(ParseOptions({"--headless", "--seconds", "2.5", "--size", "800x600", "--msaa", "2"}, o, error)) << error;
    // 2.5 has an exact binary form, so plain equality is enough here.
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.width, 800);
    EXPECT_EQ(o.msaa, 2);
    Options m;
    // --monkey comes with --rounds because it is refused without it, as a row above shows.
    ASSERT_TRUE(ParseOptions({"--headless", "--monkey", "--rounds", "7", "--seed", "18446744073709551615", "--players",
                              "4"},
                             m, error))
        << error;
    EXPECT_EQ(m.rounds, 7);
    // 2^64 - 1, the largest seed that fits; the misuse table refuses the number one above it. A
    // reader that went through a double would round it and fail here.
    EXPECT_EQ(m.seed, 18446744073709551615ull);
    EXPECT_EQ(m.players, 4);
    Options b;
    ASSERT_TRUE(ParseOptions({"--headless", "--simulate", "3", "--bots", "hard"}, b, error)) << error;
    EXPECT_EQ(b.bots, BotLevel::Hard);
    // Whether --bots was given is kept apart from the level itself, so both are checked.
    EXPECT_TRUE(b.botsGiven);
    Options r;
    // 8 is the highest speed on offer, and it is taken only with --replay and without --headless;
    // the misuse table has the refusals for 3, 16 and both wrong combinations.
    ASSERT_TRUE(ParseOptions({"--replay", "r.txt", "--speed", "8"}, r, error)) << error;
    EXPECT_EQ(r.speed, 8);
    Options a;
    // The accepted counterpart of the rows that refuse --record: a match of --autoplay, a file
    // name that is not empty, and no separate levels for the bots.
    ASSERT_TRUE(ParseOptions({"--headless", "--autoplay", "--record", "a.txt"}, a, error)) << error;
    EXPECT_EQ(a.record, "a.txt");
}

} // namespace

// Every level of the one list of levels is a word of --bots and a column of its own in the
// statistics (a level missing from a list would be counted as another's).
TEST(BotLevelList, EveryLevelHasItsWordAndItsOwnStatistics) {
    // Filled over the whole loop and checked only afterwards, so that a later level's write has
    // the chance to spoil an earlier one's figures.
    GameStatistics::Figures f;
    for (size_t k = 0; k < botlevel::kCount; ++k) {
        const BotLevel l = botlevel::kAll[k];
        Options o;
        std::string error;
        // Name gives the word and the parser must lead it back to the same level; a level whose
        // word --bots does not know stops the test here.
        ASSERT_TRUE(ParseOptions({"--bots", botlevel::Name(l)}, o, error)) << error;
        EXPECT_EQ(o.bots, l);
        // Each level gets its own number, 1 for the first, 2 for the second and so on. If the
        // first two shared a column, the first would read back 2 instead of 1. Starting from 1
        // keeps a written figure apart from a zero.
        f.at(2, l).played = static_cast<int>(k) + 1;
        f.at(4, l).won = static_cast<int>(k) + 1;
        // Set along with won, so that no level has more wins than matches played.
        f.at(4, l).played = static_cast<int>(k) + 1;
    }
    // A separate object, so the figures checked below can have come only through the text.
    GameStatistics::Figures back;
    std::string problem;
    ASSERT_TRUE(GameStatistics::Parse(GameStatistics::ToText(f), back, problem)) << problem;
    for (size_t k = 0; k < botlevel::kCount; ++k) {
        // One figure is checked under 2 and another under 4, so a mix-up between those two groups
        // shows as well as one between levels.
        EXPECT_EQ(back.at(2, botlevel::kAll[k]).played, static_cast<int>(k) + 1) << botlevel::Name(botlevel::kAll[k]);
        EXPECT_EQ(back.at(4, botlevel::kAll[k]).won, static_cast<int>(k) + 1) << botlevel::Name(botlevel::kAll[k]);
    }
}
