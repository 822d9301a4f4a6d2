#pragma once
// scrow-server's rooms over WebSocket (Boost.Beast, one thread). A room has a short code and
// an optional pass, 2 or 4 seats and a host; its table runs in a process of its own
// (`scrow-server --table`, RoomTable.h) that the server feeds the seats' moves and whose lines
// it hands to each seat. The protocol, one text message a line:
//
//   client                          server
//   hello 1 NAME                    welcome 1
//   create 2|4 LEVEL [PASS]         room CODE SEAT TOKEN, then the lobby (the host is seat 0)
//   join CODE [PASS]                room CODE SEAT TOKEN, then the lobby
//   resume CODE TOKEN               room CODE SEAT TOKEN, then everything the seat was shown
//   turn SECONDS  (the host)        the lobby (the room's time for each question: 0 none, 5 to 600)
//   start  (the host)               started, then the table's lines for the seat
//   move WORDS                      taken WORDS (then the table carries it out), or refused WHY
//   leave                           left
//   ping                            pong
//
//   (join or resume a room another server holds: elsewhere HOST:PORT, to connect to instead)
//   lobby CODE SEATS LEVEL HOSTSEAT TURN / seat S bot|player NAME... / lobby-end
//   (every seat is open to players; a bot of the level plays each one nobody holds at the start)
//   late (the seat's time for a question ran out: at the basra prompt the answer is no, else
//   the room's level plays the rest of the seat's turn; the player keeps the seat)
//   name S NAME (a seat's name, sent when the match starts)
// Anything else, a message over its size or too many messages get "refused WHY", and change
// nothing.
#include <cstdint>
#include <string>

namespace server {

struct Options {
    std::string host = "127.0.0.1";
    int port = 8340;           // 0: any free port (printed)
    double pace = 1.0;         // the tables' game time against the wall clock; 0: as fast as they go
    double grace = 60.0;       // seconds a dropped player's seat waits before a bot plays it
    int turn = 120;            // a new room's seconds for each question to a seat (0: no limit)
    double rate = 20;          // messages a second one client may send (twice as many at once)
    int maxConnections = 2000;
    int maxRooms = 1000;
    std::string records;       // the rooms' records go here ("" : none)
    std::string self;          // this program, to start tables with
    std::string redis;         // HOST:PORT of the Redis that several servers share rooms through
    std::string advertise;     // the address players reach this server at ("": HOST:PORT it listens on)
};

// Runs until stopped (SIGINT, SIGTERM). 0, or 2 with one line when it cannot listen.
int Serve(const Options& options);

} // namespace server
