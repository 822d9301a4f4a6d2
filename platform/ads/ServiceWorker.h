#pragma once
// The worker thread of a stand-in network service (the advert service, the cloud database).
//
// A real service answers from its own threads some time after it is asked; this worker does
// the same: After(delay, job) runs the job on the worker thread once the delay has passed in
// real time. Jobs due at the same moment run in the order they were given. Nothing here
// touches the scene: whoever gives a job makes sure that what the job reaches is still alive
// (components hand their answers to the frame thread through MainThread with an owner token).
//
// A job may hang (a stuck network call, a file that never answers); stopping the worker then
// waits only so long, and leaves the thread to finish the job on its own.
//
// Built without threads (GAME_SERVICE_THREADS=0, the browser build), the worker has no thread
// of its own: its jobs wait in the same queue and run on the frame thread once due, at the
// start of a frame before the main-thread queue is emptied (MainThread::AddPump). An answer
// still arrives some time after the request, through the main-thread queue, never inside it.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#ifndef GAME_SERVICE_THREADS
#define GAME_SERVICE_THREADS 1
#endif

namespace eng {

class ServiceWorker {
public:
    using Clock = std::chrono::steady_clock;
    // How long stopping waits for a job that is running.
    static constexpr std::chrono::milliseconds kStopWait{2000};

    ServiceWorker();
    // Jobs still waiting are dropped; a job that is running is waited for, up to kStopWait.
    ~ServiceWorker();
    ServiceWorker(const ServiceWorker&) = delete;
    ServiceWorker& operator=(const ServiceWorker&) = delete;

    // Runs `job` on the worker thread after `delay` (the thread starts with the first job).
    void After(std::chrono::milliseconds delay, std::function<void()> job);

    // Waits, up to `timeout` of real time, until no job is waiting or running.
    // Returns true when the worker went idle. (Tests and shutdown use it.)
    bool WaitIdle(std::chrono::milliseconds timeout);

    // Jobs waiting or running.
    size_t Busy() const;

    // Drops every waiting job and stops the thread. A job still running after `wait` is left
    // to finish on a detached thread (which then touches nothing of this object), and Stop
    // returns false; whoever gave the job must drop its answer.
    bool Stop(std::chrono::milliseconds wait = kStopWait);

private:
    struct Job {
        Clock::time_point due;
        uint64_t order;
        std::function<void()> run;
    };
    // Shared with the thread, so that a thread left to finish a job outlives nothing it uses.
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable idle;
        std::vector<Job> jobs; // a heap: the earliest due first
        uint64_t nextOrder = 0;
        bool running = false;  // a job is running now
        bool stopping = false;
        bool finished = false; // the thread has left its loop
    };
    static void Loop(const std::shared_ptr<State>& s);
    // Runs the earliest job with the lock let go meanwhile (held on entry and on return).
    static void RunFirst(State& s, std::unique_lock<std::mutex>& lock);
    // Runs the jobs due by `until`, the earliest first (the thread-less form).
    void RunDue(Clock::time_point until);

    std::shared_ptr<State> s_ = std::make_shared<State>();
    std::thread thread_; // under s_->mutex
};

} // namespace eng
