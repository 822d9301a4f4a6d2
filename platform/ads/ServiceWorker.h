#pragma once
// The worker thread of a stand-in network service (the advert service, the cloud database).
//
// A real service answers from its own threads some time after it is asked; this worker does
// the same: After(delay, job) runs the job on the worker thread once the delay has passed in
// real time. Jobs due at the same moment run in the order they were given. Nothing here
// touches the scene: whoever gives a job makes sure that what the job reaches is still alive
// (components hand their answers to the frame thread through MainThread with an owner token).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class ServiceWorker {
public:
    using Clock = std::chrono::steady_clock;

    ServiceWorker();
    // Jobs still waiting are dropped; a job that is running is finished first.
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

    // Drops every waiting job and stops the thread (joins it).
    void Stop();

private:
    struct Job {
        Clock::time_point due;
        uint64_t order;
        std::function<void()> run;
    };
    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Job> jobs_; // a heap: the earliest due first
    uint64_t nextOrder_ = 0;
    bool running_ = false;  // a job is running now
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace eng
