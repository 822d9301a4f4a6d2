/*
 * Runs a websocket server that gathers players into rooms and hands each started match to a table
 * process of its own, relaying lines between the two. A client's message goes from Session::Read
 * to Server::Message, which answers it, changes the room, or queues a line for the table through
 * ToTable; what the table prints comes back through ReadTable and goes to the seat it names.
 * Everything runs in handlers of one io_context on one thread, so rooms and sessions are shared
 * without locks. The map of rooms owns the rooms, while sessions, seats and timers hold weak
 * pointers and look again each time. Serve must listen before it reopens the rooms of an earlier
 * run, and only then run the handlers.
 */
#include "Server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/uuid/detail/sha1.hpp>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <vector>

#include "RoomMoves.h"
#if GAME_HAS_REDIS
#include "RoomDirectory.h"
#endif

// Handed to posix_spawn, so that a table gets the server's own environment.
extern char** environ;

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// A message of 600 bytes is over this limit but under the next, so it is answered with a refusal
// and the connection goes on. Past kMaxFrame the reader drops the connection with no answer.
constexpr size_t kMaxMessage = 512;       // bytes of one client message...
constexpr size_t kMaxFrame = 64 * 1024;   // ...and of one the connection survives
// Counted in messages, not bytes. A resumed seat gets its whole history queued in one go, so this
// also bounds how much of a match can be replayed to a client.
constexpr size_t kMaxQueued = 4096;       // messages waiting for a slow client
constexpr size_t kMaxPass = 32;
constexpr int kMinTurn = 5, kMaxTurn = 600; // seconds a room may give each question
// Leaves out I, O, 0 and 1, which are easily mistaken for each other. The 32 signs left give 32^5
// = 33,554,432 codes of five, and 32 divides the random device's range evenly, so each sign is
// equally likely.
constexpr const char* kCodeLetters = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";

// Two secrets compared in a time that does not depend on where they differ.
bool SameSecret(const std::string& a, const std::string& b) {
    // The lengths have to count by themselves: the shorter text is read as if padded with zero
    // bytes, so without this "ab" would equal "ab" followed by a zero byte. Two empty texts are
    // equal, which is how a room without a pass is joined without one.
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    const size_t n = std::max(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        // Differences are gathered, with no early return, so that the loop takes as many steps for
        // a mismatch at the first byte as for one at the last.
        diff |= static_cast<unsigned>(x ^ y);
    }
    return diff == 0;
}

std::string RandomText(size_t n, const char* letters) {
    static std::random_device device;
    const size_t k = std::char_traits<char>::length(letters);
    std::string out;
    for (size_t i = 0; i < n; ++i) out += letters[device() % k];
    return out;
}

// A seat's token is kept (in memory and in the room's file) only as its digest.
std::string Digest(const std::string& token) {
    boost::uuids::detail::sha1 sha;
    sha.process_bytes(token.data(), token.size());
    boost::uuids::detail::sha1::digest_type d;
    sha.get_digest(d);
    char hex[41];
    // Each of the five words fills eight digits, padded with zeros so that the places stay fixed.
    // The size of 9 counts the terminator, which the next word overwrites; the last one lands at
    // 32 + 8 = 40, the final byte of the array.
    for (int i = 0; i < 5; ++i) std::snprintf(hex + 8 * i, 9, "%08x", d[i]);
    return std::string(hex, 40);
}

// Names go into the seats file this way because its lines are split into words: "Al B" becomes
// 416c2042, a single word, and Unhex brings the space back.
std::string Hex(const std::string& s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Takes lower-case digits only, as Hex writes them. A sign that is no digit makes the whole result
// empty, while an odd digit left at the end is ignored. "41" gives 4 * 16 + 1 = 65, the letter A.
std::string Unhex(const std::string& s) {
    std::string out;
    auto v = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = v(s[i]), lo = v(s[i + 1]);
        if (hi < 0 || lo < 0) return "";
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

using room::Words;

// The range starts at 0x21, so a space fails too. An empty text passes.
bool Printable(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x21 || c > 0x7E) return false;
    return true;
}

class Server;
struct Room;

// One client's connection. No container holds it: the handler of each pending operation keeps a
// shared pointer to it, so it lives while something is pending and a seat's weak pointer expires
// once nothing is. The room and seat are set together when it sits down and tell Message on whose
// behalf it speaks.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket socket, Server& server) : ws_(std::move(socket)), server_(server) {}
    void Run();
    void Send(const std::string& text);
    void Close(const std::string& why);

    std::string name;
    bool hello = false;
    std::weak_ptr<Room> room;
    int seat = -1;

private:
    void Read();
    void Write();
    bool Allowed();

    websocket::stream<beast::tcp_stream> ws_;
    Server& server_;
    beast::flat_buffer buffer_;
    // The front message is the one being written and must stay put until the write is done. A
    // deque allows that, since adding at the back does not move the elements already there.
    std::deque<std::string> queue_;
    bool writing_ = false;
    // Once set, Send takes no more text, but what was queued before still goes out.
    bool closing_ = false;
    double tokens_ = -1; // a full bucket, filled at the first message
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// A place at the table, a bot's until a player takes it. The kind stays Player when the connection
// drops during a match; an expired session tells that nobody is connected, and `away` that the
// table has been told so.
struct Seat {
    enum class Kind { Bot, Player } kind = Kind::Bot;
    std::string name;
    std::string token; // its digest
    std::weak_ptr<Session> session;
    // Grows through the whole match, as a player who resumes is shown it from the beginning.
    std::vector<std::string> shown; // every line of the table this seat was shown, but the asks
    std::string ask;                // the table's question to the seat, while it stands
    // Both timers are held by pointer so that resetting or replacing one destroys it, which
    // cancels its wait; the handler then runs with an error and does nothing.
    std::unique_ptr<asio::steady_timer> grace;
    std::unique_ptr<asio::steady_timer> turn; // the time the seat has for the question that stands
    bool away = false;
};

// One room's table process: its input and output.
struct Table {
    // Positive while the process is there to be waited for, -1 before the start and after
    // TableEnded. A started room may be forgotten only when it is -1 again.
    pid_t pid = -1;
    std::unique_ptr<asio::posix::stream_descriptor> in, out;
    asio::streambuf buffer;
    std::deque<std::string> queue;
    bool writing = false;
};

// Moves one way: open for joining, then started, then over. Seats change hands only before the
// start, and `over` is also set when the table stops in the middle of a match.
struct Room {
    std::string code;
    std::string pass;
    int players = 2;
    std::string level = "normal";
    // A seat number, not a player: whoever holds that seat may set the turn time and start the
    // match. It is -1 only inside LeaveSeat, while a new host is looked for.
    int host = 0;
    int turn = 0; // seconds a seat has for each question of the table (0: no limit)
    bool started = false;
    bool over = false;
    std::vector<Seat> seats;
    Table table;
};

class Server {
public:
    Server(asio::io_context& ioc, const Options& options) : ioc_(ioc), options_(options), acceptor_(ioc) {}

    const Options& options() const { return options_; }

    // Each step runs only if the one before left no error, so the message names the first failure.
    // The socket is bound before the directory is connected because the address to advertise needs
    // the real port: with port 0 the system picks one, and local_endpoint tells which.
    std::string Listen() {
        beast::error_code ec;
        tcp::endpoint at(asio::ip::make_address(options_.host, ec), static_cast<unsigned short>(options_.port));
        if (ec) return "not an address: " + options_.host;
        acceptor_.open(at.protocol(), ec);
        if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
        if (!ec) acceptor_.bind(at, ec);
        if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
        if (ec) return "cannot listen on " + options_.host + ":" + std::to_string(options_.port) + ": " + ec.message();
        if (!options_.redis.empty()) {
#if GAME_HAS_REDIS
            const std::string self = options_.advertise.empty()
                                         ? options_.host + ":" + std::to_string(acceptor_.local_endpoint().port())
                                         : options_.advertise;
            directory_ = std::make_unique<RoomDirectory>(options_.redis, self);
            const std::string why = directory_->Connect();
            if (!why.empty()) return why;
#else
            return "this scrow-server was built without Redis (libhiredis-dev): leave --redis out";
#endif
        }
        std::printf("scrow-server: listening on %s:%d\n", options_.host.c_str(), acceptor_.local_endpoint().port());
        std::fflush(stdout);
        // Comes last, so that no connection is taken by a server that fails to reach its
        // directory.
        Accept();
        return "";
    }

    void Accept() {
        acceptor_.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (!ec) {
                if (connections_ >= options_.maxConnections) {
                    beast::error_code ignore;
                    socket.close(ignore); // bounded: the newest is turned away
                } else {
                    // Counted before the handshake, so that connections which never finish it use
                    // up the limit too. Gone takes the count back, also when the handshake fails.
                    ++connections_;
                    std::make_shared<Session>(std::move(socket), *this)->Run();
                }
            }
            if (acceptor_.is_open()) Accept();
        });
    }

    void Gone(Session& s) {
        --connections_;
        LeaveSeat(s);
    }

    void LeaveSeat(Session& s) {
        auto room = s.room.lock();
        if (!room || s.seat < 0) return;
        Seat& seat = room->seats[static_cast<size_t>(s.seat)];
        // The seat may have passed to another live session, as when its player resumed on a new
        // connection. The old one leaving must then change nothing.
        if (seat.session.lock().get() != &s && !seat.session.expired()) return;
        // Resetting the seat also wipes its token's digest, so the player who left cannot resume
        // it. The host's place goes to the lowest seat with a player: with seats 0 and 2 held,
        // when 0 leaves the host is 2. With no player left the room is forgotten.
        if (!room->started) {
            // Before the match a seat that is left is free again (the host's goes to the next player).
            seat = Seat{};
            if (room->host == s.seat) {
                room->host = -1;
                for (size_t i = 0; i < room->seats.size(); ++i)
                    if (room->seats[i].kind == Seat::Kind::Player) {
                        room->host = static_cast<int>(i);
                        break;
                    }
            }
            if (room->host < 0) Forget(room->code);
            else Lobby(*room);
            return;
        }
        if (room->over) {
            // Played out: the room goes with its last player (once its table has stopped).
            bool anyone = false;
            // The leaving session is still alive while this runs, so its own seat has not expired
            // yet and has to be left out by comparing pointers.
            for (Seat& other : room->seats)
                anyone = anyone || (!other.session.expired() && other.session.lock().get() != &s);
            // While the process is still there the room must stay, or nobody would wait for it;
            // TableEnded then does the forgetting.
            if (!anyone && room->table.pid < 0) Forget(room->code);
            return;
        }
        // In play: the seat waits for its player, then a bot plays it until they come back.
        Grace(room, s.seat);
    }

    // Starts the wait for a player who is gone, replacing an earlier wait for the same seat. Used
    // when a connection drops in play, and for each player's seat of a reopened room, where nobody
    // is connected yet.
    void Grace(const std::shared_ptr<Room>& room, int n) {
        Seat& seat = room->seats[static_cast<size_t>(n)];
        seat.grace = std::make_unique<asio::steady_timer>(ioc_);
        seat.grace->expires_after(std::chrono::milliseconds(static_cast<int64_t>(options_.grace * 1000)));
        // Held weakly, as the timer belongs to the room: a strong pointer in its handler would
        // keep a forgotten room alive until the time ran out.
        std::weak_ptr<Room> weak = room;
        seat.grace->async_wait([this, weak, n](beast::error_code ec) {
            auto r = weak.lock();
            if (ec || !r) return;
            Seat& st = r->seats[static_cast<size_t>(n)];
            if (!st.session.expired() || r->over) return;
            st.away = true;
            // `away` and this line go together: Resume sends "back" only for a seat marked so, and
            // the table thus hears of a return only after it heard of the absence.
            ToTable(*r, "away " + std::to_string(n));
        });
    }

    // Handles one complete text message. Until a hello of the right version has come, nothing else
    // is accepted. Each request is checked in full before anything is changed, and a refusal
    // leaves the room as it was.
    void Message(const std::shared_ptr<Session>& s, const std::string& text) {
        const std::vector<std::string> w = Words(text);
        if (w.empty()) return s->Send("refused an empty message");
        if (!s->hello) {
            if (w[0] != "hello" || w.size() < 2) return s->Send("refused say hello first: hello 1 NAME");
            if (w[1] != "1") {
                // Queued before Close, which lets queued lines go out first, so the player still
                // reads why.
                s->Send("refused this server speaks version 1 of the protocol; update the game");
                return s->Close("version");
            }
            // The name is taken from the raw text, not from the words, so it may have spaces. The
            // first "1" is the version, as "hello" holds none: in "hello 1 Al B" it is at 6, and
            // what follows from 7 on is the name.
            const size_t at = text.find(w[1]) + w[1].size();
            s->name = room::CleanName(text.substr(at));
            if (s->name.empty()) s->name = "Player";
            s->hello = true;
            return s->Send("welcome 1");
        }
        const std::string& verb = w[0];
        if (verb == "ping") return s->Send("pong");
        if (verb == "create") return Create(s, w);
        if (verb == "join") return Join(s, w);
        if (verb == "resume") return Resume(s, w);
        auto room = s->room.lock();
        if (verb == "start") {
            if (!room) return s->Send("refused you are in no room");
            if (room->host != s->seat) return s->Send("refused only the host starts the match");
            if (room->started) return s->Send("refused the match has begun");
            return Start(*room);
        }
        if (verb == "turn") {
            // The host sets the room's time for each question, before the match.
            if (!room) return s->Send("refused you are in no room");
            if (room->host != s->seat) return s->Send("refused only the host sets the room's turn time");
            if (room->started) return s->Send("refused the match has begun");
            int seconds = -1;
            // Either 0 or 5 to 600: with 3 the host gets a refusal and the old time stays.
            if (w.size() != 2 || !online::Digits(w[1], 3, seconds) || (seconds != 0 && (seconds < kMinTurn || seconds > kMaxTurn)))
                return s->Send("refused turn SECONDS: 0 (no limit) or " + std::to_string(kMinTurn) + " to " +
                               std::to_string(kMaxTurn));
            room->turn = seconds;
            return Lobby(*room);
        }
        if (verb == "move") {
            if (!room || !room->started) return s->Send("refused no match is being played");
            if (room->over) return s->Send("refused the match is over");
            // The space after the verb is kept, as it parts the seat from the words: "move 3 4"
            // from seat 2 reaches the table as "2 3 4". The number is the session's own seat, so a
            // client cannot move for another.
            const std::string rest = text.substr(text.find("move") + 4);
            // The table reads one line per input, so a line break inside a move would reach it as
            // a second line of its own.
            for (unsigned char c : rest)
                if (c < 0x20 || c > 0x7E) return s->Send("refused a move is plain words");
            return ToTable(*room, std::to_string(s->seat) + rest);
        }
        if (verb == "leave") {
            if (room) {
                LeaveSeat(*s);
                s->room.reset();
                s->seat = -1;
            }
            return s->Send("left");
        }
        // Only the first 16 bytes of an unknown verb are sent back, which keeps the answer short.
        s->Send("refused not a message of this server: " + verb.substr(0, 16));
    }

private:
    void Create(const std::shared_ptr<Session>& s, const std::vector<std::string>& w) {
        if (!s->room.expired()) return s->Send("refused you are in a room already");
        if (w.size() < 3 || w.size() > 4 || (w[1] != "2" && w[1] != "4"))
            return s->Send("refused create 2|4 LEVEL [PASS]");
        if (w[2] != "easy" && w[2] != "normal" && w[2] != "hard") return s->Send("refused the level is easy, normal or hard");
        if (w.size() == 4 && (w[3].size() > kMaxPass || !Printable(w[3])))
            return s->Send("refused a pass is at most 32 letters, digits or signs");
        if (static_cast<int>(rooms_.size()) >= options_.maxRooms) return s->Send("refused the server is full; try later");
        auto room = std::make_shared<Room>();
        bool failed = false;
        // A code that is taken, here or in the directory, is simply replaced by a new random one;
        // a directory that cannot be asked ends the attempt at once, since another code would not
        // help.
        for (int tries = 0;; ++tries) {
            room->code = RandomText(5, kCodeLetters);
            if (Claim(room->code, failed)) break;
            if (failed || tries > 100) return s->Send("refused the room directory cannot be reached; try again");
        }
        room->players = w[1] == "4" ? 4 : 2;
        room->level = w[2];
        if (w.size() == 4) room->pass = w[3];
        room->turn = options_.turn;
        room->seats.resize(static_cast<size_t>(room->players));
        // Has to come before Seat_, which looks the room up in the map to give the session its
        // pointer.
        rooms_[room->code] = room;
        Seat_(s, *room, 0);
        room->host = 0;
        Lobby(*room);
    }

    void Join(const std::shared_ptr<Session>& s, const std::vector<std::string>& w) {
        if (!s->room.expired()) return s->Send("refused you are in a room already");
        if (w.size() < 2 || w.size() > 3) return s->Send("refused join CODE [PASS]");
        // Asked before the local search, so that a client is sent on to the server that holds the
        // room instead of being told there is none.
        if (const std::string there = Elsewhere(w[1]); !there.empty()) return s->Send("elsewhere " + there);
        auto it = rooms_.find(w[1]);
        const std::string pass = w.size() == 3 ? w[2] : "";
        // A wrong code and a wrong pass get the same answer.
        if (it == rooms_.end() || !SameSecret(it->second->pass, pass))
            return s->Send("refused no room with that code and pass");
        Room& room = *it->second;
        if (room.started) return s->Send("refused the match in that room has begun");
        // The first seat without a player is taken, so a seat freed in the lobby is filled before
        // later ones.
        for (size_t i = 0; i < room.seats.size(); ++i)
            if (room.seats[i].kind != Seat::Kind::Player) {
                Seat_(s, room, static_cast<int>(i));
                return Lobby(room);
            }
        s->Send("refused the room is full");
    }

    void Resume(const std::shared_ptr<Session>& s, const std::vector<std::string>& w) {
        if (!s->room.expired()) return s->Send("refused you are in a room already");
        if (w.size() != 3) return s->Send("refused resume CODE TOKEN");
        if (const std::string there = Elsewhere(w[1]); !there.empty()) return s->Send("elsewhere " + there);
        auto it = rooms_.find(w[1]);
        if (it != rooms_.end()) {
            Room& room = *it->second;
            for (size_t i = 0; i < room.seats.size(); ++i) {
                Seat& seat = room.seats[i];
                // Only the digest is stored, so the token offered is digested as well before the
                // two are compared.
                if (seat.kind != Seat::Kind::Player || !SameSecret(seat.token, Digest(w[2]))) continue;
                if (auto old = seat.session.lock()) {
                    // The old session is cut from the room first. When its connection ends,
                    // LeaveSeat then finds no room and does not start the grace time for a seat
                    // that is in use.
                    old->room.reset();
                    old->Close("the seat was taken up again elsewhere");
                }
                seat.session = s;
                seat.grace.reset();
                s->room = it->second;
                s->seat = static_cast<int>(i);
                s->name = seat.name;
                // Sends back the token the client gave, as the server has no other copy. It stays
                // valid and can be used for the next resume.
                s->Send("room " + room.code + " " + std::to_string(i) + " " + w[2]);
                if (!room.started) return Lobby(room);
                s->Send("started");
                Names(room, *s);
                // The order rebuilds the client's view: who plays, then all the seat was shown,
                // and last the question that still stands. The turn timer is left alone, so
                // dropping and returning wins no extra time.
                for (const std::string& line : seat.shown) s->Send(line);
                if (!seat.ask.empty()) s->Send(seat.ask);
                if (seat.away && !room.over) {
                    seat.away = false;
                    ToTable(room, "back " + std::to_string(i));
                }
                return;
            }
        }
        s->Send("refused no seat to take up again with that code and token");
    }

    // Gives a seat to a session and tells it the code, the seat and a fresh token. This is the
    // only time the server has the token in plain form, so the client must keep it to resume.
    void Seat_(const std::shared_ptr<Session>& s, Room& room, int n) {
        Seat& seat = room.seats[static_cast<size_t>(n)];
        seat.kind = Seat::Kind::Player;
        seat.name = s->name;
        const std::string token = RandomText(24, "abcdefghijklmnopqrstuvwxyz0123456789");
        seat.token = Digest(token);
        seat.session = s;
        s->room = rooms_[room.code];
        s->seat = n;
        s->Send("room " + room.code + " " + std::to_string(n) + " " + token);
    }

    void Each(Room& room, const std::string& line) {
        for (Seat& seat : room.seats)
            if (auto s = seat.session.lock()) s->Send(line);
    }

    // Sends the whole lobby to everyone after each change, closed by "lobby-end" so that a client
    // knows the list is complete. The name comes last on a seat's line and is left out when empty,
    // as in "seat 1 bot".
    void Lobby(Room& room) {
        Each(room, "lobby " + room.code + " " + std::to_string(room.players) + " " + room.level + " " +
                       std::to_string(room.host) + " " + std::to_string(room.turn));
        for (size_t i = 0; i < room.seats.size(); ++i) {
            const Seat& seat = room.seats[i];
            const char* kind = seat.kind == Seat::Kind::Player ? "player" : "bot";
            Each(room, "seat " + std::to_string(i) + " " + kind + (seat.name.empty() ? "" : " " + seat.name));
        }
        Each(room, "lobby-end");
    }

    void Names(Room& room, Session& to) {
        for (size_t i = 0; i < room.seats.size(); ++i) {
            const Seat& seat = room.seats[i];
            to.Send("name " + std::to_string(i) + " " +
                    (seat.kind == Seat::Kind::Bot ? std::string("Bot ") + std::to_string(i) : seat.name));
        }
    }

    std::string RecordOf(const std::string& code) const { return options_.records + "/room-" + code + ".txt"; }
    std::string SeatsOf(const std::string& code) const { return options_.records + "/room-" + code + ".seats"; }

    // Builds the command line of the table process and starts it. With seats 0 and 2 held by
    // players, the remote list is "0,2" and the table plays the others itself. If the start fails
    // the room is still not started, so the host may try again.
    void Start(Room& room) {
        std::vector<std::string> args = {options_.self, "--table", "--players", std::to_string(room.players),
                                         "--level", room.level, "--seed", std::to_string(std::random_device{}()),
                                         "--pace", std::to_string(options_.pace)};
        std::string remote;
        for (size_t i = 0; i < room.seats.size(); ++i)
            if (room.seats[i].kind == Seat::Kind::Player) remote += (remote.empty() ? "" : ",") + std::to_string(i);
        args.push_back("--remote");
        args.push_back(remote.empty() ? "-" : remote);
        if (!options_.records.empty()) {
            args.push_back("--record");
            args.push_back(RecordOf(room.code));
            // Written before the table starts, so that a match in play has its seats on disk if
            // the server stops.
            WriteSeats(room);
        }
        if (!Spawn(room, args)) return Each(room, "refused the server cannot start a table now; try again");
        Each(room, "started");
        for (Seat& seat : room.seats)
            if (auto s = seat.session.lock()) Names(room, *s);
    }

    // Who sits where, beside the room's record, so that a restarted server seats them again.
    void WriteSeats(const Room& room) {
        const std::string path = SeatsOf(room.code), temp = path + ".new";
        {
            std::ofstream out(temp, std::ios::trunc);
            out << "scrow-room-seats 1\ncode " << room.code << "\nplayers " << room.players << "\nlevel " << room.level
                << "\nhost " << room.host << "\nturn " << room.turn << "\n";
            for (size_t i = 0; i < room.seats.size(); ++i) {
                const Seat& seat = room.seats[i];
                out << "seat " << i << " " << (seat.kind == Seat::Kind::Player ? "player " + seat.token + " " + Hex(seat.name) : "bot")
                    << "\n";
            }
        }
        std::error_code ec;
        // Set before the rename, so that the file has its narrow permissions by the time it bears
        // its final name.
        std::filesystem::permissions(temp, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
        std::filesystem::rename(temp, path, ec);
    }

public:
    // The rooms in play when the server stopped: each table resumes from its record.
    void Reopen() {
        if (options_.records.empty()) return;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(options_.records, ec)) {
            const std::string name = entry.path().filename().string();
            // A leftover "room-CODE.seats.new" has the extension ".new" and is passed over. A room
            // that cannot be reopened is reported and the others still are.
            if (name.rfind("room-", 0) != 0 || entry.path().extension() != ".seats") continue;
            const std::string why = ReopenRoom(entry.path().string());
            if (!why.empty()) std::fprintf(stderr, "scrow-server: %s: %s\n", name.c_str(), why.c_str());
        }
    }

private:
    std::string ReopenRoom(const std::string& seatsPath) {
        std::ifstream in(seatsPath);
        std::string line;
        if (!std::getline(in, line) || line != "scrow-room-seats 1") return "not a room's seats";
        auto room = std::make_shared<Room>();
        std::vector<std::string> w;
        // Reads the next line and returns its value, or an empty text if the line is missing, has
        // another key or is not exactly two words. The calls below must therefore keep the order
        // in which WriteSeats writes the fields.
        auto field = [&](const char* key) {
            if (!std::getline(in, line)) return std::string();
            w = Words(line);
            return w.size() == 2 && w[0] == key ? w[1] : std::string();
        };
        room->code = field("code");
        const std::string players = field("players");
        room->level = field("level");
        const std::string host = field("host");
        const std::string turn = field("turn");
        int turnSeconds = 0;
        if (room->code.empty() || (players != "2" && players != "4") || host.size() != 1 || host[0] < '0' || host[0] > '3' ||
            !online::Digits(turn, 3, turnSeconds))
            return "its header is broken";
        room->players = players == "4" ? 4 : 2;
        room->host = host[0] - '0';
        room->turn = turnSeconds;
        room->seats.resize(static_cast<size_t>(room->players));
        while (std::getline(in, line)) {
            w = Words(line);
            if (w.size() < 3 || w[0] != "seat" || w[1].size() != 1) return "a seat line is broken";
            if (w[1][0] < '0' || w[1][0] > '9') return "a seat line names no seat";
            const size_t n = static_cast<size_t>(w[1][0] - '0');
            if (n >= room->seats.size()) return "a seat line names no seat";
            if (w[2] == "player" && w.size() >= 4) {
                room->seats[n].kind = Seat::Kind::Player;
                room->seats[n].token = w[3];
                room->seats[n].name = w.size() > 4 ? room::CleanName(Unhex(w[4])) : "Player";
            }
        }
        const std::string record = RecordOf(room->code);
        std::ifstream rec(record);
        std::string last;
        for (std::string l; std::getline(rec, l);)
            if (!l.empty()) last = l;
        // A loop that read everything ends with eof set. A file that could not be opened fails
        // without eof and is caught here, so a lost record is not taken for an empty one.
        if (!rec.eof() && !rec) return "its record cannot be read";
        if (last == "end") {
            // Played out: nothing to reopen, and the files are done with.
            std::error_code ec;
            std::filesystem::remove(seatsPath, ec);
            return "";
        }
        if (rooms_.count(room->code)) return "a room of that code is open already";
#if GAME_HAS_REDIS
        // A code this server still holds in the directory needs no new claim. Otherwise it must be
        // claimed again, which fails if another server has it by now.
        if (directory_ && directory_->Holder(room->code) != directory_->self()) {
            bool failed = false;
            if (!Claim(room->code, failed)) return "another server holds its code now";
        }
#endif
        // Players, level and seed are not passed, as the record's header names the table.
        if (!Spawn(*room, {options_.self, "--table", "--pace", std::to_string(options_.pace), "--record", record}))
            return "its table cannot be started";
        // The room enters the map only after Spawn, which starts reading at once for a room it
        // finds there. Here it finds none, so ReadTable is called by hand; calling both would put
        // two reads on one pipe.
        rooms_[room->code] = room;
        ReadTable(room);
        room->started = true;
        // Nobody is connected yet: each player has the grace time to come back.
        for (size_t i = 0; i < room->seats.size(); ++i)
            if (room->seats[i].kind == Seat::Kind::Player) Grace(room, static_cast<int>(i));
        return "";
    }

    // Starts the table with one pipe as its input and another as its output. On failure it closes
    // what it opened and leaves the room unchanged; on success the room counts as started and its
    // stream descriptors own the server's ends.
    bool Spawn(Room& room, std::vector<std::string> args) {
        int toTable[2], fromTable[2];
        // Both ends close on exec, but the copies that dup2 makes as 0 and 1 do not, so the table
        // keeps just those two and the server's error stream.
        if (pipe2(toTable, O_CLOEXEC) != 0) return false;
        if (pipe2(fromTable, O_CLOEXEC) != 0) {
            close(toTable[0]);
            close(toTable[1]);
            return false;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toTable[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromTable[1], 1);
        // Nothing else of the server's goes with it: not the listening socket, not a player's
        // connection (a table holding one would keep it open after the server closed it).
        posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        std::vector<char*> argv;
        // The pointers lead into `args`, a copy of this function's own that outlives the spawn
        // call.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, options_.self.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The table's ends must be closed here: while the server held the writing end of the
        // output pipe, it would not see the end of file that tells it the table has stopped.
        close(toTable[0]);
        close(fromTable[1]);
        if (rc != 0) {
            close(toTable[1]);
            close(fromTable[0]);
            return false;
        }
        room.started = true;
        room.table.pid = pid;
        room.table.in = std::make_unique<asio::posix::stream_descriptor>(ioc_, toTable[1]);
        room.table.out = std::make_unique<asio::posix::stream_descriptor>(ioc_, fromTable[0]);
        if (rooms_.count(room.code)) ReadTable(rooms_[room.code]);
        return true;
    }

    // Reads one line, passes it on and calls itself again, so one read is pending at a time. An
    // error or the end of the pipe means the table has stopped and ends the chain.
    void ReadTable(const std::shared_ptr<Room>& room) {
        std::weak_ptr<Room> weak = room;
        asio::async_read_until(*room->table.out, room->table.buffer, '\n', [this, weak](beast::error_code ec, size_t n) {
            auto r = weak.lock();
            if (!r) return;
            if (ec) return TableEnded(*r);
            // n counts the line break, which the -1 leaves out. The buffer may already hold the
            // start of the next line, so only n bytes are consumed.
            std::string line(asio::buffers_begin(r->table.buffer.data()),
                             asio::buffers_begin(r->table.buffer.data()) + static_cast<std::ptrdiff_t>(n) - 1);
            r->table.buffer.consume(n);
            const size_t bar = line.find('|');
            // Only lines with one digit before the bar are for a seat: "2|ask ..." goes to seat 2
            // as "ask ...". Others are dropped.
            if (bar == 1 && line[0] >= '0' && line[0] <= '9') {
                const size_t seat = static_cast<size_t>(line[0] - '0');
                if (seat < r->seats.size()) {
                    Seat& st = r->seats[seat];
                    std::string text = line.substr(2);
                    if (text.rfind("match-over", 0) == 0) r->over = true;
                    // A question is kept apart from the history, since it is worth repeating only
                    // while it stands. A line other than a refusal means the table went on, so the
                    // question is cleared; a refusal leaves both it and its clock as they were,
                    // and the player may try again in the time left.
                    if (text.rfind("ask ", 0) == 0) {
                        st.ask = text;
                        Clock(r, static_cast<int>(seat));
                    } else if (text.rfind("refused ", 0) != 0) {
                        st.ask.clear();
                        st.shown.push_back(text);
                        if (text.rfind("taken", 0) == 0 || text == "late") st.turn.reset();
                    }
                    if (auto s = st.session.lock()) s->Send(text);
                }
            }
            ReadTable(r);
        });
    }

    // A question to a seat: with the room's turn time, the seat's answer is due within it;
    // past it the table is told the seat is late (the room's level answers for it).
    void Clock(const std::shared_ptr<Room>& room, int n) {
        Seat& seat = room->seats[static_cast<size_t>(n)];
        if (room->turn <= 0) return;
        seat.turn = std::make_unique<asio::steady_timer>(ioc_);
        seat.turn->expires_after(std::chrono::seconds(room->turn));
        std::weak_ptr<Room> weak = room;
        seat.turn->async_wait([this, weak, n](beast::error_code ec) {
            auto r = weak.lock();
            if (ec || !r || r->over) return;
            // The question may have been settled by a line that did not stop the clock. Then there
            // is nothing to be late for.
            if (r->seats[static_cast<size_t>(n)].ask.empty()) return;
            ToTable(*r, "late " + std::to_string(n));
        });
    }

    void TableEnded(Room& room) {
        int status = 0;
        // Collects the ended process, which would otherwise stay as a zombie. The -1 then lets
        // LeaveSeat forget the room.
        if (room.table.pid > 0) waitpid(room.table.pid, &status, 0);
        room.table.pid = -1;
        // The seats file is removed only after a match played to its end. If the table stopped
        // earlier it stays, and the next start of the server tries to reopen the room from it.
        if (!room.over) Each(room, "refused the table stopped; the match cannot go on");
        else if (!options_.records.empty()) {
            std::error_code ignore;
            std::filesystem::remove(SeatsOf(room.code), ignore); // played out: nobody is seated again
        }
        // Also set when the table broke off, so that further moves are refused and the timers stay
        // silent.
        room.over = true;
        // The room goes once nobody is in it.
        const std::string code = room.code;
        bool anyone = false;
        for (Seat& seat : room.seats) anyone = anyone || !seat.session.expired();
        if (!anyone) Forget(code);
    }

    void ToTable(Room& room, const std::string& line) {
        // There is no pipe before the table has been started.
        if (!room.table.in) return;
        room.table.queue.push_back(line + "\n");
        WriteTable(rooms_[room.code]);
    }

    void WriteTable(const std::shared_ptr<Room>& room) {
        // One write at a time, so that lines do not mix in the pipe. A line added during a write
        // just waits, and the handler goes on to it when the write is done.
        if (!room || room->table.writing || room->table.queue.empty() || !room->table.in) return;
        room->table.writing = true;
        std::weak_ptr<Room> weak = room;
        // The buffer refers to the queued text itself, which is why the line is removed only in
        // the handler.
        asio::async_write(*room->table.in, asio::buffer(room->table.queue.front()), [this, weak](beast::error_code ec, size_t) {
            auto r = weak.lock();
            if (!r) return;
            r->table.writing = false;
            r->table.queue.pop_front();
            if (ec) return;
            WriteTable(r);
        });
    }

    // A room closes: its code is free again, here and in the shared directory.
    void Forget(const std::string& code) {
        // This may drop the last pointer to the room, so a caller that goes on using it, or passes
        // its code by reference, must hold a pointer of its own.
        rooms_.erase(code);
#if GAME_HAS_REDIS
        if (directory_) directory_->Release(code);
#endif
    }

    // Whether a new code may be used: free here and, with a shared directory, claimed for this
    // process. `failed` says the directory could not be asked.
    bool Claim(const std::string& code, bool& failed) {
        failed = false;
        if (rooms_.count(code)) return false;
#if GAME_HAS_REDIS
        if (directory_ && !directory_->Claim(code)) {
            // An error text tells a directory that could not answer from one that answered that
            // the code is taken.
            failed = !directory_->error().empty();
            return false;
        }
#endif
        return true;
    }

    // With a shared directory: the address of the server holding a room this one does not.
    std::string Elsewhere(const std::string& code) {
#if GAME_HAS_REDIS
        // A room open here is never looked up. The answer is empty when no server holds the code,
        // and also when the directory names this one, as sending the client back here would lead
        // nowhere.
        if (directory_ && !rooms_.count(code)) {
            const std::string holder = directory_->Holder(code);
            if (!holder.empty() && holder != directory_->self()) return holder;
        }
#endif
        (void)code;
        return "";
    }

    asio::io_context& ioc_;
    const Options& options_;
#if GAME_HAS_REDIS
    std::unique_ptr<RoomDirectory> directory_;
#endif
    tcp::acceptor acceptor_;
    int connections_ = 0;
    // Holds the only lasting strong pointers. Once a room is erased, its sessions' weak pointers
    // expire and they may create or join another.
    std::map<std::string, std::shared_ptr<Room>> rooms_;
};

void Session::Run() {
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    // The stream's own limit would close with a handshake; the reader's (Read) comes first.
    ws_.read_message_max(std::uint64_t{1} << 40);
    beast::error_code ignore;
    // Sends small lines at once instead of holding them back to be joined with later ones.
    beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true), ignore);
    ws_.async_accept([self = shared_from_this()](beast::error_code ec) {
        if (ec) return self->server_.Gone(*self);
        self->Read();
    });
}

bool Session::Allowed() {
    const double rate = server_.options().rate, burst = 2 * rate;
    const auto now = std::chrono::steady_clock::now();
    // A bucket that refills with time and gives up one token per message. With a rate of 5 it
    // starts at 10, so ten messages may come at once, and after that one more for each 0.2
    // seconds. It never holds more than the burst, however long the client was silent.
    tokens_ = tokens_ < 0 ? burst : std::min(burst, tokens_ + rate * std::chrono::duration<double>(now - last_).count());
    last_ = now;
    if (tokens_ < 1.0) return false;
    tokens_ -= 1.0;
    return true;
}

void Session::Read() {
    // Read piece by piece, so that a message past the largest this server keeps ends the
    // connection at once, without waiting on its sender (a closing handshake would wait for a
    // client still pushing the rest of it).
    ws_.async_read_some(buffer_, 4096, [self = shared_from_this()](beast::error_code ec, size_t) {
        if (ec || self->buffer_.size() > kMaxFrame) {
            beast::error_code ignore;
            beast::get_lowest_layer(self->ws_).socket().shutdown(tcp::socket::shutdown_both, ignore);
            beast::get_lowest_layer(self->ws_).socket().close(ignore);
            return self->server_.Gone(*self);
        }
        // The pieces add up in the buffer until the message is complete, so the size check above
        // sees the whole of what has come so far.
        if (!self->ws_.is_message_done()) return self->Read();
        std::string text = beast::buffers_to_string(self->buffer_.data());
        self->buffer_.consume(self->buffer_.size());
        // Only a text message of allowed size reaches the bucket, so those refused here for size
        // or kind cost no token.
        if (text.size() > kMaxMessage) self->Send("refused a message is at most 512 bytes");
        else if (!self->ws_.got_text()) self->Send("refused messages are text");
        else if (!self->Allowed()) self->Send("refused too many messages; slow down");
        else self->server_.Message(self, text);
        if (!self->closing_) self->Read();
    });
}

void Session::Send(const std::string& text) {
    if (closing_) return;
    // A client that does not read fast enough is cut off, so that its queue cannot grow without
    // end.
    if (queue_.size() >= kMaxQueued) return Close("too slow");
    queue_.push_back(text);
    // The stream allows one write at a time. While one is running the text only joins the queue,
    // and the write's handler takes it from there.
    if (!writing_) Write();
}

void Session::Write() {
    if (queue_.empty()) return;
    writing_ = true;
    ws_.text(true);
    ws_.async_write(asio::buffer(queue_.front()), [self = shared_from_this()](beast::error_code ec, size_t) {
        self->writing_ = false;
        if (ec) return;
        self->queue_.pop_front();
        // A close asked for while messages were waiting is carried out here, after the last of
        // them.
        if (self->closing_ && self->queue_.empty()) {
            self->ws_.async_close(websocket::close_code::policy_error, [self](beast::error_code) {});
            return;
        }
        self->Write();
    });
}

// Closes at once only if nothing is queued; otherwise Write does it when the queue is empty. The
// reason given is not sent, so a caller who wants the client to know it must Send it first.
void Session::Close(const std::string&) {
    if (closing_) return;
    closing_ = true;
    if (!writing_ && queue_.empty())
        ws_.async_close(websocket::close_code::policy_error, [self = shared_from_this()](beast::error_code) {});
}

} // namespace

int Serve(const Options& options) {
    // Writing to a table that has ended, or to a closed connection, would otherwise kill the
    // server by this signal. Ignored, it comes back as an error in the write's handler.
    signal(SIGPIPE, SIG_IGN);
    asio::io_context ioc;
    Server server(ioc, options);
    const std::string why = server.Listen();
    if (!why.empty()) {
        std::fprintf(stderr, "scrow-server: %s\n", why.c_str());
        return 2;
    }
    // Comes after Listen, which sets up the directory that a reopened room may need for its code.
    // Connections made meanwhile wait, as no handler runs before ioc.run, so a player who resumes
    // finds the rooms in place.
    server.Reopen();
    asio::signal_set stop(ioc, SIGINT, SIGTERM);
    // Stops the loop without ending the matches: their seats files stay on disk, and the next
    // start takes them up again.
    stop.async_wait([&ioc](beast::error_code, int) { ioc.stop(); });
    ioc.run();
    return 0;
}

} // namespace server
