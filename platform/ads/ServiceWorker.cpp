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
}

ServiceWorker::~ServiceWorker() {
    MainThread::RemoveSettler(this);
    Stop();
}

void ServiceWorker::After(std::chrono::milliseconds delay, std::function<void()> job) {
    std::lock_guard<std::mutex> lock(s_->mutex);
    if (s_->stopping) return;
    // In lockstep the answer comes at once; the frame loop waits for it before the next frame.
    if (MainThread::Lockstep()) delay = std::chrono::milliseconds(0);
    s_->jobs.push_back({Clock::now() + delay, s_->nextOrder++, std::move(job)});
    std::push_heap(s_->jobs.begin(), s_->jobs.end(), Later{});
    if (!thread_.joinable()) thread_ = std::thread([s = s_] { Loop(s); });
    s_->wake.notify_one();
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
        std::pop_heap(s->jobs.begin(), s->jobs.end(), Later{});
        Job job = std::move(s->jobs.back());
        s->jobs.pop_back();
        s->running = true;
        lock.unlock();
        job.run();
        job.run = nullptr; // what the job held goes here, off the lock
        lock.lock();
        s->running = false;
    }
    s->running = false;
    s->finished = true;
    s->idle.notify_all();
}

bool ServiceWorker::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(s_->mutex);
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
