// One scripted player at a room of a running scrow-server, for the tests that put a person
// (the page, the window) at the other seats: it creates or joins a room and answers each ask
// of the table at once by the tests' plain rule (ScriptedPlayer.h). Every line it gets is
// printed as it comes ("< LINE"), every line it sends too ("> LINE"), so a test can follow it.
//
//   scripted_seat --port N (--create 2|4 [--level L] | --join CODE) [--pass P] [--name NAME]
//                 [--start-at N | --leave-at N] [--seconds S]
// --create: it is the host; with --start-at N it starts the match once N seats are people's;
// with --leave-at N it leaves the room then (its seat free again, the host's part passed on to
// the next player), and ends: a room made for two others, its code said by this one.
// It ends at the match's end, when the connection goes, or after --seconds (default 600):
// exit 0 once the match was played to its end, else 1.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ScriptedPlayer.h"
#include "platform/net/WebSocketClient.h"

namespace {

bool Starts(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

int Usage() {
    std::fprintf(stderr,
                 "usage: scripted_seat --port N (--create 2|4 [--level L] | --join CODE) [--pass P] [--name NAME] "
                 "[--start-at N | --leave-at N] [--seconds S]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int port = 0, startAt = 0, leaveAt = 0;
    double seconds = 600;
    std::string create, join, pass, level = "easy", name = "Scripted";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) return Usage();
        const std::string v = argv[++i];
        if (a == "--port") port = std::atoi(v.c_str());
        else if (a == "--create") create = v;
        else if (a == "--join") join = v;
        else if (a == "--pass") pass = v;
        else if (a == "--level") level = v;
        else if (a == "--name") name = v;
        else if (a == "--start-at") startAt = std::atoi(v.c_str());
        else if (a == "--leave-at") leaveAt = std::atoi(v.c_str());
        else if (a == "--seconds") seconds = std::atof(v.c_str());
        else return Usage();
    }
    if (port <= 0 || create.empty() == join.empty()) return Usage();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    eng::net::WebSocketClient ws;
    const std::string why = ws.Connect("127.0.0.1", port);
    if (!why.empty()) {
        std::fprintf(stderr, "scripted_seat: %s\n", why.c_str());
        return 1;
    }
    auto send = [&](const std::string& line) {
        std::printf("> %s\n", line.c_str());
        ws.Send(line);
    };
    send("hello 1 " + name);
    send(create.empty() ? "join " + join + (pass.empty() ? "" : " " + pass)
                        : "create " + create + " " + level + (pass.empty() ? "" : " " + pass));
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int seat = -1, people = 0, retry = 0;
    bool started = false;
    std::vector<std::string> ask;
    std::string m;
    while (std::chrono::steady_clock::now() < until) {
        if (!ws.Receive(m, 0.2)) {
            if (ws.closed()) break;
            continue;
        }
        std::printf("< %s\n", m.c_str());
        const auto w = room::Words(m);
        if (w.empty()) continue;
        if (w[0] == "room" && w.size() >= 3) seat = std::atoi(w[2].c_str());
        if (w[0] == "lobby") people = 0;
        if (w[0] == "seat" && w.size() >= 3 && w[2] == "player") ++people;
        if (w[0] == "lobby-end" && !create.empty() && leaveAt > 0 && people >= leaveAt) {
            send("leave");
            return 0;
        }
        if (w[0] == "lobby-end" && !create.empty() && startAt > 0 && people >= startAt && !started) {
            started = true;
            send("start");
        }
        if (w[0] == "ask") {
            ask = w;
            retry = 0;
            send("move " + testplayer::Answer(w, 0, seat));
        } else if (w[0] == "taken") {
            ask.clear();
        } else if (Starts(m, "refused too many messages") && !ask.empty()) {
            std::this_thread::sleep_for(std::chrono::seconds(1)); // the server's rate: the same answer again
            send("move " + testplayer::Answer(ask, retry, seat));
        } else if (w[0] == "refused" && !ask.empty() && retry < 2) {
            send("move " + testplayer::Answer(ask, ++retry, seat));
        }
        if (w[0] == "match-over") return 0;
    }
    std::fprintf(stderr, "scripted_seat: %s before the match's end\n",
                 ws.closed() ? ("the connection went (" + ws.error() + ")").c_str() : "time ran out");
    return 1;
}
