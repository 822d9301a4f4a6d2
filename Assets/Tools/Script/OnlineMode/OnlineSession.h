#pragma once
// The player's place on a scrow-server: one connection for the whole time online, from the
// room's creation (or the join) through the waiting room and every round of the match. It
// lives outside the scenes, so the menu, the table and the score screen each pump it (Poll)
// while they are loaded; lines of the table wait in `table` until the table takes them.
//
// Everything runs on the frame thread: Poll reads what has come without waiting. Every
// failure (no server, a refusal, a dropped connection) becomes one line in the player's words
// in `problem`; nothing here throws or stops the game. A dropped connection in a match is
// taken up again with the seat's token for as long as the server keeps the seat (60 s).
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/WebSocketClient.h"

class OnlineSession {
public:
    enum class State { Offline, Waiting, Playing, Over };
    struct Seat {
        std::string kind; // "house", "bot" or "player"
        std::string name; // as the server cleaned it: shown as data, never read
    };

    // The one session of the game.
    static OnlineSession& Get();

    // The server, "HOST:PORT" (127.0.0.1:8340 unless the launch says otherwise; on the page ""
    // by default: the page's own server, or the one its ?server= names).
    static void SetServer(const std::string& hostPort);
    static std::string ServerAddress();
    // Reads "HOST:PORT" (a port 1..65535, a host of letters, digits, '.', '-' or ':'s of an
    // address); false with why not.
    static bool ReadServer(const std::string& text, std::string& host, int& port, std::string& why);

    // A player's name as it is sent: at most 20 characters, control characters dropped, the
    // surrounding spaces trimmed ("Player" when nothing is left).
    static std::string NameToSend(const std::string& typed);

    // The room's moves. Each returns "" when asked of the server, else the line to show.
    // `turn`: the room's time for each question in seconds (0: none), -1 for the server's own.
    std::string Create(const std::string& name, int seats, const std::string& level, const std::string& pass, int turn = -1);
    std::string Join(const std::string& name, const std::string& code, const std::string& pass);
    std::string Start();
    void Leave();
    std::string SendMove(const std::string& words);

    // Takes in what the server has sent; a dropped connection is taken up again here.
    void Poll();
    // The connection cut as a network that goes away cuts it (how the tests lose it).
    void Cut() {
        if (ws_) ws_->Close();
    }

    State state() const { return state_; }
    bool inRoom() const { return !code.empty(); }
    bool inMatch() const { return state_ == State::Playing || state_ == State::Over; }
    bool host() const { return seat >= 0 && seat == hostSeat; }
    bool connected() const;

    // The room, as the server last described it.
    std::string code;
    std::string pass;  // what the player typed, to share with friends (never logged)
    int seat = -1;     // this player's seat at the server's table
    int hostSeat = -1;
    int seats = 0;
    std::string level;
    std::vector<Seat> lobby;
    std::vector<std::string> names; // each seat's name once the match has started
    // What went wrong last, in the player's words ("" when nothing did); the panel shows it.
    std::string problem;
    // The table's lines for this seat, oldest first, since the match began.
    std::deque<std::string> table;
    // Every table line taken so far this match (a seat taken up again is sent them all again:
    // those already had are passed over).
    size_t tableLines = 0;
    // A dropped connection being taken up again: the line the table shows meanwhile.
    bool rejoining() const { return rejoinUntil_ > 0; }

private:
    OnlineSession();
    ~OnlineSession();
    std::string Open(const std::string& name);
    void Take(const std::string& line);
    void Dropped();
    void TryRejoin();
    void Reset();
    static std::string Unreachable();

    std::unique_ptr<eng::net::WebSocketClient> ws_;
    State state_ = State::Offline;
    std::string token_;
    std::string name_;
    bool inLobby_ = false;
    bool welcomed_ = false; // the server has answered this connection's hello  // between "lobby" and "lobby-end"
    std::vector<Seat> building_;
    size_t skip_ = 0;       // lines the server sends again after a resume, already taken
    double rejoinUntil_ = 0;
    double droppedAt_ = 0;
    std::vector<std::string> held_; // moves made while the connection was being taken up again
    double nextTry_ = 0;
};
