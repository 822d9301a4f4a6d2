// scrow-server: rooms to play online (Server.h), one room's table (--table) and a room's
// record played again (--replay).
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BotLevels.h"
#include "Server.h"
#include "TableMain.h"

namespace {

// Turns the command line into one of three runs: the rooms' server, a single room's table or a
// record played again. main walks the arguments once, filling the server's options and the table's
// setup side by side, and picks the run only after the loop, so options may come in any order. An
// argument it refuses ends the program with one line, the usage text and status 2.
constexpr const char* kUsage =
    "usage: scrow-server [--host ADDRESS] [--port N] [--pace X] [--grace SECONDS] [--turn SECONDS] [--records DIR]\n"
    "                    [--rate N] [--max-rooms N] [--max-connections N]\n"
    "                    [--redis HOST:PORT [--advertise HOST:PORT]]\n"
    "       scrow-server --replay FILE\n";

// strtod stops at the first character it cannot use: end == text means nothing was read, and a
// leftover character refuses the whole word, so "80x" fails at the x. Fractions and exponents
// pass, and callers that cast to int drop the fraction ("2.9" becomes 2). On failure out keeps its
// old value.
bool Number(const char* text, double lo, double hi, double& out) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (!end || *end || end == text || v < lo || v > hi) return false;
    out = v;
    return true;
}

// readlink adds no terminating zero, so the string is built from the length it returns. Where the
// link cannot be read, the name the program was called by has to do.
std::string Self(const char* argv0) {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) return std::string(path, static_cast<size_t>(n));
    return argv0;
}

} // namespace

int main(int argc, char** argv) {
    server::Options options;
    room::TableSetup table;
    bool tableMode = false;
    std::string record, replay;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        auto bad = [&](const char* what) {
            std::fprintf(stderr, "scrow-server: %s %s\n%s", a.c_str(), what, kUsage);
            return 2;
        };
        double v = 0;
        if (a == "--table") {
            tableMode = true;
        } else if (a == "--help" || a == "-h") {
            std::printf("%s", kUsage);
            return 0;
        } else if (!hasValue) {
            // --table and --help must be tested above this, as they stand alone and may come last.
            // Below it, every branch can take argv[++i] without checking again.
            return bad("needs a value (or is not an option)");
        } else if (a == "--host") {
            options.host = argv[++i];
        } else if (a == "--port") {
            if (!Number(argv[++i], 0, 65535, v)) return bad("needs a port, 0 to 65535");
            options.port = static_cast<int>(v);
        } else if (a == "--pace") {
            if (!Number(argv[++i], 0, 100, v)) return bad("needs a pace from 0 (as fast as it goes) to 100");
            options.pace = table.pace = v;
        } else if (a == "--grace") {
            if (!Number(argv[++i], 0, 3600, v)) return bad("needs seconds, 0 to 3600");
            options.grace = v;
        } else if (a == "--turn") {
            // A new room's time for each question to a seat (its host may set another).
            if (!Number(argv[++i], 0, 600, v)) return bad("needs seconds, 0 (no limit) to 600");
            options.turn = static_cast<int>(v);
        } else if (a == "--records") {
            options.records = argv[++i];
        } else if (a == "--rate") {
            if (!Number(argv[++i], 1, 1e6, v)) return bad("needs messages a second");
            options.rate = v;
        } else if (a == "--max-rooms") {
            if (!Number(argv[++i], 1, 1e6, v)) return bad("needs a count");
            options.maxRooms = static_cast<int>(v);
        } else if (a == "--max-connections") {
            if (!Number(argv[++i], 1, 1e6, v)) return bad("needs a count");
            options.maxConnections = static_cast<int>(v);
        } else if (a == "--redis") {
            options.redis = argv[++i];
        } else if (a == "--advertise") {
            options.advertise = argv[++i];
        } else if (a == "--replay") {
            replay = argv[++i];
        } else if (a == "--players") {
            // The range alone would let 3 or 2.5 through.
            if (!Number(argv[++i], 2, 4, v) || (v != 2 && v != 4)) return bad("needs 2 or 4");
            table.players = static_cast<int>(v);
        } else if (a == "--level") {
            // l only proves that the name is known; the table keeps the level as text.
            BotLevel l;
            table.level = argv[++i];
            if (!botlevel::FromName(table.level, l)) return bad("needs easy, normal or hard");
        } else if (a == "--seed") {
            // Read as an integer, since Number's double cannot hold every whole number above 2^53.
            table.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--rounds") {
            if (!Number(argv[++i], 1, 4, v)) return bad("needs 1 to 4");
            table.rounds = static_cast<int>(v);
        } else if (a == "--remote") {
            const std::string seats = argv[++i];
            table.remote.clear();
            // Each digit is a seat and other characters are skipped, so "02" and "0,2" both give
            // seats 0 and 2.
            for (char c : seats)
                if (c >= '0' && c <= '3') table.remote.push_back(c - '0');
        } else if (a == "--record") {
            record = argv[++i];
        } else {
            return bad("is not an option");
        }
    }
    if (!replay.empty()) return room::RunReplay(replay);
    if (tableMode) {
        std::vector<int> seats;
        // Filtered here because --players may follow --remote: "--remote 013 --players 2" keeps
        // seats 0 and 1.
        for (int s : table.remote)
            if (s < table.players) seats.push_back(s);
        table.remote = seats;
        return room::RunTable(table, record);
    }
    options.self = Self(argv[0]);
    return server::Serve(options);
}
