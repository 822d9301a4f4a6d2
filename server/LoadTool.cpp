// scrow-load: N rooms of bot-only clients against a running scrow-server. Each room is one
// client on a thread of its own that creates a room, starts it and answers every ask at once;
// it pings the server now and then as a yardstick (a message that goes through the server but
// no table). Prints the rooms held, the moves a second and the p50/p99 latency of a move's
// answer and of a ping.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/WebSocketClient.h"

namespace {

using Clock = std::chrono::steady_clock;

// Shared by the room threads: lock guards the two vectors and firstFailure, while the counters are
// atomic so that the watching thread in main can read held without taking it.
struct Figures {
    std::mutex lock;
    std::vector<double> moves, pings; // milliseconds
    std::atomic<int> held{0}, over{0}, failed{0};
    std::string firstFailure;
    void Fail(const std::string& why) {
        std::lock_guard<std::mutex> l(lock);
        // Only the first reason is kept, since one cause often fails many rooms; the count still
        // grows with each call.
        if (firstFailure.empty()) firstFailure = why;
        ++failed;
    }
};

// Picks a fixed legal-looking reply from the ask's second and third words. The ids 11 and 13 are
// caught before the last line because Judge refuses a plain pass for them. With phase other than
// first, id 2 gives "keep 0" and id 8 gives "pass".
std::string Answer(const std::string& ask) {
    std::istringstream in(ask);
    std::string word, phase;
    int id = 0;
    in >> word >> phase >> id;
    if (phase == "first") return "draw";
    if (id == 11) return "swap 0 1 0"; // the creator holds seat 0
    if (id == 12) return "look-all";
    if (id == 13) return "throw 0";
    return id <= 3 ? "keep 0" : "pass";
}

// A floating-point duration keeps the fraction: 1500 microseconds come out as 1.5, not 1.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Plays one room until the match ends, the deadline passes or something fails. Samples gather in
// local vectors and reach the shared figures once, at the end, so rooms do not contend for the
// lock while they are being timed.
void PlayRoom(const std::string& host, int port, int seats, const std::string& level, Clock::time_point until,
              Figures& f) {
    eng::net::WebSocketClient ws;
    std::string why = ws.Connect(host, port, 10);
    if (!why.empty()) return f.Fail(why);
    // The three opening messages go out without waiting for replies; a refusal of one of them is
    // met in the loop below and fails the room.
    ws.Send("hello 1 Load");
    ws.Send("create " + std::to_string(seats) + " " + level);
    ws.Send("start");
    std::vector<double> moves, pings;
    bool started = false;
    // A zero time point in moved or pinged means that nothing is awaiting an answer.
    Clock::time_point moved{}, pinged{}, nextPing = Clock::now() + std::chrono::seconds(1);
    std::string m;
    while (Clock::now() < until) {
        // No message is not a failure by itself: unless the socket has closed, the loop goes on to
        // the ping check and the deadline, which a quiet room would otherwise miss.
        if (!ws.Receive(m, 0.25)) {
            if (ws.closed()) {
                f.Fail("connection lost: " + ws.error());
                break;
            }
        } else {
            const auto now = Clock::now();
            if (m == "pong") {
                if (pinged != Clock::time_point{}) pings.push_back(Ms(now - pinged));
                pinged = {};
            } else if (m.rfind("refused", 0) == 0) {
                f.Fail(m);
                break;
            } else if (m == "started") {
                started = true;
                ++f.held;
            } else if (m.rfind("ask ", 0) == 0) {
                // The clock starts before the send, so the latency covers building and sending the
                // answer. The first "taken" after it ends the measurement, and later ones are
                // ignored until the next ask.
                moved = Clock::now();
                ws.Send("move " + Answer(m));
            } else if (moved != Clock::time_point{} && m.rfind("taken", 0) == 0) {
                moves.push_back(Ms(now - moved)); // the table took the move
                moved = {};
            }
            if (m.rfind("match-over", 0) == 0) {
                ++f.over;
                break;
            }
        }
        // One ping at most is in flight, and sends are at least a second apart. A ping sent at 5.0
        // s and answered at 5.3 s is followed at about 6.0 s; answered at 6.4 s, it is followed
        // straight away.
        if (started && pinged == Clock::time_point{} && Clock::now() >= nextPing) {
            pinged = Clock::now();
            nextPing = pinged + std::chrono::seconds(1);
            ws.Send("ping");
        }
    }
    // A room that never started never raised held, so it must not lower it.
    if (started) --f.held;
    std::lock_guard<std::mutex> l(f.lock);
    f.moves.insert(f.moves.end(), moves.begin(), moves.end());
    f.pings.insert(f.pings.end(), pings.begin(), pings.end());
}

// Takes the vector by value because it sorts it. The index is p times the size, cut to a whole
// number: with 10 samples, 0.5 reads index 5 and 0.99 reads index 9. The min keeps p = 1 inside
// the vector.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

} // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1", level = "normal";
    int port = 8340, rooms = 10, seats = 2;
    double seconds = 30, ramp = 0;
    // Options are read as name and value pairs, hence the step of two and the bound that keeps
    // argv[i + 1] in range.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--host") host = v;
        else if (a == "--port") port = std::atoi(v.c_str());
        else if (a == "--rooms") rooms = std::atoi(v.c_str());
        else if (a == "--seats") seats = std::atoi(v.c_str());
        else if (a == "--level") level = v;
        else if (a == "--seconds") seconds = std::atof(v.c_str());
        else if (a == "--ramp") ramp = std::atof(v.c_str());
        else {
            std::fprintf(stderr, "usage: scrow-load [--host H] [--port N] [--rooms N] [--seats 2|4] [--level L] "
                                 "[--seconds S] [--ramp S]\n");
            return 2;
        }
    }
    // atoi gives 0 for text that is no number, so such a value for rooms, seats or port is turned
    // away here too.
    if (rooms < 1 || (seats != 2 && seats != 4) || port < 1) {
        std::fprintf(stderr, "scrow-load: --rooms needs 1 or more, --seats 2 or 4, --port a port\n");
        return 2;
    }
    Figures f;
    const auto start = Clock::now();
    // One deadline serves all rooms, so with a ramp the later ones play for less time.
    const auto until = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    int peak = 0;
    std::atomic<bool> done{false};
    // Samples held every 100 ms. The plain int peak is written only by this thread and read after
    // its join.
    std::thread watch([&] {
        while (!done) {
            peak = std::max(peak, f.held.load());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    for (int r = 0; r < rooms; ++r) {
        threads.emplace_back(PlayRoom, host, port, seats, level, until, std::ref(f));
        // Spread the rooms' starts over the ramp, as players come in.
        if (ramp > 0) std::this_thread::sleep_for(std::chrono::duration<double>(ramp / rooms));
    }
    // Joining first means the figures can be read below without the lock, and that f outlives the
    // threads that refer to it.
    for (auto& t : threads) t.join();
    done = true;
    watch.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("rooms held: %d at once of %d (%d matches played out, %d failed)\n", peak, rooms, f.over.load(),
                f.failed.load());
    std::printf("moves: %zu in %.1f s = %.0f moves/s\n", f.moves.size(), elapsed, static_cast<double>(f.moves.size()) / elapsed);
    std::printf("move answer: p50 %.2f ms, p99 %.2f ms\n", Percentile(f.moves, 0.5), Percentile(f.moves, 0.99));
    std::printf("ping (yardstick): p50 %.2f ms, p99 %.2f ms (%zu pings)\n", Percentile(f.pings, 0.5),
                Percentile(f.pings, 0.99), f.pings.size());
    if (!f.firstFailure.empty()) std::printf("first failure: %s\n", f.firstFailure.c_str());
    return f.failed ? 1 : 0;
}
