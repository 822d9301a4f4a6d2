// A real scrow-server process and real clients over sockets: rooms by code and pass, a match
// played through the server, bad messages refused, a dropped player back in their seat.
#ifdef SCROW_SERVER
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ScriptedPlayer.h"
#include "ServerProcess.h"
#include "platform/net/WebSocketClient.h"

namespace {

using room::Words;

bool Starts(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

using testserver::ServerProcess;

// A player at the other end of a socket: says hello, then answers what the table asks.
struct Client {
    eng::net::WebSocketClient ws;
    std::vector<std::string> got;
    std::string code, token;
    int seat = -1;

    std::string Open(int port, const std::string& name) {
        std::string why = ws.Connect("127.0.0.1", port);
        if (!why.empty()) return why;
        ws.Send("hello 1 " + name);
        return Await("welcome").empty() ? "no welcome" : "";
    }
    // Messages until one starts with `prefix` (that one is returned; "" on timeout). The time
    // is only a guard against a server that never answers: a sanitizer's build on a loaded
    // machine takes many times the usual.
    std::string Await(const std::string& prefix, double seconds = 30) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::string m;
        while (std::chrono::steady_clock::now() < until) {
            if (!ws.Receive(m, 0.2)) {
                if (ws.closed()) return "";
                continue;
            }
            got.push_back(m);
            if (Starts(m, "room ")) {
                const auto w = Words(m);
                code = w[1];
                seat = std::stoi(w[2]);
                token = w[3];
            }
            if (Starts(m, prefix)) return m;
        }
        return "";
    }
    // One step of play: answers an ask. Returns the message taken, "" when none came.
    std::string Step(double seconds = 0.01) {
        std::string m;
        if (!ws.Receive(m, seconds)) return "";
        got.push_back(m);
        const auto w = Words(m);
        if (w[0] == "ask") {
            ask = w;
            retry = 0;
            ws.Send("move " + testplayer::Answer(w, 0, seat));
        } else if (w[0] == "taken") {
            ask.clear();
        } else if (w[0] == "refused" && !ask.empty() && retry < 2) {
            ws.Send("move " + testplayer::Answer(ask, ++retry, seat));
        }
        return m;
    }
    std::vector<std::string> ask; // the ask that stands, until the table takes an answer
    int retry = 0;
    bool Over() const { return !got.empty() && Starts(got.back(), "match-over"); }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& m : got) n += Starts(m, prefix);
        return n;
    }
};

// Plays until both clients have seen the match's end (or time runs out).
std::string Tail(const Client& c) {
    std::string out = "seat " + std::to_string(c.seat) + (c.ws.closed() ? " (closed: " + c.ws.error() + ")" : "") + ":";
    for (size_t i = c.got.size() > 8 ? c.got.size() - 8 : 0; i < c.got.size(); ++i) out += " | " + c.got[i];
    return out;
}

// Each client plays on a thread of its own, as a person on their own phone, until the match is
// over (the time is only a guard against a table that never ends).
void PlayOut(std::vector<Client*> clients, double seconds = 100) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::thread> players;
    for (Client* c : clients)
        players.emplace_back([c, until] {
            while (!c->Over() && !c->ws.closed() && std::chrono::steady_clock::now() < until) c->Step(0.2);
        });
    for (std::thread& t : players) t.join();
}

std::string ReplayTotals(const std::string& record) {
    const std::string command = std::string(SCROW_SERVER) + " --replay " + record;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return "";
    char line[256];
    std::string total;
    while (std::fgets(line, sizeof line, p))
        if (Starts(line, "Total:")) total = line;
    pclose(p);
    return total;
}

// A room of four: the host and a guest, bots in the other seats.
struct Room {
    ServerProcess server;
    Client host, guest;
    // The tables play as fast as they go, so the players answer faster than people do.
    explicit Room(std::vector<std::string> extra = {}) : server(With(std::move(extra), {"--rate", "100000"})) {}
    static std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    void Open() {
        ASSERT_GT(server.port, 0);
        ASSERT_EQ(host.Open(server.port, "Ana"), "");
        ASSERT_EQ(guest.Open(server.port, "Bo\x1b[2J"), "");
        host.ws.Send("create 4 normal s3cret");
        ASSERT_NE(host.Await("lobby-end"), "");
        guest.ws.Send("join " + host.code + " wrong");
        ASSERT_EQ(guest.Await("refused"), "refused no room with that code and pass");
        guest.ws.Send("join " + host.code + " s3cret");
        ASSERT_NE(guest.Await("lobby-end"), "");
        EXPECT_EQ(host.seat, 0);
        EXPECT_EQ(guest.seat, 1);
        guest.ws.Send("start");
        ASSERT_EQ(guest.Await("refused"), "refused only the host starts the match");
        host.ws.Send("start");
        ASSERT_NE(host.Await("started"), "");
        ASSERT_NE(guest.Await("started"), "");
    }
};

// The sockets a process holds open (its listening one, its connections).
int Sockets(pid_t pid) {
    int n = 0;
    std::error_code ec;
    for (const auto& fd : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec))
        n += std::filesystem::read_symlink(fd.path(), ec).string().rfind("socket:", 0) == 0;
    return n;
}

TEST(Server, TwoClientsAndTwoBotsPlayAMatchThatTheRecordReplays) {
    Room room;
    room.Open();
    // The room's table holds nothing of the server's but its pipes: not the listening socket
    // (which would keep the port taken after the server had gone), not a player's connection.
    std::ifstream children("/proc/" + std::to_string(room.server.pid()) + "/task/" + std::to_string(room.server.pid()) +
                           "/children");
    int tables = 0;
    for (int child; children >> child; ++tables) EXPECT_EQ(Sockets(child), 0) << "table process " << child;
    EXPECT_EQ(tables, 1);
    // The name is shown as it was typed, less its control bytes.
    EXPECT_NE(std::find(room.host.got.begin(), room.host.got.end(), "seat 1 player Bo[2J"), room.host.got.end());
    PlayOut({&room.host, &room.guest});
    ASSERT_TRUE(room.host.Over() && room.guest.Over()) << Tail(room.host) << "\n" << Tail(room.guest);
    EXPECT_EQ(room.host.got.back(), room.guest.got.back());
    EXPECT_EQ(room.host.Count("scores "), 4);
    // The server's record of the room, played again here, gives the same totals.
    const auto totals = Words(room.host.got.back());
    std::string expect = "Total:";
    for (size_t i = 1; i < totals.size(); ++i) expect += " " + totals[i];
    EXPECT_EQ(ReplayTotals(room.server.records + "/room-" + room.host.code + ".txt"), expect + "\n");
}

// Both seats of a two-seat room are people's, the host's the first. A seat that does not
// answer in the room's turn time is told so and played for by the room's level for that turn;
// its player plays on from the next one.
TEST(Server, TwoPeopleHoldATwoSeatRoomAndASeatPastItsTurnTimeIsPlayedFor) {
    ServerProcess server({"--rate", "100000", "--turn", "1"});
    ASSERT_GT(server.port, 0);
    Client host, guest;
    ASSERT_EQ(host.Open(server.port, "Ana"), "");
    ASSERT_EQ(guest.Open(server.port, "Bo"), "");
    host.ws.Send("create 2 easy");
    ASSERT_NE(host.Await("lobby-end"), "");
    guest.ws.Send("join " + host.code);
    ASSERT_NE(guest.Await("lobby-end"), "");
    EXPECT_EQ(host.seat, 0);
    EXPECT_EQ(guest.seat, 1);
    for (const char* line : {"lobby " , "seat 0 player Ana", "seat 1 player Bo"})
        EXPECT_NE(std::find_if(guest.got.begin(), guest.got.end(), [&](const std::string& m) { return Starts(m, line); }),
                  guest.got.end()) << line;
    EXPECT_NE(std::find(guest.got.begin(), guest.got.end(), "lobby " + host.code + " 2 easy 0 1"), guest.got.end());
    guest.ws.Send("turn 30");
    EXPECT_EQ(guest.Await("refused"), "refused only the host sets the room's turn time");
    host.ws.Send("turn 601");
    EXPECT_EQ(host.Await("refused").rfind("refused turn SECONDS", 0), 0u);
    host.ws.Send("start");
    ASSERT_NE(host.Await("started"), "");
    ASSERT_NE(guest.Await("started"), "");
    // The guest lets its first question stand; the host plays meanwhile.
    std::string m;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Starts(m, "ask") && std::chrono::steady_clock::now() < until) {
        host.Step();
        if (guest.ws.Receive(m, 0.01)) guest.got.push_back(m);
    }
    ASSERT_TRUE(Starts(m, "ask")) << Tail(guest);
    EXPECT_EQ(guest.Await("late"), "late") << Tail(guest);
    PlayOut({&host, &guest});
    ASSERT_TRUE(host.Over() && guest.Over()) << Tail(host) << "\n" << Tail(guest);
    EXPECT_GT(guest.Count("taken "), 0); // it played on after
    const auto totals = Words(host.got.back());
    EXPECT_EQ(ReplayTotals(server.records + "/room-" + host.code + ".txt"),
              "Total: " + totals[1] + " " + totals[2] + "\n");
}

TEST(Server, WrongMessagesAreRefusedAndAHugeOneEndsOnlyItsConnection) {
    Room room;
    room.Open();
    // Play until the host is asked; then the guest's moves are out of turn.
    std::string m;
    for (int i = 0; i < 2000 && !Starts(m, "ask"); ++i) {
        std::string next;
        if (room.host.ws.Receive(next, 0.01)) room.host.got.push_back(m = next);
        room.guest.Step();
    }
    ASSERT_TRUE(Starts(m, "ask")) << "the host was never asked";
    room.guest.ws.Send("move draw");
    EXPECT_EQ(room.guest.Await("refused"), "refused not your turn");
    room.guest.ws.Send("move keep \x01");
    EXPECT_EQ(room.guest.Await("refused"), "refused a move is plain words");
    room.guest.ws.Send("fly away");
    EXPECT_EQ(room.guest.Await("refused"), "refused not a message of this server: fly");
    room.guest.ws.Send(std::string(2000, 'x'));
    EXPECT_EQ(room.guest.Await("refused"), "refused a message is at most 512 bytes");
    // Ten megabytes in one frame: that connection ends.
    room.guest.ws.Send(std::string(10 << 20, 'x'));
    room.guest.Await("never", 2);
    EXPECT_TRUE(room.guest.ws.closed());
    // The host's ask still stands: the table did not move.
    room.host.ws.Send("move " + testplayer::Answer(Words(m), 0, room.host.seat));
    // The guest comes back within the grace time, to the same seat, shown the table again.
    Client back;
    ASSERT_EQ(back.Open(room.server.port, "Bo"), "");
    back.ws.Send("resume " + room.host.code + " " + room.guest.token);
    ASSERT_NE(back.Await("started"), "");
    EXPECT_EQ(back.seat, 1);
    PlayOut({&room.host, &back});
    ASSERT_TRUE(room.host.Over() && back.Over());
    EXPECT_EQ(back.Count("dealt 1 "), 4);
}

TEST(Server, ASeatLeftPastTheGraceIsPlayedByABotUntilItsPlayerReturns) {
    Room room({"--grace", "0.2"});
    room.Open();
    room.guest.ws.Close();
    PlayOut({&room.host});
    ASSERT_TRUE(room.host.Over());
    // Back after the match: the seat is theirs still, and shown how it ended.
    Client back;
    ASSERT_EQ(back.Open(room.server.port, "Bo"), "");
    back.ws.Send("resume " + room.host.code + " " + room.guest.token);
    EXPECT_NE(back.Await("match-over"), "");
    back.ws.Send("resume " + room.host.code + " nottoken");
    EXPECT_EQ(back.Await("refused"), "refused you are in a room already");
}

TEST(Server, KilledMidMatchAndStartedAgainItResumesEveryRoomFromItsRecord) {
    Room room({"--grace", "30"});
    room.Open();
    // A few turns, then the server is killed outright.
    while (room.guest.Count("ask ") < 6 && !room.guest.ws.closed()) {
        room.host.Step();
        room.guest.Step();
    }
    const std::string before = room.guest.got.back();
    room.server.Stop();
    room.host.ws.Close();
    room.guest.ws.Close();
    // Started again on the same records (its table processes are gone too): the players come
    // back to their seats and play on to the end.
    ServerProcess again({"--rate", "100000"}, room.server.records);
    ASSERT_GT(again.port, 0);
    Client host, guest;
    ASSERT_EQ(host.Open(again.port, "Ana"), "");
    ASSERT_EQ(guest.Open(again.port, "Bo"), "");
    host.ws.Send("resume " + room.host.code + " " + room.host.token);
    guest.ws.Send("resume " + room.guest.code + " " + room.guest.token);
    ASSERT_NE(host.Await("started"), "");
    ASSERT_NE(guest.Await("started"), "");
    PlayOut({&host, &guest});
    ASSERT_TRUE(host.Over() && guest.Over()) << Tail(host) << "\n" << Tail(guest);
    // What the guest had been shown before the kill is where its new history passes too.
    EXPECT_NE(std::find(guest.got.begin(), guest.got.end(), before), guest.got.end());
    EXPECT_EQ(guest.Count("dealt 1 "), 4);
    const auto totals = Words(host.got.back());
    std::string expect = "Total:";
    for (size_t i = 1; i < totals.size(); ++i) expect += " " + totals[i];
    EXPECT_EQ(ReplayTotals(room.server.records + "/room-" + room.host.code + ".txt"), expect + "\n");
}

// A Redis of the test's own, on a free port, keeping nothing on disk.
class RedisProcess {
public:
    RedisProcess() {
        const char* exe = "/usr/bin/redis-server";
        if (access(exe, X_OK) != 0) return;
        // A free port: bound, read back and let go.
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            close(fd);
            return;
        }
        port = ntohs(a.sin_port);
        close(fd);
        pid_ = fork();
        if (pid_ == 0) {
            const std::string p = std::to_string(port);
            execl(exe, exe, "--port", p.c_str(), "--bind", "127.0.0.1", "--save", "", "--appendonly", "no",
                  "--daemonize", "no", "--loglevel", "warning", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Ready when it answers a connection.
        for (int i = 0; i < 100; ++i) {
            int c = socket(AF_INET, SOCK_STREAM, 0);
            const bool up = connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
            close(c);
            if (up) return;
            usleep(20000);
        }
        port = 0;
    }
    ~RedisProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    int port = 0;

private:
    pid_t pid_ = -1;
};

TEST(Server, TwoServersShareTheirRoomsThroughRedis) {
    RedisProcess redis;
    if (redis.port == 0) GTEST_SKIP() << "redis-server is not installed (scripts/deps installs it)";
    const std::string at = "127.0.0.1:" + std::to_string(redis.port);
    ServerProcess a({"--redis", at, "--rate", "100000"}), b({"--redis", at, "--rate", "100000"});
    ASSERT_GT(a.port, 0);
    ASSERT_GT(b.port, 0);
    Client host, guest;
    ASSERT_EQ(host.Open(a.port, "Ana"), "");
    host.ws.Send("create 4 hard");
    ASSERT_NE(host.Await("lobby-end"), "");
    // The guest asks the other server, which sends it where the room is.
    ASSERT_EQ(guest.Open(b.port, "Bo"), "");
    guest.ws.Send("join " + host.code);
    EXPECT_EQ(guest.Await("elsewhere"), "elsewhere 127.0.0.1:" + std::to_string(a.port));
    guest.ws.Send("join NOSUCH");
    EXPECT_EQ(guest.Await("refused"), "refused no room with that code and pass");
    Client there;
    ASSERT_EQ(there.Open(a.port, "Bo"), "");
    there.ws.Send("join " + host.code);
    ASSERT_NE(there.Await("lobby-end"), "");
    host.ws.Send("start");
    PlayOut({&host, &there});
    EXPECT_TRUE(host.Over() && there.Over());
}

TEST(Server, ARedisThatCannotBeReachedIsSaidInOneLine) {
    const std::string command = std::string(SCROW_SERVER) + " --port 0 --redis 127.0.0.1:1 2>&1";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char line[512];
    while (std::fgets(line, sizeof line, p)) out += line;
    const int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(out.rfind("scrow-server: cannot reach Redis at 127.0.0.1:1: ", 0), 0u) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

TEST(Server, AnyBytesFromAClientLeaveTheServerServing) {
    ServerProcess server({"--rate", "100000"});
    ASSERT_GT(server.port, 0);
    // Not WebSocket at all: bytes on a bare socket, then gone.
    {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(server.port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        const char junk[] = "GET / HTTP/1.1\r\nHost: x\r\n\r\n\x00\xff\xfe garbage \r\n\r\n";
        EXPECT_GT(write(fd, junk, sizeof junk), 0);
        close(fd);
    }
    // Messages of random characters (control bytes too), inside a room; text that is not UTF-8
    // ends its connection (the WebSocket rule), and the server serves on.
    Client c;
    ASSERT_EQ(c.Open(server.port, "Fuzz"), "");
    c.ws.Send("create 2 easy");
    ASSERT_NE(c.Await("lobby-end"), "");
    uint32_t x = 12345;
    for (int i = 0; i < 300; ++i) {
        std::string m;
        const int n = static_cast<int>((x = x * 1664525u + 1013904223u) >> 24) % 80;
        for (int k = 0; k < n; ++k) m += static_cast<char>(1 + ((x = x * 1664525u + 1013904223u) >> 24) % 127);
        if (i % 3 == 0) m = "move " + m;
        if (i % 7 == 0) m = "join " + m;
        c.ws.Send(m);
    }
    c.ws.Send("ping");
    EXPECT_EQ(c.Await("pong"), "pong");
    c.ws.Send("move \xff\xfe\xc3");
    c.Await("never", 2);
    EXPECT_TRUE(c.ws.closed());
    Client other;
    ASSERT_EQ(other.Open(server.port, "Other"), "");
    other.ws.Send("ping");
    EXPECT_EQ(other.Await("pong"), "pong");
}

TEST(Server, FloodsAreBounded) {
    ServerProcess server({"--max-connections", "3"});
    ASSERT_GT(server.port, 0);
    std::vector<std::unique_ptr<Client>> many;
    for (int i = 0; i < 3; ++i) {
        many.push_back(std::make_unique<Client>());
        ASSERT_EQ(many.back()->Open(server.port, "P"), "");
    }
    Client extra;
    EXPECT_NE(extra.Open(server.port, "P"), ""); // turned away
    // Too many messages at once: the rest are refused, the connection stays.
    for (int i = 0; i < 100; ++i) many[0]->ws.Send("hello again");
    EXPECT_EQ(many[0]->Await("refused too many"), "refused too many messages; slow down");
    many[1]->ws.Send("hello 2 X");
    EXPECT_EQ(many[1]->Await("refused"), "refused not a message of this server: hello");
}

TEST(Server, AnotherVersionOfTheProtocolIsToldSoAndLetGo) {
    ServerProcess server;
    eng::net::WebSocketClient ws;
    ASSERT_EQ(ws.Connect("127.0.0.1", server.port), "");
    ws.Send("create 2 easy");
    std::string m;
    ASSERT_TRUE(ws.Receive(m, 5));
    EXPECT_EQ(m, "refused say hello first: hello 1 NAME");
    ws.Send("hello 2 Ana");
    ASSERT_TRUE(ws.Receive(m, 5));
    EXPECT_EQ(m, "refused this server speaks version 1 of the protocol; update the game");
    EXPECT_FALSE(ws.Receive(m, 5));
    EXPECT_TRUE(ws.closed());
}

} // namespace
#endif
