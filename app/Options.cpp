// The command line of `scrow` (Options.h).
//
// Sections: each kind of option read (flags, window values, counts, bots, other values); the
// checks of what goes together; ParseOptions; the usage text.
#include "Options.h"

#include <cstdint>

#include "ToolsText.h"
#include "MatchRules.h"
#include "OnlineSession.h"

namespace {

using tools::Clip;

// WIDTHxHEIGHT in whole pixels.
bool ParseSize(const std::string& s, int& w, int& h) {
    // The split is at the first x or X, so "1280x720" gives "1280" and "720", and any second x
    // stays in the height part for WholeNumber to judge. With nothing after the x, substr starts
    // at the string's length, which yields an empty string rather than throwing.
    const size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    uint64_t a = 0, b = 0;
    if (!tools::WholeNumber(s.substr(0, x), 16384, a) || !tools::WholeNumber(s.substr(x + 1), 16384, b)) return false;
    // WholeNumber is given only the upper limit, so the lower one is tested here. w and h are
    // written after every test has passed; a refused size leaves the caller's values as they were.
    if (a < 160 || b < 120) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// The options that take no value.
bool ReadFlag(const std::string& a, Options& out) {
    // The chain picks the address of the member to set, and nullptr means that the word is no
    // flag, which sends ParseOptions on to the options with values. Giving a flag twice just sets
    // it to true again.
    bool* const flag = a == "--headless"     ? &out.headless
                       : a == "--fullscreen" ? &out.fullscreen
                       : a == "--print-ui"   ? &out.printUi
                       : a == "--autoplay"   ? &out.autoplay
                       : a == "--monkey"     ? &out.monkey
                       : a == "--turns"      ? &out.monkeyTurns
                       : a == "--continue"   ? &out.monkeyCuts
                       : a == "--check-redraw" ? &out.checkRedraw
                       : a == "--help" || a == "-h" ? &out.help
                                             : nullptr;
    if (flag) *flag = true;
    return flag != nullptr;
}

// --seconds, --size, --msaa: how a run shows.
bool ReadWindowValue(const std::string& a, const std::string& v, Options& out, std::string& error) {
    if (a == "--seconds") {
        // The number goes straight into out.seconds; the error text is built only when the reading
        // fails.
        if (tools::DecimalNumber(v, 1000000, out.seconds)) return true;
        error = "--seconds wants a number of seconds from 0 to 1000000 (like 2.5), not '" + Clip(v) + "'";
        return false;
    }
    if (a == "--size") {
        // The assignment is also the return value, true. sizeGiven lets a typed 1280x720 be told
        // from the same size as the default.
        if (ParseSize(v, out.width, out.height)) return out.sizeGiven = true;
        error = "--size wants WIDTHxHEIGHT in whole pixels, from 160x120 to 16384x16384 (like 1280x720), not '" +
                Clip(v) + "'";
        return false;
    }
    // Only --msaa is left at this point, because ReadValue sends just three names here.
    uint64_t n = 0;
    // The limit of 4 leaves 0 to 4, and striking out 1 and 3 leaves 0, 2 and 4. The default of -1
    // can't be typed, so it keeps meaning that no choice was made.
    if (!tools::WholeNumber(v, 4, n) || n == 1 || n == 3) {
        error = "--msaa wants 0, 2 or 4 (samples per pixel), not '" + Clip(v) + "'";
        return false;
    }
    out.msaa = static_cast<int>(n);
    return true;
}

// --simulate, --rounds, --players, --seed, --jobs: plain decimal digits only ("0x10", "2.0"
// and "1e0" are mistakes, not numbers).
bool ReadCount(const std::string& a, const std::string& v, Options& out, std::string& error) {
    uint64_t n = 0;
    // The value is read once, with no limit but the 64-bit one, and each branch then sets its own
    // range. n means something only when whole is true, so each branch tests that first.
    const bool whole = tools::WholeNumber(v, UINT64_MAX, n);
    if (a == "--players") {
        // n > 4 has to come before the cast to int: 4294967298 would otherwise narrow to 2 on the
        // usual 32-bit int and pass as a player count.
        if (!whole || n > 4 || !match::IsPlayerCount(static_cast<int>(n))) {
            error = "--players wants 2 or 4, not '" + Clip(v) + "'";
            return false;
        }
        out.players = static_cast<int>(n);
    } else if (a == "--seed") {
        // Every 64-bit value is a usable seed, 0 included, so there is no range to test.
        if (!whole) {
            error = "--seed wants a whole number 0 or more, not '" + Clip(v) + "'";
            return false;
        }
        out.seed = static_cast<unsigned long long>(n);
        // The default seed is 1 as well, so the value alone can't show whether --seed was typed;
        // the replay check and the window's choice of later seeds depend on this flag.
        out.seedGiven = true;
    } else if (a == "--jobs") {
        if (!whole || n < 1 || n > 256) {
            error = "--jobs wants a whole number from 1 to 256, not '" + Clip(v) + "'";
            return false;
        }
        out.jobs = static_cast<int>(n);
    } else {
        // --simulate and --rounds share this branch, which is why the message starts with the
        // option's own name. Refusing 0 keeps it free to mean "not given" in Options, and the
        // upper limit makes the cast to int fit.
        if (!whole || n < 1 || n > 1000000) {
            error = a + " wants a whole number from 1 to 1000000, not '" + Clip(v) + "'";
            return false;
        }
        (a == "--simulate" ? out.simulate : out.rounds) = static_cast<int>(n);
    }
    return true;
}

// "easy, normal or hard": every level's word, from the one list of levels.
std::string LevelWords() {
    std::string words;
    for (size_t k = 0; k < botlevel::kCount; ++k) {
        // The last word is joined with "or" and the ones before it with a comma. With three
        // levels, k = 1 compares 2 with 3 and adds ", ", then k = 2 compares 3 with 3 and adds "
        // or ".
        if (k > 0) words += k + 1 == botlevel::kCount ? " or " : ", ";
        words += botlevel::Name(botlevel::kAll[k]);
    }
    return words;
}

// --bots: one level for every bot, or one for each bot seat, comma-separated.
bool ReadBots(const std::string& v, Options& out, std::string& error) {
    std::vector<BotLevel> seats;
    size_t from = 0;
    // An empty or overlong value skips the loop altogether and falls through to the error below.
    bool ok = !v.empty() && v.size() <= 64;
    while (ok) {
        const size_t comma = v.find(',', from);
        BotLevel l;
        // Each pass reads the piece between from and the next comma, or the rest when there is
        // none. For "hard,normal,hard" the pieces start at 0, 5 and 12 with lengths 4, 6 and 4.
        // After a trailing comma, from equals the string's length and FromName is handed an empty
        // piece.
        ok = botlevel::FromName(v.substr(from, comma == std::string::npos ? std::string::npos : comma - from), l);
        if (ok) seats.push_back(l);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    // Only the count of levels is settled here. Whether three of them suit the number of players
    // waits for CheckMatchOptions, since --players may come later on the command line.
    if (!ok || (seats.size() != 1 && seats.size() != 3)) {
        error = "--bots wants " + LevelWords() + " (or one for each of three bots, like hard,normal,hard), not '" +
                Clip(v) + "'";
        return false;
    }
    out.bots = seats[0];
    // A single level doesn't touch botSeats: the later checks take a non-empty list to mean a
    // level for each seat. bots still gets the first level in both cases.
    if (seats.size() > 1) out.botSeats = seats;
    out.botsGiven = true;
    return true;
}

// One option that takes a value, `v`.
bool ReadValue(const std::string& a, const std::string& v, Options& out, bool& speedGiven, std::string& error) {
    if (a == "--seconds" || a == "--size" || a == "--msaa") return ReadWindowValue(a, v, out, error);
    if (a == "--simulate" || a == "--rounds" || a == "--players" || a == "--seed" || a == "--jobs")
        return ReadCount(a, v, out, error);
    if (a == "--bots") return ReadBots(v, out, error);
    if (a == "--server") {
        std::string host, why;
        int port = 0;
        // The address is taken apart only to check it at once; host and port are dropped and the
        // text is kept as typed. The reason for a refusal comes from ReadServer through why.
        if (!OnlineSession::ReadServer(v, host, port, why)) {
            error = "--server " + why;
            return false;
        }
        out.server = v;
    } else if (a == "--scene") {
        out.scene = v;
    } else if (a == "--print-object") {
        // Repeating this option adds another object to the list, whereas a repeated --scene
        // replaces the earlier name.
        out.printObjects.push_back(v);
    } else if (a == "--table-speed") {
        if (!speed::FromName(v, out.tableSpeed)) {
            error = "--table-speed wants normal, fast or fastest, not '" + Clip(v) + "'";
            return false;
        }
    } else if (a == "--speed") {
        uint64_t n = 0;
        if (!tools::WholeNumber(v, 8, n) || (n != 1 && n != 2 && n != 4 && n != 8)) {
            error = "--speed wants 1, 2, 4 or 8 (times as fast as the match was played), not '" + Clip(v) + "'";
            return false;
        }
        out.speed = static_cast<int>(n);
        // A typed --speed 1 equals the default, so the fact that it was given travels separately
        // to CheckReplayAndRecord.
        speedGiven = true;
    } else {
        (a == "--replay" ? out.replay : a == "--record" ? out.record : out.scenario) = v;
        // An empty name has to be refused because an empty string in these three fields stands for
        // an option that was not given, and the checks and tool() read it so.
        if (v.empty()) {
            error = a + " wants a file name, not an empty one; see scrow --help";
            return false;
        }
    }
    return true;
}

// Lets ParseOptions refuse an unknown word before it looks for a value. The list must agree with
// the branches of ReadValue: a name added here without a branch there would land in its last one
// and be stored as the scenario file.
bool TakesValue(const std::string& a) {
    static const char* const kValued[] = {"--seconds", "--size", "--msaa", "--scene", "--print-object", "--simulate",
                                          "--rounds", "--players", "--seed", "--jobs", "--bots", "--speed", "--table-speed",
                                          "--replay", "--scenario", "--record", "--server"};
    for (const char* name : kValued)
        if (a == name) return true;
    return false;
}

// Which tool runs, and with what: the options that go together.
bool CheckTools(const Options& out, std::string& error) {
    // Each tool counts once however large its number is, so --monkey with --simulate 20 makes 2
    // and is refused.
    const int tools = (out.autoplay ? 1 : 0) + (out.monkey ? 1 : 0) + (out.simulate > 0 ? 1 : 0) + (!out.scenario.empty() ? 1 : 0);
    if (tools > 1) {
        error = "--autoplay, --monkey, --simulate and --scenario are separate runs: give one of them";
        return false;
    }
    // --scenario is not asked for --headless. At most one of the three tested here can be set
    // after the count above, so the message names the right one.
    if ((out.autoplay || out.monkey || out.simulate > 0) && !out.headless) {
        error = std::string(out.autoplay ? "--autoplay" : out.monkey ? "--monkey" : "--simulate") +
                " runs without a window: add --headless";
        return false;
    }
    return true;
}

// Checks --replay, --record and the options that hang on them. It runs after CheckTools, so
// --autoplay or --monkey already implies --headless here.
bool CheckReplayAndRecord(const Options& out, bool speedGiven, std::string& error) {
    // The scene is compared with its default, so an explicit --scene Menu passes. The seed and the
    // bots need their "given" flags because their defaults are ordinary values.
    if (!out.replay.empty() && (out.tool() || out.players || out.seedGiven || out.botsGiven || out.scene != "Menu")) {
        error = "--replay plays a recorded match as it was: leave out the other game options";
        return false;
    }
    if (out.checkRedraw && out.headless) {
        error = "--check-redraw checks the window's pictures: leave out --headless";
        return false;
    }
    if (speedGiven && (out.replay.empty() || out.headless)) {
        error = "--speed is how fast --replay FILE plays in the window: add --replay FILE (without --headless)";
        return false;
    }
    // This also refuses --record with --simulate or --scenario, as neither sets autoplay or
    // monkey.
    if (!out.record.empty() && !out.autoplay && !out.monkey) {
        error = "--record FILE records the match of --autoplay or --monkey: add --headless --autoplay or --monkey";
        return false;
    }
    if (!out.record.empty() && out.jobs > 1) {
        error = "--record FILE records one run's match: leave out --jobs";
        return false;
    }
    return true;
}

// Checks the options that shape a match against the tool that will play it. A zero in players or
// rounds counts as not given.
bool CheckMatchOptions(const Options& out, std::string& error) {
    // A headless tool takes --players for itself; without one the match is started through the
    // menu, so another starting scene would contradict it.
    if (out.players && !out.tool() && out.scene != "Menu") {
        error = "--players starts a match from the menu: leave out --scene " + Clip(out.scene);
        return false;
    }
    if (!out.scenario.empty() && (out.players || out.rounds)) {
        error = std::string(out.players ? "--players" : "--rounds") +
                " does not apply to --scenario: the file starts its own match (its 'players' line); leave it out";
        return false;
    }
    // Three bots and one more seat make 4. Leaving --players out is refused too, because it is
    // then 0.
    if (!out.botSeats.empty() && out.players != 4) {
        error = "--bots with a level for each of three bots needs --players 4";
        return false;
    }
    if (!out.botSeats.empty() && !out.record.empty()) {
        error = "--record keeps one level for every bot: give --bots one level";
        return false;
    }
    if ((out.monkeyTurns || out.monkeyCuts) && !out.monkey) {
        error = std::string(out.monkeyTurns ? "--turns" : "--continue") + " is the monkey's: add --headless --monkey --rounds N";
        return false;
    }
    if (out.jobs > 1 && !out.monkey) {
        error = "--jobs shares out the rounds of --monkey: add --headless --monkey --rounds N";
        return false;
    }
    // Only the monkey has to be told its rounds; the auto-player has a default for them.
    if (out.monkey && out.rounds == 0) {
        error = "--monkey needs --rounds N (how many rounds to play)";
        return false;
    }
    return true;
}

} // namespace

// Reads the arguments from left to right, then checks the combinations. When it returns false, out
// may already hold the options read before the mistake, so it should not be used.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    bool speedGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (ReadFlag(a, out)) continue;
        if (!TakesValue(a)) {
            error = "unknown option '" + Clip(a) + "'; see scrow --help";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value; see scrow --help";
            return false;
        }
        // The next argument is taken as the value whatever it looks like: "--seed --headless"
        // tries to read "--headless" as a number and fails with the seed's message. The increment
        // keeps the loop from reading the value again as an option.
        if (!ReadValue(a, args[++i], out, speedGiven, error)) return false;
    }
    // The checks wait until all arguments are read, so the order in which options are typed
    // doesn't matter. The first one that fails stops the rest, which leaves a single message in
    // error.
    return CheckTools(out, error) && CheckReplayAndRecord(out, speedGiven, error) && CheckMatchOptions(out, error);
}

const char* UsageText() {
    return "Usage: scrow [options]\n"
           "  (no options)          open the game's window at the menu\n"
           "  --headless            run without a window or sound; log lines go to stdout\n"
           "  --seconds N           with --headless: run N seconds of game time (default 5)\n"
           "  --size WxH            window size (default 1280x720)\n"
           "  --fullscreen          start fullscreen (F11 or Alt+Enter toggles it)\n"
           "  --msaa 0|2|4          multisampled edges (default: 0 on a software renderer, 4 otherwise)\n"
           "  --scene NAME          start in this scene (default Menu)\n"
           "  --players 2|4         start a match against 1 or 3 bots at once, as from the menu\n"
           "  --seed S              deal from seed S (the window deals anew on every launch)\n"
           "  --bots easy|normal|hard  how strong the bots play (default: the offline panel's choice,\n"
           "                        normal at first); the headless tools take it too, and with\n"
           "                        --players 4 one level for each bot (like hard,normal,hard)\n"
           "  --replay FILE         play a recorded match again (add --headless for its log and score\n"
           "                        sheet); every window match is recorded in ~/.local/state/scrow\n"
           "  --speed 1|2|4|8       with --replay in the window: play it that many times as fast (the\n"
           "                        keys 1, 2, 4 and 8 change it as it plays; Space pauses it)\n"
           "  --server HOST:PORT    the online rooms' server (default 127.0.0.1:8340, as\n"
           "                        scripts/serve-online starts it)\n"
           "Tools for scripts:\n"
           "  --print-ui            print \"ui-button X Y LABEL\" for every active button and\n"
           "                        \"ui-field X Y TEXT\" for every text field, in window pixels,\n"
           "                        whenever they change\n"
           "  --print-object PATH   print \"object PATH shown X Y\" / \"object PATH hidden\" when the\n"
           "                        object appears, moves or goes; PATH is an object name or\n"
           "                        tag:TAG, then /N for child N (for example tag:GetCard/0)\n"
           "  --check-redraw        draw every frame whole as well and compare it with the frame drawn\n"
           "                        from what changed; with --replay the window closes at its end\n"
           "                        and the exit status is 1 when a pixel differed\n"
           "Headless play and tests:\n"
           "  --headless --autoplay --players 2|4 [--seed S] [--rounds R] [--size WxH]\n"
           "                        [--table-speed normal|fast|fastest]\n"
           "                        a whole match (R rounds, default 4) played by the auto-player\n"
           "                        (on a screen of that size, at that table speed); prints the log,\n"
           "                        then the score sheet\n"
           "  --record FILE         with --autoplay or --monkey: the match is recorded into FILE as\n"
           "                        it goes (the monkey's record ends at a violation; --replay plays it)\n"
           "  --headless --monkey --rounds N [--seed S] [--players 2|4] [--jobs J] [--turns] [--continue]\n"
           "                        N rounds of random taps with the table's invariants checked\n"
           "                        every frame; exits 1 on a violation; --jobs J shares the rounds\n"
           "                        out over J processes, each with a seed of its own; --turns turns\n"
           "                        the screen at random moments, --continue cuts the record at random\n"
           "                        moments and checks the table it rebuilds is the live one\n"
           "  --headless --simulate N [--players 2|4] [--seed S]\n"
           "                        N auto-played matches; prints each seat's figures\n"
           "  --scenario FILE       runs a scripted scenario headless (see tests/scenarios/)\n";
}
