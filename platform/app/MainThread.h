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
    // Runs `call` at the start of the frame `frames` frames after the next one (0: the next
    // one, as Post). Lockstep uses it to give an answer that comes late a fixed number of
    // frames later, the same on every machine.
    static void PostLater(int frames, std::function<void()> call);
    // Runs everything posted so far (frame thread only). Returns how many ran.
    static int RunPending();
    // In lockstep mode, waits until every worker has answered (RunPending does this first).
    static void Settle();
    static size_t PendingCount();
    // Called (on the posting thread) after every Post: a frame loop asleep until its next
    // wake is woken by it. Empty: nothing is called.
    static void SetWake(std::function<void()> wake);

    // Lockstep mode, for headless runs that must give the same log on every run: services
    // answer at once instead of after a real-time delay, and before each frame the frame
    // loop waits until every worker has answered. So an answer always lands in the frame
    // after the request, whatever the machine's speed.
    static void SetLockstep(bool on);
    static bool Lockstep();
    // Workers register how to wait for them to go idle (and unregister before they go).
    static void AddSettler(const void* key, std::function<void()> settle);
    static void RemoveSettler(const void* key);
    // Work of the frame thread's own that runs at the start of every RunPending, before the
    // queue is emptied (a service worker built without a thread runs its due jobs here).
    static void AddPump(const void* key, std::function<void()> pump);
    static void RemovePump(const void* key);
};

// The life of an object as other threads see it: hand a Token() to every call posted for it,
// and End() it when the object goes (in OnDestroy); the calls still queued are then dropped.
class Lifetime {
public:
    MainThread::Token Token() const { return alive_; }
    void End() { alive_.reset(); }

private:
    std::shared_ptr<void> alive_ = std::make_shared<int>(0);
};

} // namespace eng
