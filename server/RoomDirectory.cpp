/*
 * Keeps room claims as Redis keys, one per room code, with the claiming process's address as the
 * value. Claim, Holder and Release first pass through Usable, which reopens a broken connection by
 * way of Connect, then send one command and free its reply. Claim and Holder clear error_ on
 * entry, so a false or empty result with no error means a taken or unheld code rather than a
 * failure. They share one hiredis context without a lock, so calls must not overlap across
 * threads.
 */
#include "RoomDirectory.h"

#include <hiredis/hiredis.h>

namespace server {

namespace {
constexpr const char* kPrefix = "scrow:room:";
constexpr int kRoomSeconds = 2 * 24 * 3600; // a claim outlives any match, and goes by itself
} // namespace

struct RoomDirectory::Impl {
    redisContext* c = nullptr;
    ~Impl() {
        if (c) redisFree(c);
    }
};

RoomDirectory::RoomDirectory(std::string redis, std::string self)
    : impl_(std::make_unique<Impl>()), redis_(std::move(redis)), self_(std::move(self)) {}
// Defined here because unique_ptr needs the complete Impl to destroy it.
RoomDirectory::~RoomDirectory() = default;

std::string RoomDirectory::Connect() {
    // Splits at the last colon: "cache:6379" gives host "cache" and port 6379.
    const size_t colon = redis_.rfind(':');
    if (colon == std::string::npos) return "--redis needs HOST:PORT, not " + redis_;
    const std::string host = redis_.substr(0, colon);
    int port = 0;
    try {
        port = std::stoi(redis_.substr(colon + 1));
    } catch (...) {
        return "--redis needs HOST:PORT, not " + redis_;
    }
    // Two seconds, for connecting and then for each command, bounds how long an unresponsive Redis
    // can hold up the caller.
    timeval timeout{2, 0};
    if (impl_->c) redisFree(impl_->c);
    impl_->c = redisConnectWithTimeout(host.c_str(), port, timeout);
    if (!impl_->c || impl_->c->err)
        return "cannot reach Redis at " + redis_ + ": " + (impl_->c ? impl_->c->errstr : "out of memory") +
               " (start it, or leave --redis out to keep the rooms in this process)";
    redisSetTimeout(impl_->c, timeout);
    return "";
}

// A connection that broke (Redis restarted) is made again once before a command.
static bool Usable(RoomDirectory& d, redisContext*& c, std::string& error) {
    if (c && !c->err) return true;
    if (c) redisFree(c);
    // c refers to the pointer inside Impl, so clearing it keeps Connect from freeing the same
    // context again.
    c = nullptr;
    const std::string why = d.Connect();
    if (!why.empty()) error = why;
    return why.empty();
}

bool RoomDirectory::Claim(const std::string& code) {
    error_.clear();
    if (!Usable(*this, impl_->c, error_)) return false;
    const std::string key = kPrefix + code;
    auto* r = static_cast<redisReply*>(redisCommand(impl_->c, "SET %s %s NX EX %d", key.c_str(), self_.c_str(), kRoomSeconds));
    // A null reply means the connection failed; hiredis marks the context with the error, and the
    // next call reconnects.
    if (!r) {
        error_ = std::string("Redis: ") + impl_->c->errstr;
        return false;
    }
    // With NX, Redis answers with a status when the key was set and with nil when it already
    // existed, even if this process set it.
    const bool ok = r->type == REDIS_REPLY_STATUS;
    if (r->type == REDIS_REPLY_ERROR) error_ = std::string("Redis: ") + r->str;
    freeReplyObject(r);
    return ok;
}

std::string RoomDirectory::Holder(const std::string& code) {
    error_.clear();
    if (!Usable(*this, impl_->c, error_)) return "";
    const std::string key = kPrefix + code;
    auto* r = static_cast<redisReply*>(redisCommand(impl_->c, "GET %s", key.c_str()));
    if (!r) {
        error_ = std::string("Redis: ") + impl_->c->errstr;
        return "";
    }
    std::string out = r->type == REDIS_REPLY_STRING ? std::string(r->str, r->len) : "";
    if (r->type == REDIS_REPLY_ERROR) error_ = std::string("Redis: ") + r->str;
    freeReplyObject(r);
    return out;
}

void RoomDirectory::Release(const std::string& code) {
    // Only this process's claim goes: compared and deleted in one step on the Redis side.
    if (!Usable(*this, impl_->c, error_)) return;
    const std::string key = kPrefix + code;
    // The 1 tells EVAL that one key follows, then the argument. hiredis passes each %s as a single
    // argument, so the script's spaces do not split it.
    auto* r = static_cast<redisReply*>(redisCommand(
        impl_->c, "EVAL %s 1 %s %s", "if redis.call('GET', KEYS[1]) == ARGV[1] then return redis.call('DEL', KEYS[1]) end return 0",
        key.c_str(), self_.c_str()));
    if (r) freeReplyObject(r);
}

} // namespace server
