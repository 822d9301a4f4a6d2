// The game's own online client (the menu's room panels and the session behind them) against a
// real scrow-server, played through the panels' buttons as a player would, with a second
// player at the other end of a socket.
#ifdef SCROW_SERVER
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "OnlineMenu.h"
#include "OnlineSession.h"
#include "GameInfo.h"
#include "GameStatistics.h"
#include "OnlineTable.h"
#include "PlayerControl.h"
#include "ScriptedPlayer.h"
#include "ServerProcess.h"
#include "ToolsAutoPlayer.h"
#include "ToolsGame.h"
#include "platform/log/Log.h"
#include "platform/net/WebSocketClient.h"
#include "OnlineWords.h"
#include "platform/ui/Mirror.h"
#include "platform/ui/UI.h"

namespace {

using testserver::ServerProcess;

std::string Text(tools::Game& game, const char* name) {
    eng::GameObject* o = game.Find(name);
    eng::Label* l = o ? o->GetComponent<eng::Label>() : nullptr;
    return l ? l->text : std::string("(no " + std::string(name) + ")");
}

void Type(tools::Game& game, const char* field, const std::string& text) {
    eng::GameObject* o = game.Find(field);
    ASSERT_TRUE(o) << field;
    o->GetComponent<eng::InputField>()->text = text;
}

// Frames (in real time: the server answers over a socket) until `done` holds; a guard only.
bool FramesUntil(tools::Game& game, const std::function<bool()>& done, double seconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        game.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void Press(tools::Game& game, const std::string& label) {
    ASSERT_TRUE(game.PressButton(label)) << label;
    game.Frame();
}

// A second player, by hand over a socket.
struct Friend {
    eng::net::WebSocketClient ws;
    std::string Said(const std::string& prefix, double seconds = 20) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        std::string m;
        while (std::chrono::steady_clock::now() < until)
            if (ws.Receive(m, 0.05) && m.rfind(prefix, 0) == 0) return m;
        return "";
    }
};

class OnlinePanels : public testing::Test {
protected:
    // The tables play as fast as they go, and the friend answers at once: no rate limit here.
    explicit OnlinePanels(std::vector<std::string> extra = {}) : server(With({"--rate", "1000"}, extra)) {}
    static std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    void SetUp() override {
        ASSERT_GT(server.port, 0);
        OnlineSession::SetServer("127.0.0.1:" + std::to_string(server.port));
        eng::Log::SetEcho(getenv("ONLINE_TEST_ECHO") != nullptr);
        ASSERT_TRUE(game.PressButton("Online"));
        game.Frame();
    }
    void TearDown() override {
        OnlineSession::Get().Leave();
        OnlineSession::SetServer("127.0.0.1:8340");
    }
    ServerProcess server;
    tools::Game game;
};

TEST_F(OnlinePanels, CreateShowsTheWaitingRoomAFriendJoinsAndStartLoadsTheTable) {
    Type(game, "NameField", "  Ada\tLovelace of the Analytical Engine  ");
    Press(game, "Create room");
    Press(game, "4 seats");
    Press(game, "Hard bots");
    Type(game, "PassField", "s3cret");
    Press(game, "Time a move: 2 min");
    Press(game, "Create");
    OnlineSession& session = OnlineSession::Get();
    ASSERT_TRUE(FramesUntil(game, [&] { return session.lobby.size() == 4; })) << Text(game, "OnlineStatus");
    EXPECT_EQ(Text(game, "RoomTitle"), "Room " + session.code);
    EXPECT_EQ(Text(game, "RoomNote"), "Give your friends the code " + session.code + " and the pass s3cret");
    // The name as it was sent: no control character, 20 characters at most.
    EXPECT_EQ(Text(game, "RoomSeat1"), "1. AdaLovelace of the A (you) - host");
    EXPECT_EQ(Text(game, "RoomSeat2"), "2. Bot (until a friend joins)");
    EXPECT_EQ(session.level, "hard");
    ASSERT_TRUE(game.FindButton("Start"));
    // A screen reader reads the waiting room too (the page's mirror of the interface).
    std::vector<std::string> mirrored;
    for (const eng::MirrorItem& it : eng::Mirror::Now().items) mirrored.push_back(it.text);
    for (const char* name : {"RoomTitle", "RoomNote", "RoomSeat1", "RoomSeat2"})
        EXPECT_NE(std::find(mirrored.begin(), mirrored.end(), Text(game, name)), mirrored.end()) << name;

    // A wrong pass is refused; the right one seats the friend, whose name shows as it is.
    Friend other;
    ASSERT_EQ(other.ws.Connect("127.0.0.1", server.port), "");
    other.ws.Send("hello 1 <b>Grace</b>");
    other.ws.Send("join " + session.code + " wrong");
    EXPECT_EQ(other.Said("refused"), "refused no room with that code and pass");
    other.ws.Send("join " + session.code + " s3cret");
    ASSERT_NE(other.Said("room "), "");
    // The room takes the host's time for each move (the lobby's last word).
    const std::vector<std::string> lobby = online::Words(other.Said("lobby "));
    ASSERT_EQ(lobby.size(), 6u);
    EXPECT_EQ(lobby[5], "30");
    ASSERT_TRUE(FramesUntil(game, [&] { return Text(game, "RoomSeat2") == "2. <b>Grace</b>"; })) << Text(game, "RoomSeat2");

    Press(game, "Start");
    ASSERT_TRUE(FramesUntil(game, [&] { return game.InTable(); }));
    EXPECT_EQ(game.Players(), 4);
    EXPECT_EQ(session.state(), OnlineSession::State::Playing);
    EXPECT_NE(other.Said("started"), "");
}

// Every way the panel can fail says one line and leaves the player on the panel.
TEST_F(OnlinePanels, FailuresAreOneLineOnThePanel) {
    OnlineSession& session = OnlineSession::Get();
    Press(game, "Join room");
    Type(game, "CodeField", "NOSUCH");
    Press(game, "Join");
    ASSERT_TRUE(FramesUntil(game, [&] { return Text(game, "OnlineStatus") != "Joining..."; }));
    EXPECT_EQ(Text(game, "OnlineStatus"), "No room with that code and pass");
    EXPECT_FALSE(session.inRoom());

    // A full room: a 2-seat room with its host and a friend.
    Friend host, guest;
    ASSERT_EQ(host.ws.Connect("127.0.0.1", server.port), "");
    host.ws.Send("hello 1 Host");
    host.ws.Send("create 2 normal");
    const std::string room = host.Said("room ");
    ASSERT_NE(room, "");
    ASSERT_EQ(guest.ws.Connect("127.0.0.1", server.port), "");
    guest.ws.Send("hello 1 Guest");
    guest.ws.Send("join " + room.substr(5, 5));
    ASSERT_NE(guest.Said("room "), "");
    Type(game, "CodeField", room.substr(5, 5));
    Press(game, "Join");
    ASSERT_TRUE(FramesUntil(game, [&] { return Text(game, "OnlineStatus") != "Joining..."; }));
    EXPECT_EQ(Text(game, "OnlineStatus"), "The room is full");

    // No server there.
    server.Stop();
    Press(game, "Join");
    EXPECT_EQ(Text(game, "OnlineStatus"), "Cannot reach the server at 127.0.0.1:" + std::to_string(server.port) +
                                              "; check that it runs and try again");
    EXPECT_TRUE(game.FindButton("Join"));
}

// A friend who answers every ask of the table at once (ScriptedPlayer.h); keeps what it saw.
struct PlayingFriend {
    eng::net::WebSocketClient ws;
    std::vector<std::string> got;
    std::vector<std::string> ask;
    int retry = 0;
    bool Step() {
        std::string m;
        if (!ws.Receive(m, 0.0)) return false;
        got.push_back(m);
        const auto w = online::Words(m);
        if (w.empty()) return true;
        if (w[0] == "ask") {
            ask = w;
            retry = 0;
            ws.Send("move " + testplayer::Answer(w));
        } else if (w[0] == "taken") {
            ask.clear();
        } else if (w[0] == "refused" && !ask.empty() && retry < 2) {
            ws.Send("move " + testplayer::Answer(ask, ++retry));
        }
        return true;
    }
    std::vector<std::vector<int>> Scores() const {
        std::vector<std::vector<int>> out;
        for (const std::string& m : got)
            if (m.rfind("scores ", 0) == 0) {
                std::vector<int> row;
                const auto w = online::Words(m);
                for (size_t i = 2; i < w.size(); ++i) row.push_back(std::stoi(w[i]));
                out.push_back(row);
            }
        return out;
    }
};

// The game's player makes a 2-seat room, the friend joins it, the game's player starts.
void HostTwoSeats(tools::Game& game, PlayingFriend& other) {
    OnlineSession& session = OnlineSession::Get();
    Press(game, "Create room");
    Press(game, "2 seats");
    Press(game, "Create");
    ASSERT_TRUE(FramesUntil(game, [&] { return session.lobby.size() == 2; })) << Text(game, "OnlineStatus");
    other.ws.Send("join " + session.code);
    ASSERT_TRUE(FramesUntil(game, [&] { return Text(game, "RoomSeat2") == "2. Grace"; }));
    Press(game, "Start");
}

// The game's score sheet, seat by seat of its table (the player first), against the server's.
void ExpectTheServersScores(tools::Game& game, const PlayingFriend& other, int seats) {
    const auto server = other.Scores();
    ASSERT_EQ(server.size(), 4u);
    GameInfo* info = game.Info();
    ASSERT_TRUE(info);
    const int mine = OnlineSession::Get().seat;
    for (int r = 0; r < 4; ++r) {
        const std::vector<std::string>* list = info->RoundList(r);
        ASSERT_TRUE(list);
        ASSERT_EQ(list->size(), static_cast<size_t>(seats));
        for (int k = 0; k < seats; ++k)
            EXPECT_EQ((*list)[static_cast<size_t>(k)],
                      std::to_string(server[static_cast<size_t>(r)][static_cast<size_t>((k + mine) % seats)]))
                << "round " << r + 1 << ", the table's seat " << k;
    }
}

// The game's table against the server: the game's player (played by the tools' auto-player,
// by taps) and a friend at the other end of a socket, four rounds to the score screen; every
// round's scores on the game's score sheet are the server's. A move the server refuses shows
// its line and changes nothing; a dropped connection shows its line and the player is back in
// the seat, the table going on as the server holds it. Two seats with the game's player as the host, and four (two
// bots) with the friend as the host, so that the game's player sits in another seat than the
// first and the table's turns start elsewhere.
class OnlineMatch : public OnlinePanels, public testing::WithParamInterface<int> {};

TEST_P(OnlineMatch, AWholeMatchPlaysThroughTheServerToTheScoreScreen) {
    const int seats = GetParam();
    const bool hosting = seats == 2;
    OnlineSession& session = OnlineSession::Get();
    PlayingFriend other;
    ASSERT_EQ(other.ws.Connect("127.0.0.1", server.port), "");
    other.ws.Send("hello 1 Grace");
    if (hosting) {
        HostTwoSeats(game, other);
        if (HasFatalFailure()) return;
    } else {
        other.ws.Send("create 4 normal");
        std::string room;
        while (room.empty() && other.Step())
            if (other.got.back().rfind("room ", 0) == 0) room = other.got.back();
        if (room.empty()) {
            ASSERT_TRUE(FramesUntil(game, [&] {
                other.Step();
                return !other.got.empty() && other.got.back().rfind("room ", 0) == 0;
            }));
            room = other.got.back();
        }
        Press(game, "Join room");
        Type(game, "CodeField", room.substr(5, 5));
        Press(game, "Join");
        ASSERT_TRUE(FramesUntil(game, [&] { return session.lobby.size() == 4 && session.seat == 1; })) << Text(game, "OnlineStatus");
        other.ws.Send("start");
    }

    const GameStatistics::Figures before = GameStatistics::figures();
    tools::AutoPlayer me(7);
    int refusals = 0, rejoining = 0;
    bool badSent = false, cut = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(100); // a guard only
    bool over = false;
    while (!over && std::chrono::steady_clock::now() < until) {
        while (other.Step()) {
        }
        if (game.InTable()) me.BeforeFrame(game);
        // Once, in the first round's play: a move the server refuses (there is no slot 9).
        if (!badSent && game.InTable() && game.GM() && game.GM()->GameStart) {
            EXPECT_EQ(session.SendMove("keep 9"), "");
            badSent = true;
        }
        // Once, in the second round: the connection goes; the seat is taken up again.
        if (!cut && game.InTable() && game.Info() && game.Info()->Round == 1 && game.GM() && game.GM()->GameStart) {
            session.Cut();
            cut = true;
        }
        if (game.SceneName() == "ScoreScene") {
            GameInfo* info = game.Info();
            if (info && info->Round >= 3) over = true;
            else game.PressButton("Next round");
        }
        game.Frame();
        if (game.InTable() && game.Find("OnlineLine")) {
            const std::string line = Text(game, "OnlineLine");
            if (line.rfind("The server refused", 0) == 0) ++refusals;
            if (line == "Connection lost; rejoining...") ++rejoining;
        }
    }
    std::string lastSeen;
    for (size_t i = other.got.size() > 12 ? other.got.size() - 12 : 0; i < other.got.size(); ++i) lastSeen += other.got[i] + "\n";
    ASSERT_TRUE(over) << "the match did not reach its score screen; at " << game.SceneName() << "\n"
                      << game.Dump() << "\nthe friend saw last:\n" << lastSeen;
    // The refusal showed its line, and changed nothing: the match went on to the server's scores.
    EXPECT_GT(refusals, 0);
    // The drop showed its line, and the seat was taken up again with the table as it was.
    EXPECT_GT(rejoining, 0);
    ExpectTheServersScores(game, other, seats);
    // The player's statistics are those of their matches against the bots: none of this counts.
    EXPECT_TRUE(GameStatistics::figures() == before);
}

INSTANTIATE_TEST_SUITE_P(Seats, OnlineMatch, testing::Values(2, 4));

// The player's time runs out (a 1 s turn here) and the server plays the rest of their turn:
// the table carries out the server's moves for its own seat and keeps in step. Once at the
// open turn (the whole turn the server's), once with a card drawn (the rest of it); the match
// then goes on to the server's scores.
class OnlineLate : public OnlinePanels {
protected:
    OnlineLate() : OnlinePanels({"--turn", "1"}) {}
};

TEST_F(OnlineLate, TheTableFollowsATurnTheServerPlayedForThePlayer) {
    PlayingFriend other;
    ASSERT_EQ(other.ws.Connect("127.0.0.1", server.port), "");
    other.ws.Send("hello 1 Grace");
    HostTwoSeats(game, other);
    if (HasFatalFailure()) return;
    // The turn's states the player stands idle at, one after the other.
    const HumanTurn idleAt[] = {HumanTurn::Open, HumanTurn::Drawn};
    size_t idles = 0, from = 0;
    bool idle = false, told = false;
    tools::AutoPlayer me(11);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60); // a guard only
    bool over = false;
    while (!over && std::chrono::steady_clock::now() < until) {
        while (other.Step()) {
        }
        const HumanTurn state = game.InTable() && game.PC() ? HumanTurnOf(*game.PC()) : HumanTurn::Waiting;
        if (!idle && idles < std::size(idleAt) && state == idleAt[idles]) {
            idle = true;
            from = other.got.size();
        }
        // The server has handed the player's turn on: their own taps again from here.
        for (size_t i = from; idle && i < other.got.size(); ++i)
            if (other.got[i] == "hand-over 0") {
                idle = false;
                ++idles;
            }
        if (game.Find("OnlineLine") && Text(game, "OnlineLine") == "Your time ran out: the table played your turn") told = true;
        if (game.InTable() && !idle) me.BeforeFrame(game);
        if (game.SceneName() == "ScoreScene") {
            GameInfo* info = game.Info();
            if (info && info->Round >= 3) over = true;
            else game.PressButton("Next round");
        }
        game.Frame();
    }
    ASSERT_TRUE(over) << "the match did not reach its score screen; at " << game.SceneName() << "\n" << game.Dump();
    EXPECT_EQ(idles, std::size(idleAt));
    EXPECT_TRUE(told);
    ExpectTheServersScores(game, other, 2);
}

TEST(OnlineAddress, ServerAddressesAreReadOrRefusedWithWhy) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        int port;
    };
    const Case cases[] = {
        {"127.0.0.1:8340", true, "127.0.0.1", 8340}, {"scrow.example:1", true, "scrow.example", 1},
        {"[::1]:8340", true, "::1", 8340},          {"localhost", false, "", 0},
        {"host:0", false, "", 0},                   {"host:65536", false, "", 0},
        {"host:+80", false, "", 0},                 {":8340", false, "", 0},
        {"ho st:80", false, "", 0},                 {"h;rm -rf:80", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string host, why;
        int port = 0;
        EXPECT_EQ(OnlineSession::ReadServer(c.text, host, port, why), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(host, c.host);
            EXPECT_EQ(port, c.port);
        } else {
            EXPECT_FALSE(why.empty()) << c.text;
        }
    }
    EXPECT_EQ(OnlineSession::NameToSend("   "), "Player");
    EXPECT_EQ(OnlineSession::NameToSend("Zoë Ångström-Nakamura!!"), "Zoë Ångström-Nakamur");
}

} // namespace
#endif
