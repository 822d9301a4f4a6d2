#pragma once
// Which server process holds which room, when several share one directory of rooms in Redis
// (hiredis). A room's code maps to the address its players connect to; a process claims a
// code when it creates the room (no other process can then take it) and lets it go when the
// room closes. Each call is one short command to a Redis nearby, made on the server's thread.
#include <memory>
#include <string>

namespace server {

class RoomDirectory {
public:
    // "HOST:PORT" of Redis, and the address this process's players connect to.
    RoomDirectory(std::string redis, std::string self);
    ~RoomDirectory();

    // "" when connected, else one line saying why not.
    std::string Connect();
    // Claims `code` for this process: false when another holds it (or on a failure: error()).
    bool Claim(const std::string& code);
    // The address holding `code`: "" when none does (or on a failure: error()).
    std::string Holder(const std::string& code);
    // Lets the code go, if this process holds it.
    void Release(const std::string& code);

    const std::string& self() const { return self_; }
    const std::string& error() const { return error_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string redis_, self_, error_;
};

} // namespace server
