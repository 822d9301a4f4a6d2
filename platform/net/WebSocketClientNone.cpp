// The WebSocket client of a build that has none (built without Boost, or for another
// machine): every connection fails with one line saying so.
#include "WebSocketClient.h"

namespace eng::net {

struct WebSocketClient::Impl {
    std::string error = "this build of the game has no network client (it was built without Boost)";
};

WebSocketClient::WebSocketClient() : impl_(std::make_unique<Impl>()) {}
WebSocketClient::~WebSocketClient() = default;
std::string WebSocketClient::Connect(const std::string&, int, double) { return impl_->error; }
std::string WebSocketClient::Send(const std::string&) { return impl_->error; }
bool WebSocketClient::Receive(std::string&, double) { return false; }
void WebSocketClient::Close() {}
bool WebSocketClient::closed() const { return true; }
bool WebSocketClient::connecting() const { return false; }
const std::string& WebSocketClient::error() const { return impl_->error; }

} // namespace eng::net
