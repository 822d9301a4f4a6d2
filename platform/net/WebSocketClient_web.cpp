// The page's WebSocket client: the browser's own WebSocket, through Emscripten's API. Nothing
// here waits: the browser runs the callbacks between frames, and they only fill the inbox.
#include <emscripten/emscripten.h>
#include <emscripten/websocket.h>

#include <cstdlib>
#include <deque>

#include "WebSocketClient.h"

namespace eng::net {

namespace {

constexpr size_t kMaxMessage = 64 * 1024;   // a server's line is far shorter: past it the server is not ours
constexpr size_t kMaxUnread = 4096;         // messages waiting for the game to read them
constexpr size_t kMaxHeld = 256;            // messages sent before the connection is open
constexpr unsigned long long kMaxBuffered = 1u << 20; // bytes the browser has not sent yet

// The address to connect to, or "!" and why not. ws:// for a page served over http, wss://
// under https (a secure page may not open a plain socket). The page's ?server= names a host
// and a port only: a link cannot point the page at a path or another scheme.
EM_JS(char*, SocketUrl, (const char* hostText, int port), {
    var out = function(s) {
        var n = lengthBytesUTF8(s) + 1;
        var p = _malloc(n);
        stringToUTF8(s, p, n);
        return p;
    };
    if (typeof location === "undefined" || !location.host) return out("!there is no page to reach a server from");
    var scheme = location.protocol === "https:" ? "wss://" : "ws://";
    var host = UTF8ToString(hostText);
    if (host) return out(scheme + (host.indexOf(":") >= 0 ? "[" + host + "]" : host) + ":" + port + "/");
    var asked = new URLSearchParams(location.search).get("server");
    if (asked === null) return out(scheme + location.host + "/ws");
    var esc = String.fromCharCode(92); // a backslash (this source passes through C's preprocessor)
    var hostPort = new RegExp("^([A-Za-z0-9.-]{1,253}|" + esc + "[[0-9A-Fa-f:.]{2,45}" + esc + "])(:[0-9]{1,5})?$");
    if (!hostPort.test(asked))
        return out("!the page's ?server= is not HOST or HOST:PORT");
    return out(scheme + asked + "/");
});

} // namespace

struct WebSocketClient::Impl {
    EMSCRIPTEN_WEBSOCKET_T socket = 0;
    std::string url;
    bool open = false;
    bool connecting = false;
    double deadline = 0; // ms, for the handshake
    std::deque<std::string> inbox, held;
    std::string error;

    void Fail(const std::string& why) {
        if (error.empty()) error = why;
        Drop();
    }
    // The socket goes; what was read stays readable.
    void Drop() {
        open = false;
        connecting = false;
        held.clear();
        if (socket > 0) {
            emscripten_websocket_close(socket, 1000, "");
            emscripten_websocket_delete(socket); // its callbacks go with it
            socket = 0;
        }
    }
    std::string Write(const std::string& text) {
        unsigned long long buffered = 0;
        emscripten_websocket_get_buffered_amount(socket, &buffered);
        if (buffered > kMaxBuffered) {
            Fail("send: the server takes nothing (" + url + ")");
            return error;
        }
        if (emscripten_websocket_send_utf8_text(socket, text.c_str()) != EMSCRIPTEN_RESULT_SUCCESS) {
            Fail("send: the browser refused the message");
            return error;
        }
        return "";
    }

    static EM_BOOL Opened(int, const EmscriptenWebSocketOpenEvent*, void* user) {
        Impl& m = *static_cast<Impl*>(user);
        m.connecting = false;
        m.open = true;
        while (m.open && !m.held.empty()) {
            const std::string text = std::move(m.held.front());
            m.held.pop_front();
            m.Write(text);
        }
        return EM_TRUE;
    }
    static EM_BOOL Message(int, const EmscriptenWebSocketMessageEvent* e, void* user) {
        Impl& m = *static_cast<Impl*>(user);
        if (!e->isText) return EM_TRUE; // the server speaks text; anything else is not for us
        // A text message comes with its terminating NUL.
        const size_t n = e->numBytes > 0 ? e->numBytes - 1 : 0;
        if (n > kMaxMessage) {
            m.Fail("receive: a message of " + std::to_string(n) + " bytes (" + m.url + " is not a game server)");
        } else if (m.inbox.size() >= kMaxUnread) {
            m.Fail("receive: more than " + std::to_string(kMaxUnread) + " messages unread");
        } else {
            m.inbox.emplace_back(reinterpret_cast<const char*>(e->data), n);
        }
        return EM_TRUE;
    }
    static EM_BOOL Error(int, const EmscriptenWebSocketErrorEvent*, void* user) {
        Impl& m = *static_cast<Impl*>(user);
        // The browser tells a page nothing more of why.
        if (m.error.empty()) m.error = (m.open ? "the connection to " : "cannot connect to ") + m.url;
        return EM_TRUE;
    }
    static EM_BOOL Closed(int, const EmscriptenWebSocketCloseEvent* e, void* user) {
        Impl& m = *static_cast<Impl*>(user);
        const bool wasOpen = m.open;
        if (m.error.empty())
            m.error = wasOpen ? "the server closed the connection (" + std::to_string(e->code) + ")"
                              : "cannot connect to " + m.url;
        else if (wasOpen && m.error.rfind("the connection to ", 0) == 0)
            m.error += " was lost";
        m.Drop();
        return EM_TRUE;
    }
};

WebSocketClient::WebSocketClient() : impl_(std::make_unique<Impl>()) {}
WebSocketClient::~WebSocketClient() { Close(); }

std::string WebSocketClient::Connect(const std::string& host, int port, double timeoutSeconds) {
    Impl& m = *impl_;
    m.Drop();
    m.error.clear();
    m.inbox.clear();
    if (!emscripten_websocket_is_supported()) return m.error = "this browser has no WebSocket";
    if (!host.empty() && (port < 1 || port > 65535)) return m.error = "not a port: " + std::to_string(port);
    char* url = SocketUrl(host.c_str(), port);
    m.url = url ? url : "!the page gave no address";
    std::free(url);
    if (m.url[0] == '!') {
        m.error = m.url.substr(1);
        m.url.clear();
        return m.error;
    }
    EmscriptenWebSocketCreateAttributes attributes;
    emscripten_websocket_init_create_attributes(&attributes);
    attributes.url = m.url.c_str();
    attributes.protocols = nullptr;
    attributes.createOnMainThread = EM_TRUE;
    const EMSCRIPTEN_WEBSOCKET_T socket = emscripten_websocket_new(&attributes);
    if (socket <= 0) return m.error = "cannot open a WebSocket to " + m.url;
    m.socket = socket;
    m.connecting = true;
    m.deadline = emscripten_get_now() + timeoutSeconds * 1000.0;
    emscripten_websocket_set_onopen_callback(socket, &m, Impl::Opened);
    emscripten_websocket_set_onmessage_callback(socket, &m, Impl::Message);
    emscripten_websocket_set_onerror_callback(socket, &m, Impl::Error);
    emscripten_websocket_set_onclose_callback(socket, &m, Impl::Closed);
    return "";
}

std::string WebSocketClient::Send(const std::string& text) {
    Impl& m = *impl_;
    if (connecting()) {
        if (m.held.size() >= kMaxHeld) return "send: the connection is not open yet";
        m.held.push_back(text);
        return "";
    }
    if (!m.open) return m.error.empty() ? "not connected" : m.error;
    return m.Write(text);
}

bool WebSocketClient::Receive(std::string& message, double) {
    Impl& m = *impl_;
    connecting(); // a handshake past its time fails here
    if (m.inbox.empty()) return false;
    message = std::move(m.inbox.front());
    m.inbox.pop_front();
    return true;
}

void WebSocketClient::Close() { impl_->Drop(); }

bool WebSocketClient::closed() const { return !impl_->open && !impl_->connecting; }

bool WebSocketClient::connecting() const {
    Impl& m = *impl_;
    if (m.connecting && emscripten_get_now() > m.deadline) m.Fail("no answer from " + m.url + " in time");
    return m.connecting;
}

const std::string& WebSocketClient::error() const { return impl_->error; }

} // namespace eng::net
