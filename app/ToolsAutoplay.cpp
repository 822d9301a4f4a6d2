// --headless --autoplay: one match played by the auto-player, then the score sheet.
// --headless --simulate N: N such matches; each seat's figures.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "GameSettings.h"
#include "MatchReplay.h"
#include "MatchResult.h"
#include "MatchRules.h"
#include "Tools.h"
#include "ToolsAutoPlayer.h"
#include "ToolsMatch.h"
#include "ToolsGame.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/screen/Screen.h"

namespace {

// The index is the seat number, so values must be in seat order. Two values 3 and 0 give seat 0's
// name with 3, a comma, then seat 1's name with 0.
std::string Seats(const std::vector<int>& values) {
    std::string s;
    for (size_t i = 0; i < values.size(); ++i)
        s += (i ? ", " : "") + match::SeatName(static_cast<int>(i)) + " " + std::to_string(values[i]);
    return s;
}

} // namespace

// Plays a single match through MatchRunner, with the auto-player acting before each frame, and
// prints the sheet from match.results. Returns 1 when Play hands back a fault text and 0 when that
// text is empty. The one seed feeds both the game's random numbers and the player's choices.
int RunAutoplay(const Options& options) {
    // Zero means the option was not given, so players is never 0 and totals[0] below exists.
    const int players = options.players ? options.players : 2;
    const int rounds = options.rounds ? options.rounds : match::kRounds;
    eng::Log::SetEcho(true);
    eng::Log::SetKeep(5000);
    // Seeding and the screen size come before the Game is built, so that its construction already
    // runs under them.
    eng::Random::Seed(options.seed);
    if (options.sizeGiven) eng::Screen::SetSize(options.width, options.height);
    GameSettings::play().speed = options.tableSpeed;
    tools::Game table;
    table.engine.SetNeverDrawn(); // only the log and the score sheet are shown
    // --record FILE: the match goes into FILE as it is played, as a window match does.
    std::unique_ptr<MatchRecorder> recorder;
    // The recorder sits between table.input and the engine, which from here reads its input
    // through it. This is set up before the runner exists, so that scene loads from then on reach
    // SceneLoaded.
    if (!options.record.empty()) {
        recorder = std::make_unique<MatchRecorder>(&table.input);
        recorder->file = options.record;
        recorder->nextSeed = [&options] { return static_cast<uint64_t>(options.seed); };
        table.engine.SetInput(&recorder->input());
        table.engine.onSceneLoaded = [&recorder](const std::string& name) { recorder->SceneLoaded(name); };
    }
    tools::AutoPlayer player(options.seed);
    tools::MatchRunner match(table, players);
    player.EnableFastForward(match, table);
    // An empty fault means all the rounds were played. The second callback has nothing to object
    // to and answers with an empty string each time; it is there to give the recorder its turn.
    const std::string fault = match.Play(rounds, [&] { player.BeforeFrame(table); }, [&]() -> std::string {
        if (recorder) recorder->AfterFrame();
        return {};
    });
    if (recorder) {
        // Where the last round ends the match ends (its record is finished); after a fault
        // it stays unfinished, where the fault came.
        if (fault.empty()) recorder->EndMatch();
        else recorder->Finish();
        if (!recorder->error().empty()) std::fprintf(stderr, "scrow: --record: %s\n", recorder->error().c_str());
        // The recorder was declared after table and so is destroyed first. The hook and the input
        // that point into it are taken off before that happens.
        table.engine.onSceneLoaded = nullptr;
        table.engine.SetInput(&table.input);
    }
    std::fflush(stdout);
    if (!fault.empty()) {
        std::printf("autoplay: round %d with seed %llu: %s\n", match.failedRound,
                    static_cast<unsigned long long>(options.seed), fault.c_str());
        return 1;
    }
    std::printf("Score sheet: %d players, seed %llu, %d rounds\n", players,
                static_cast<unsigned long long>(options.seed), rounds);
    // One running total per seat. Each result must hold at least as many scores as there are
    // players.
    std::vector<int> totals(static_cast<size_t>(players), 0);
    for (size_t r = 0; r < match.results.size(); ++r) {
        const auto& res = match.results[r];
        std::printf("Round %zu: %s (%s)\n", r + 1, Seats(res.scores).c_str(),
                    res.byScrow ? "the scrow call" : "the deck ran out");
        for (int s = 0; s < players; ++s) totals[static_cast<size_t>(s)] += res.scores[static_cast<size_t>(s)];
    }
    std::printf("Total: %s\n", Seats(totals).c_str());
    // The lowest total wins, and every seat that has it is named. Totals of 12, 5 and 5 make seats
    // 1 and 2 "Winners".
    int lowest = totals[0];
    for (int t : totals) lowest = std::min(lowest, t);
    std::string winners;
    int count = 0;
    for (int s = 0; s < players; ++s)
        if (totals[static_cast<size_t>(s)] == lowest) {
            // count serves twice: it is still 0 for the first name, which gets no comma, and its
            // final value picks the singular or plural heading.
            winners += (count++ ? ", " : "") + match::SeatName(s);
        }
    std::printf("%s: %s\n", count > 1 ? "Winners" : "Winner", winners.c_str());
    return 0;
}

// Runs the matches for one table size, or for each size in kPlayerCounts when none was asked for.
// A size starts again from the same seed with its own Game and player, and its figures are printed
// before the next begins. The first fault ends the whole run with 1, leaving the sizes already
// printed as they are.
int RunSimulate(const Options& options) {
    eng::Log::SetEcho(false);
    eng::Log::SetKeep(2000);
    std::vector<int> tables;
    if (options.players)
        tables.push_back(options.players);
    else
        tables.assign(std::begin(match::kPlayerCounts), std::end(match::kPlayerCounts));
    for (int players : tables) {
        eng::Random::Seed(options.seed);
        tools::Game table;
        table.engine.SetNeverDrawn();
        tools::AutoPlayer player(options.seed);
        tools::MatchRunner match(table, players);
        player.EnableFastForward(match, table);
        // Play counts rounds, not matches: --simulate 50 asks for 200 rounds at each table size.
        const std::string fault = match.Play(4 * options.simulate, [&] { player.BeforeFrame(table); });
        if (!fault.empty()) {
            std::printf("simulate: %d players, seed %llu, round %d: %s\n", players,
                        static_cast<unsigned long long>(options.seed), match.failedRound, fault.c_str());
            return 1;
        }
        const size_t n = match.results.size();
        // won and turns are copied from score while it still holds only zeros, which gives them
        // the same length and start.
        std::vector<double> score(static_cast<size_t>(players)), won(score), turns(score);
        int scrow = 0;
        for (const auto& r : match.results) {
            for (int s = 0; s < players; ++s) {
                score[static_cast<size_t>(s)] += r.scores[static_cast<size_t>(s)];
                // A round is won by scoring 0, so when two seats both score 0 each is credited and
                // the column can add up to more than 100%.
                won[static_cast<size_t>(s)] += r.scores[static_cast<size_t>(s)] == 0 ? 1 : 0;
                turns[static_cast<size_t>(s)] += r.turns[static_cast<size_t>(s)];
            }
            scrow += r.byScrow ? 1 : 0;
        }
        std::printf("simulate: %d matches of %d players (%zu rounds), seed %llu\n", options.simulate, players, n,
                    static_cast<unsigned long long>(options.seed));
        if (!options.botsGiven) {
            std::printf("  %-6s %12s %11s %12s\n", "seat", "score/round", "rounds won", "turns/round");
            for (int s = 0; s < players; ++s)
                std::printf("  %-6s %12.2f %10.1f%% %12.2f\n", match::SeatName(s).c_str(), score[s] / n,
                            100.0 * won[s] / n, turns[s] / n);
        } else {
            // With the bots' levels named: each seat's level, and the matches it won (a win
            // shared by k seats counts 1/k to each).
            std::vector<double> matchWins(static_cast<size_t>(players), 0.0);
            // Walks the results in blocks of kRounds, one block to a match. The bound m + kRounds
            // <= n leaves out a last block that is too short.
            for (size_t m = 0; m + match::kRounds <= n; m += match::kRounds) {
                std::vector<int> total(static_cast<size_t>(players), 0);
                for (size_t r = m; r < m + match::kRounds; ++r)
                    for (int s = 0; s < players; ++s) total[static_cast<size_t>(s)] += match.results[r].scores[static_cast<size_t>(s)];
                const int low = *std::min_element(total.begin(), total.end());
                // Totals of 9, 3 and 3 have their low of 3 twice, so seats 1 and 2 get 0.5 each.
                // The shares of one match add up to 1.
                const double share = 1.0 / static_cast<double>(std::count(total.begin(), total.end(), low));
                for (int s = 0; s < players; ++s)
                    if (total[static_cast<size_t>(s)] == low) matchWins[static_cast<size_t>(s)] += share;
            }
            std::printf("  %-6s %-7s %12s %11s %12s %12s\n", "seat", "level", "score/round", "rounds won", "turns/round",
                        "matches won");
            for (int s = 0; s < players; ++s) {
                const auto& seats = options.botSeats;
                const BotLevel level = seats.empty() ? options.bots : seats[static_cast<size_t>(s - 1)];
                // The round figures are divided by n, the match wins by the number of matches: 2.5
                // wins in 10 matches print as 25.0%.
                std::printf("  %-6s %-7s %12.2f %10.1f%% %12.2f %11.1f%%\n", match::SeatName(s).c_str(),
                            s == 0 ? "-" : botlevel::Name(level), score[s] / n, 100.0 * won[s] / n, turns[s] / n,
                            100.0 * matchWins[static_cast<size_t>(s)] / options.simulate);
            }
        }
        // Every round not ended by the call counts as an empty deck, so 6 calls in 8 rounds print
        // 75.0% and 25.0%. n is unsigned, but scrow grows by at most 1 a round, so n - scrow can't
        // wrap.
        std::printf("  rounds ended by the scrow call %.1f%%, by an empty deck %.1f%%\n", 100.0 * scrow / n,
                    100.0 * (n - scrow) / n);
    }
    return 0;
}
