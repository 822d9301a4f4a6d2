/*
 * Turns Boost.Beast's asynchronous operations into calls that wait. A call that waits starts its
 * operation, then runs the io_context on the caller's own thread until a handler sets a flag or
 * the time is up. No other thread runs it, so nothing is read between calls. Send and Receive both
 * start the one pending read, which renews itself and fills the inbox in order of arrival. Connect
 * must succeed before either can use the socket.
 */
#include "WebSocketClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>

namespace eng::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

constexpr double kSendSeconds = 10.0;

struct WebSocketClient::Impl {
    // Declared before the stream that refers to it, so it is built first and destroyed last;
    // handlers still pending then are dropped without being run.
    asio::io_context ioc;
    websocket::stream<beast::tcp_stream> ws{ioc};
    beast::flat_buffer buffer;
    std::deque<std::string> inbox;
    bool open = false;
    // Beast allows one read at a time on a stream, so this keeps Send and Receive from starting a
    // second.
    bool reading = false;
    std::string error;

    // The first error stays: a later one is often only the echo of the socket having gone.
    void Fail(const std::string& what, const beast::error_code& ec) {
        open = false;
        if (error.empty()) error = what + ": " + ec.message();
    }

    void StartRead() {
        if (reading || !open) return;
        reading = true;
        ws.async_read(buffer, [this](beast::error_code ec, size_t) {
            reading = false;
            if (ec) {
                Fail("receive", ec);
                return;
            }
            inbox.push_back(beast::buffers_to_string(buffer.data()));
            // async_read appends to the buffer, so without this the next message would begin with
            // the text of this one.
            buffer.consume(buffer.size());
            StartRead(); // the next one is read as it comes
        });
    }

    // Runs the queued work for up to `seconds`, or until `done` holds.
    template <class Done>
    void RunFor(double seconds, Done done) {
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
        // An io_context that has run out of work stays stopped, and would return at once from
        // every later run without this.
        ioc.restart();
        if (seconds <= 0) {
            ioc.poll(); // what is ready, without waiting
            return;
        }
        while (!done() && std::chrono::steady_clock::now() < until) {
            // Zero means that the time is up or that no work is left to wait for.
            if (ioc.run_one_until(until) == 0) break;
        }
    }
};

WebSocketClient::WebSocketClient() : impl_(std::make_unique<Impl>()) {}
WebSocketClient::~WebSocketClient() { Close(); }

std::string WebSocketClient::Connect(const std::string& host, int port, double timeoutSeconds) {
    Impl& m = *impl_;
    bool done = false;
    beast::error_code result;
    tcp::resolver resolver(m.ioc);
    beast::error_code ec;
    auto endpoints = resolver.resolve(host, std::to_string(port), ec);
    if (ec) return "cannot resolve " + host + ": " + ec.message();
    // One deadline covers both the TCP connect and the handshake that follows it.
    beast::get_lowest_layer(m.ws).expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(timeoutSeconds)));
    beast::get_lowest_layer(m.ws).async_connect(endpoints, [&](beast::error_code e, const tcp::endpoint&) {
        if (e) {
            result = e;
            done = true;
            return;
        }
        m.ws.async_handshake(host + ":" + std::to_string(port), "/", [&](beast::error_code e2) {
            result = e2;
            done = true;
        });
    });
    // The extra second lets the stream's own timeout report first: with 5 s the handler gets its
    // error at 5, and this loop would give up at 6.
    m.RunFor(timeoutSeconds + 1.0, [&] { return done; });
    if (!done) return "no answer from " + host + ":" + std::to_string(port) + " in time";
    if (result) return "cannot connect to " + host + ":" + std::to_string(port) + ": " + result.message();
    // The connect deadline would otherwise stay on the stream and cut off later reads and writes.
    beast::get_lowest_layer(m.ws).expires_never();
    beast::error_code ignore;
    beast::get_lowest_layer(m.ws).socket().set_option(tcp::no_delay(true), ignore); // moves are small and wait for their answer
    m.open = true;
    m.error.clear();
    return "";
}

std::string WebSocketClient::Send(const std::string& text) {
    Impl& m = *impl_;
    if (!m.open) return m.error.empty() ? "not connected" : m.error;
    // Written while the messages that come in meanwhile are read (a server may answer
    // before it has read all of a long message).
    bool sent = false;
    m.ws.text(true);
    // The buffer only points at the caller's text, so the text has to outlive the write.
    m.ws.async_write(asio::buffer(text), [&m, &sent](beast::error_code ec, size_t) {
        sent = true;
        if (ec) m.Fail("send", ec);
    });
    m.StartRead();
    m.RunFor(kSendSeconds, [&] { return sent; });
    if (!sent) {
        // Set before the socket is closed, so that the cancelled handlers, which go through Fail,
        // cannot put their own error in its place.
        m.error = "send: no progress in " + std::to_string(static_cast<int>(kSendSeconds)) + " s";
        m.open = false;
        beast::error_code ec;
        beast::get_lowest_layer(m.ws).socket().close(ec);
        // These handlers refer to `sent`, which ends with this call, so they get up to a second to
        // run first.
        m.RunFor(1.0, [&] { return sent && !m.reading; }); // the cancelled handlers run
    }
    // A read that failed during the write also clears `open`, so Send can report an error even
    // though its own write went through.
    return m.open ? "" : m.error;
}

bool WebSocketClient::Receive(std::string& message, double timeoutSeconds) {
    Impl& m = *impl_;
    // Messages already read are handed out first, even after the connection has gone; the network
    // is run only when none is left.
    if (m.inbox.empty()) {
        m.StartRead();
        m.RunFor(timeoutSeconds, [&m] { return !m.inbox.empty() || !m.open; });
    }
    if (m.inbox.empty()) return false;
    message = std::move(m.inbox.front());
    m.inbox.pop_front();
    return true;
}

void WebSocketClient::Close() {
    Impl& m = *impl_;
    if (!m.open) return;
    // Cleared first so that StartRead begins no new read; the socket then closes without a
    // WebSocket close frame.
    m.open = false;
    beast::error_code ec;
    beast::get_lowest_layer(m.ws).socket().shutdown(tcp::socket::shutdown_both, ec);
    beast::get_lowest_layer(m.ws).socket().close(ec);
}

bool WebSocketClient::closed() const { return !impl_->open; }
bool WebSocketClient::connecting() const { return false; } // Connect waits for the handshake
const std::string& WebSocketClient::error() const { return impl_->error; }

} // namespace eng::net
