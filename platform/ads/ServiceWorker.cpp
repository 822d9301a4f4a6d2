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
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    // In lockstep the answer comes at once; the frame loop waits for it before the next frame.
    if (MainThread::Lockstep()) delay = std::chrono::milliseconds(0);
    jobs_.push_back({Clock::now() + delay, nextOrder_++, std::move(job)});
    std::push_heap(jobs_.begin(), jobs_.end(), Later{});
    if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
    wake_.notify_one();
}

void ServiceWorker::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        if (stopping_) break;
        if (jobs_.empty()) {
            idle_.notify_all();
            wake_.wait(lock);
            continue;
        }
        const auto due = jobs_.front().due;
        if (Clock::now() < due) {
            wake_.wait_until(lock, due);
            continue;
        }
        std::pop_heap(jobs_.begin(), jobs_.end(), Later{});
        Job job = std::move(jobs_.back());
        jobs_.pop_back();
        running_ = true;
        lock.unlock();
        job.run();
        job.run = nullptr; // what the job held goes here, off the lock
        lock.lock();
        running_ = false;
    }
    running_ = false;
    idle_.notify_all();
}

bool ServiceWorker::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return jobs_.empty() && !running_; });
}

size_t ServiceWorker::Busy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.size() + (running_ ? 1 : 0);
}

void ServiceWorker::Stop() {
    std::thread t;
    std::vector<Job> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
        t.swap(thread_);
        wake_.notify_all();
    }
    if (t.joinable()) t.join();
    // `dropped` goes here, with no lock held.
}

} // namespace eng
