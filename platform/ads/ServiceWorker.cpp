#include "ServiceWorker.h"

#include <algorithm>

#include "platform/app/MainThread.h"

namespace eng {
namespace {
// Heap order: the job due first (and, at the same moment, given first) on top.
struct Later {
    template <class J>
    bool operator()(const J& a, const J& b) const {
        return a.due != b.due ? a.due > b.due : a.order > b.order;
    }
};
} // namespace

ServiceWorker::ServiceWorker() {
    MainThread::AddSettler(this, [this] { WaitIdle(std::chrono::milliseconds(5000)); });
    if (!GAME_SERVICE_THREADS) MainThread::AddPump(this, [this] { RunDue(Clock::now()); });
}

ServiceWorker::~ServiceWorker() {
    MainThread::RemoveSettler(this);
    MainThread::RemovePump(this);
    Stop();
}

void ServiceWorker::After(std::chrono::milliseconds delay, std::function<void()> job) {
    std::lock_guard<std::mutex> lock(s_->mutex);
    if (s_->stopping) return;
    // In lockstep the answer comes at once; the frame loop waits for it before the next frame.
    if (MainThread::Lockstep()) delay = std::chrono::milliseconds(0);
    s_->jobs.push_back({Clock::now() + delay, s_->nextOrder++, std::move(job)});
    std::push_heap(s_->jobs.begin(), s_->jobs.end(), Later{});
    if (GAME_SERVICE_THREADS && !thread_.joinable()) thread_ = std::thread([s = s_] { Loop(s); });
    s_->wake.notify_one();
}

void ServiceWorker::RunFirst(State& s, std::unique_lock<std::mutex>& lock) {
    std::pop_heap(s.jobs.begin(), s.jobs.end(), Later{});
    Job job = std::move(s.jobs.back());
    s.jobs.pop_back();
    s.running = true;
    lock.unlock();
    job.run();
    job.run = nullptr; // what the job held goes here, off the lock
    lock.lock();
    s.running = false;
}

void ServiceWorker::RunDue(Clock::time_point until) {
    std::unique_lock<std::mutex> lock(s_->mutex);
    // A job may give the worker another one (a task's continuation); it runs here too when due.
    while (!s_->stopping && !s_->jobs.empty() && s_->jobs.front().due <= until) RunFirst(*s_, lock);
}

void ServiceWorker::Loop(const std::shared_ptr<State>& s) {
    std::unique_lock<std::mutex> lock(s->mutex);
    for (;;) {
        if (s->stopping) break;
        if (s->jobs.empty()) {
            s->idle.notify_all();
            s->wake.wait(lock);
            continue;
        }
        const auto due = s->jobs.front().due;
        if (Clock::now() < due) {
            s->wake.wait_until(lock, due);
            continue;
        }
        RunFirst(*s, lock);
    }
    s->running = false;
    s->finished = true;
    s->idle.notify_all();
}

bool ServiceWorker::WaitIdle(std::chrono::milliseconds timeout) {
    if (!GAME_SERVICE_THREADS) {
        // Nothing else runs the jobs: wait for each in turn here, as far as the timeout goes.
        const auto end = Clock::now() + timeout;
        for (;;) {
            Clock::time_point next;
            {
                std::lock_guard<std::mutex> lock(s_->mutex);
                if (s_->jobs.empty()) return true;
                next = s_->jobs.front().due;
            }
            if (next > end) return false;
            std::this_thread::sleep_until(next);
            RunDue(next);
        }
    }
    std::unique_lock<std::mutex> lock(s_->mutex);
    if (s_->jobs.empty() && !s_->running) return true; // the usual case, without reading the clock
    return s_->idle.wait_for(lock, timeout, [this] { return s_->jobs.empty() && !s_->running; });
}

size_t ServiceWorker::Busy() const {
    std::lock_guard<std::mutex> lock(s_->mutex);
    return s_->jobs.size() + (s_->running ? 1 : 0);
}

bool ServiceWorker::Stop(std::chrono::milliseconds wait) {
    std::thread t;
    std::vector<Job> dropped;
    bool done;
    {
        std::unique_lock<std::mutex> lock(s_->mutex);
        s_->stopping = true;
        dropped.swap(s_->jobs);
        t.swap(thread_);
        s_->wake.notify_all();
        done = !t.joinable() || s_->idle.wait_for(lock, wait, [this] { return s_->finished; });
    }
    if (t.joinable()) {
        if (done)
            t.join();
        else
            t.detach(); // stuck in a job: it finishes on its own, holding only the shared state
    }
    // `dropped` goes here, with no lock held.
    return done;
}

} // namespace eng
