#pragma once
// A WebSocket client: connect, send a text message, wait for the next one. It knows nothing of
// what the messages say. One thread uses it; every wait has a timeout.
//
// Natively (Boost.Beast) Connect and Receive wait as long as they are told. The page cannot
// wait (the browser delivers its messages between frames; WebSocketClient_web.cpp, Emscripten's
// WebSocket API): there Connect only begins, and returns "" once under way (connecting() then
// holds until the handshake is done, and closed() with error() say when it failed); Send
// before then is held and sent once open; Receive never waits. A client that connects, polls
// connecting() and calls Receive(message, 0) once a frame behaves the same in both.
// On the page an empty host is the page's own server (ws://, or wss:// under https, to its
// /ws, which the page server passes on to the game's server), or the address of the page's
// ?server=HOST:PORT; the port is then not used.
#include <memory>
#include <string>

namespace eng::net {

class WebSocketClient {
public:
    WebSocketClient();
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // "" when connected, else one line saying why not.
    std::string Connect(const std::string& host, int port, double timeoutSeconds = 5.0);
    // "" when sent, else why not.
    std::string Send(const std::string& text);
    // The next message, waiting up to `timeoutSeconds`; false on timeout or when the
    // connection is gone (closed() then says so, and error() why).
    bool Receive(std::string& message, double timeoutSeconds);
    void Close();

    bool closed() const;
    // Under way: Connect has begun and the handshake is not done (only ever on the page).
    bool connecting() const;
    const std::string& error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng::net
