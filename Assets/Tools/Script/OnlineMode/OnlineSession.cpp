/*
 * Keeps one WebSocket connection to a scrow-server and turns the text lines it sends into the room
 * state the scenes read. Create and Join check their input, then go through Open, which clears the
 * old session, connects and says hello; their own request follows on the same connection. Nothing
 * arrives unless Poll is called again and again: it drives a pending rejoin, feeds received lines
 * to Take and hands a closed connection to Dropped. Take moves the state on to Waiting, Playing
 * and Over, and queues the table's lines in `table`. A drop during play keeps the state and starts
 * a timed rejoin.
 */
#include "OnlineSession.h"

#include <chrono>

#include "MatchResult.h"
#include "OnlineWords.h"
#include "platform/log/Log.h"
#include "platform/net/WebSocketClient.h"

using eng::Log;

namespace {

// The page's own server (which passes the game's connection on to the rooms' server), or the
// one its address names (?server=HOST:PORT); the window's, the one scripts/serve-online starts.
#ifdef __EMSCRIPTEN__
constexpr const char* kDefaultServer = "";
#else
constexpr const char* kDefaultServer = "127.0.0.1:8340";
#endif
constexpr double kConnectSeconds = 3.0;
constexpr double kGraceSeconds = 60.0; // how long the server keeps a dropped player's seat
constexpr double kRetrySeconds = 2.0;
constexpr size_t kNameLength = 20;

// The static inside the function is built on first use, so SetServer may run before the session
// exists. An "elsewhere" line rewrites it too.
std::string& Server() {
    static std::string server = kDefaultServer;
    return server;
}

double Now() {
    // The steady clock does not jump when the system time is changed, so the rejoin window keeps
    // its length.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool Starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// A refusal as the panel says it: the server's reason, begun with a capital, in the player's
// words where the server's are about the protocol.
std::string Refusal(const std::string& why) {
    if (why.empty()) return "The server refused that";
    if (Starts(why, "this server speaks version")) return "This game is too old for that server; update the game";
    std::string line = eng::Clip(why, 100);
    if (line[0] >= 'a' && line[0] <= 'z') line[0] = static_cast<char>(line[0] - 'a' + 'A');
    return line;
}

} // namespace

OnlineSession& OnlineSession::Get() {
    static OnlineSession session;
    return session;
}

OnlineSession::OnlineSession() = default;
OnlineSession::~OnlineSession() = default;

void OnlineSession::SetServer(const std::string& hostPort) { Server() = hostPort; }
std::string OnlineSession::ServerAddress() { return Server(); }

// `host` and `port` are written only when the whole text passes. `why` is a sentence without its
// subject; Open puts "The server's address " before it.
bool OnlineSession::ReadServer(const std::string& text, std::string& host, int& port, std::string& why) {
    // The last colon splits host from port, so the colons inside "[::1]:8340" stay with the host.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        why = "wants HOST:PORT, like 127.0.0.1:8340, not '" + eng::Clip(text) + "'";
        return false;
    }
    std::string h = text.substr(0, colon);
    if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2); // [::1]:8340
    for (char c : h)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':')) {
            why = "wants a host name or address before the ':', not '" + eng::Clip(h) + "'";
            return false;
        }
    int p = 0;
    if (!online::Digits(text.substr(colon + 1), 5, p) || p < 1 || p > 65535) {
        why = "wants a port from 1 to 65535 after the ':', not '" + eng::Clip(text.substr(colon + 1)) + "'";
        return false;
    }
    if (h.empty() || h.size() > 253) {
        why = "wants a host name or address before the ':'";
        return false;
    }
    host = h;
    port = p;
    return true;
}

std::string OnlineSession::NameToSend(const std::string& typed) {
    // Control characters out, bytes that are not UTF-8 as '?' (Clip), then 20 characters.
    std::string clean;
    // Read as unsigned, the bytes of a UTF-8 letter are 0x80 or more and pass; as signed chars
    // they could be negative and be dropped.
    for (unsigned char c : typed)
        if (c >= 0x20 && c != 0x7F) clean += static_cast<char>(c);
    clean = eng::Clip(clean, clean.size());
    const size_t first = clean.find_first_not_of(' ');
    if (first == std::string::npos) return "Player";
    clean = clean.substr(first, clean.find_last_not_of(' ') - first + 1);
    size_t characters = 0;
    for (size_t i = 0; i < clean.size(); ++i) {
        // Continuation bytes (binary 10xxxxxx) are not counted, so the cut falls on the first byte
        // of the 21st character and splits none. Twenty two-byte letters, 40 bytes, pass whole.
        if ((static_cast<unsigned char>(clean[i]) & 0xC0) == 0x80) continue;
        if (++characters > kNameLength) {
            clean = clean.substr(0, i);
            break;
        }
    }
    // The cut can leave a space at the end, as when the 20th character is one, so the end is
    // trimmed again.
    const size_t last = clean.find_last_not_of(' ');
    return clean.substr(0, last + 1);
}

// Says only that a socket exists and has not closed; the server's welcome may still be to come.
bool OnlineSession::connected() const { return ws_ && !ws_->closed(); }

// Leaves `problem` and `name_` as they are: the callers decide what the panel says after it.
void OnlineSession::Reset() {
    match::SetSeatNames({}); // the bots' names again
    if (ws_) ws_->Close();
    ws_.reset();
    state_ = State::Offline;
    code.clear();
    pass.clear();
    token_.clear();
    seat = -1;
    hostSeat = -1;
    seats = 0;
    level.clear();
    lobby.clear();
    names.clear();
    table.clear();
    tableLines = 0;
    skip_ = 0;
    inLobby_ = false;
    building_.clear();
    rejoinUntil_ = 0;
    droppedAt_ = 0;
    held_.clear();
}

// "" means the hello went out, not that the server has answered it. The name is kept in `name_`
// because a rejoin must say hello again.
std::string OnlineSession::Open(const std::string& name) {
    Reset();
    problem.clear();
    std::string host, why;
    int port = 0;
    if (!Server().empty() && !ReadServer(Server(), host, port, why)) return "The server's address " + why;
    ws_ = std::make_unique<eng::net::WebSocketClient>();
    // Cleared for each new session, so that Dropped can tell a connection that never opened from
    // one that was lost.
    welcomed_ = false;
    const std::string failed = ws_->Connect(host, port, kConnectSeconds);
    if (!failed.empty()) {
        Log::Error("online: " + failed);
        ws_.reset();
        return Unreachable();
    }
    name_ = NameToSend(name);
    if (!ws_->Send("hello 1 " + name_).empty()) {
        ws_.reset();
        return Unreachable();
    }
    return "";
}

// The input is checked before Open, because Open resets the session: a bad pass leaves the current
// room as it was.
std::string OnlineSession::Create(const std::string& name, int seatCount, const std::string& lvl, const std::string& p, int turn) {
    if (seatCount != 2 && seatCount != 4) return "A room has 2 or 4 seats";
    // The pass travels as one word of a line split at spaces, so a space in it would break the
    // request apart.
    for (unsigned char c : p)
        if (c < 0x21 || c > 0x7E) return "A pass is letters, digits or signs, without spaces";
    if (p.size() > 32) return "A pass is at most 32 letters, digits or signs";
    std::string why = Open(name);
    if (!why.empty()) return problem = why;
    // Set after Open, whose Reset would clear it.
    pass = p;
    ws_->Send("create " + std::to_string(seatCount) + " " + lvl + (p.empty() ? "" : " " + p));
    // The host sets the room's turn time before anyone is seated (the server takes the lines in order).
    if (turn >= 0) ws_->Send("turn " + std::to_string(turn));
    return "";
}

// Spaces are dropped and small letters raised, so "ab 12" is sent as "AB12".
std::string OnlineSession::Join(const std::string& name, const std::string& roomCode, const std::string& p) {
    std::string wanted;
    for (char c : roomCode)
        if (c != ' ') wanted += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (wanted.empty()) return problem = "Type the room's code first";
    for (unsigned char c : wanted + p)
        if (c < 0x21 || c > 0x7E) return problem = "No room with that code and pass";
    std::string why = Open(name);
    if (!why.empty()) return problem = why;
    pass = p;
    ws_->Send("join " + wanted + (p.empty() ? "" : " " + p));
    return "";
}

// Only asks: the state changes when Take reads the server's "started".
std::string OnlineSession::Start() {
    if (!connected()) return problem = "Not connected to the server";
    if (!host()) return problem = "Only the room's host starts the match";
    ws_->Send("start");
    return "";
}

void OnlineSession::Leave() {
    // Must go out before Reset, which closes the socket.
    if (connected()) ws_->Send("leave");
    Reset();
    problem.clear();
}

std::string OnlineSession::SendMove(const std::string& words) {
    if (rejoinUntil_ > 0) {
        // Sent once the seat is taken up again (the table goes on meanwhile).
        held_.push_back("move " + words);
        return "";
    }
    if (!connected()) return "Not connected to the server";
    const std::string failed = ws_->Send("move " + words);
    if (!failed.empty()) Dropped();
    return failed;
}

std::string OnlineSession::Unreachable() {
    return "Cannot reach the server" + (Server().empty() ? std::string() : " at " + Server()) +
           "; check that it runs and try again";
}

void OnlineSession::Poll() {
    if (rejoinUntil_ > 0) TryRejoin();
    if (!ws_ || ws_->connecting()) return;
    std::string line;
    // At most 256 lines are taken in one call; the rest wait for the next. `ws_` is tested on each
    // pass because Take drops it on an early refusal.
    for (int n = 0; n < 256 && ws_ && ws_->Receive(line, 0.0); ++n) Take(line);
    // Tested after the reading, so a "match-over" just taken makes the close that follows it a
    // quiet one.
    if (ws_ && ws_->closed()) Dropped();
}

void OnlineSession::Dropped() {
    if (ws_) Log::Error("online: the connection dropped: " + ws_->error());
    ws_.reset();
    if (!welcomed_) {
        // It never opened (on the page a connection fails only after it has begun).
        Reset();
        problem = Unreachable();
        return;
    }
    if (state_ == State::Playing && !token_.empty()) {
        // The seat waits for its player a while: try to take it up again meanwhile.
        if (droppedAt_ == 0) droppedAt_ = Now(); // the server's grace runs from the first drop
        rejoinUntil_ = droppedAt_ + kGraceSeconds;
        // Zero lets the next Poll try at once instead of waiting out the retry interval.
        nextTry_ = 0;
        problem = "Connection lost; rejoining...";
        return;
    }
    // Read before Reset, which sets the state to Offline.
    const bool wasOver = state_ == State::Over;
    Reset();
    problem = wasOver ? "" : "Lost the connection to the server";
}

void OnlineSession::TryRejoin() {
    const double now = Now();
    if (now > rejoinUntil_) {
        Reset();
        problem = "Could not rejoin the room in time; a bot plays your seat";
        return;
    }
    if (now < nextTry_) return;
    // Set before the attempt, so a failed one also waits 2 seconds.
    nextTry_ = now + kRetrySeconds;
    std::string host, why;
    int port = 0;
    if (!Server().empty() && !ReadServer(Server(), host, port, why)) return;
    // The new socket stays local until hello and resume are sent. A failure before that leaves
    // `ws_` null and the held moves in place for the next try.
    auto ws = std::make_unique<eng::net::WebSocketClient>();
    if (!ws->Connect(host, port, 1.0).empty()) return;
    if (!ws->Send("hello 1 " + name_).empty() || !ws->Send("resume " + code + " " + token_).empty()) return;
    // The moves made meanwhile, after the resume: the server asks the seat's question again.
    for (const std::string& move : held_) ws->Send(move);
    held_.clear();
    ws_ = std::move(ws);
    rejoinUntil_ = 0;
    // The server sends every line of the table this seat was shown: those had already pass by.
    skip_ = tableLines;
    problem.clear();
    Log::Info("online: rejoined room " + code);
}

void OnlineSession::Take(const std::string& line) {
    const std::vector<std::string> w = online::Words(line);
    if (w.empty()) return;
    const std::string& verb = w[0];
    if (verb == "welcome") welcomed_ = true;
    if (verb == "welcome" || verb == "pong" || verb == "left") return;
    if (verb == "room" && w.size() == 4) {
        code = w[1];
        int s = -1;
        if (online::Digits(w[2], 1, s)) seat = s;
        token_ = w[3];
        Log::Info("online: seat " + w[2] + " in room " + code);
        droppedAt_ = 0; // seated (again)
        // After a resume the state is still Playing and must stay so.
        if (state_ == State::Offline) state_ = State::Waiting;
        return;
    }
    if (verb == "lobby" && w.size() >= 5) {
        inLobby_ = true;
        building_.clear();
        online::Digits(w[2], 1, seats);
        level = w[3];
        online::Digits(w[4], 1, hostSeat);
        return;
    }
    if (verb == "seat" && inLobby_ && w.size() >= 3) {
        Seat s;
        s.kind = w[2];
        // The name may hold spaces, so it is cut from the line itself. In "seat 0 player Ann Lee"
        // the seat is found at 5, the kind at 7, `at` is 13, and the name starts at 14.
        const size_t at = line.find(w[2], line.find(w[1], 4) + 1) + w[2].size();
        s.name = at < line.size() ? line.substr(at + 1) : std::string();
        building_.push_back(s);
        return;
    }
    if (verb == "lobby-end") {
        inLobby_ = false;
        // The list is replaced in one go, so a reader of `lobby` does not see half a room.
        lobby = building_;
        return;
    }
    if (verb == "elsewhere") {
        // The room is on another server of the same directory: go there.
        if (w.size() == 2) {
            std::string host, why;
            int port = 0;
            if (ReadServer(w[1], host, port, why)) {
                Server() = w[1];
                problem = "That room is on another server (" + w[1] + "); join again to go there";
                return;
            }
        }
        problem = "The server sent a room's address it cannot read";
        return;
    }
    if (verb == "started") {
        // A "started" that comes again while playing must not clear the lines still waiting or
        // their count.
        if (state_ != State::Playing) {
            state_ = State::Playing;
            table.clear();
            tableLines = 0;
            names.assign(static_cast<size_t>(seats > 0 ? seats : 4), std::string());
        }
        problem.clear();
        return;
    }
    if (verb == "name" && w.size() >= 3) {
        int s = -1;
        if (!online::Digits(w[1], 1, s)) return;
        if (s >= static_cast<int>(names.size())) names.resize(static_cast<size_t>(s) + 1);
        // Cut as a seat's name is: "name 2 Ann Lee" gives the text from position 7.
        names[static_cast<size_t>(s)] = line.substr(line.find(w[1], 4) + w[1].size() + 1);
        return;
    }
    if (verb == "refused" && state_ != State::Playing) {
        problem = Refusal(line.size() > 8 ? line.substr(8) : std::string());
        // Turned away before a seat was had: nothing more to wait for on this connection.
        if (code.empty()) {
            // With `ws_` gone, Poll does not go on to Dropped, which would overwrite the refusal
            // in `problem`.
            if (ws_) ws_->Close();
            ws_.reset();
        }
        return;
    }
    if (state_ != State::Playing && state_ != State::Over) return;
    // A line of the table. Asks and refusals are not among those a resume sends again.
    const bool replayed = verb != "ask" && verb != "refused";
    // With 30 lines taken before the drop, `skip_` starts at 30: the first 30 sent again are
    // passed over, and the 31st is queued and makes `tableLines` 31.
    if (replayed && skip_ > 0) {
        --skip_;
        return;
    }
    if (replayed) ++tableLines;
    if (verb == "match-over") state_ = State::Over;
    table.push_back(line);
}
