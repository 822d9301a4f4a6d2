#pragma once
// A WebSocket client (Boost.Beast): connect, send a text message, wait for the next one. It
// knows nothing of what the messages say. One thread uses it; every wait has a timeout.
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
    const std::string& error() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace eng::net
