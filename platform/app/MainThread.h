#pragma once
// A queue of calls for the frame thread. Worker threads (the advert service, the cloud
// lookup) Post() work here; the frame loop runs it at the start of each frame. A call
// posted with an owner token is dropped if the token has expired by then, so a callback
// never reaches a component that has been destroyed.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace eng {

class MainThread {
public:
    using Token = std::weak_ptr<void>;
    static void Post(std::function<void()> call);
    static void Post(Token owner, std::function<void()> call);
    // Runs everything posted so far (frame thread only). Returns how many ran.
    static int RunPending();
    static size_t PendingCount();
};

} // namespace eng
