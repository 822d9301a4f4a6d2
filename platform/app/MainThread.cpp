/*
 * Collects calls from other threads in one mutex-guarded list, which the frame thread empties in
 * RunPending. Each post queues its item first and then calls the wake hook, so a sleeping loop
 * finds the work when it wakes. RunPending lets settlers and pumps go first, then takes the whole
 * list and runs it in posting order, putting delayed items back for a later frame.
 */
#include "MainThread.h"

#include <atomic>
#include <iterator>

namespace eng {
namespace {
struct Item {
    // Tells a call posted without an owner from one whose owner is gone: an empty token also
    // counts as expired.
    bool guarded;
    MainThread::Token owner;
    std::function<void()> call;
    int frames = 0; // frames still to wait
};
std::mutex g_mutex;
std::vector<Item> g_items;
std::atomic<bool> g_lockstep{false};
std::mutex g_settleMutex;
std::vector<std::pair<const void*, std::function<void()>>> g_settlers;
std::mutex g_wakeMutex;
std::function<void()> g_wake;

void Wake() {
    std::lock_guard<std::mutex> lock(g_wakeMutex);
    // Runs under g_wakeMutex, so once SetWake returns the old hook is no longer running; the hook
    // itself must not post or call SetWake.
    if (g_wake) g_wake();
}

std::vector<std::pair<const void*, std::function<void()>>> g_pumps; // frame thread only

void Remove(std::vector<std::pair<const void*, std::function<void()>>>& list, const void* key) {
    for (auto it = list.begin(); it != list.end();)
        it = it->first == key ? list.erase(it) : it + 1;
}
} // namespace

void MainThread::SetWake(std::function<void()> wake) {
    std::lock_guard<std::mutex> lock(g_wakeMutex);
    g_wake = std::move(wake);
}

void MainThread::SetLockstep(bool on) { g_lockstep = on; }
bool MainThread::Lockstep() { return g_lockstep; }

void MainThread::AddSettler(const void* key, std::function<void()> settle) {
    std::lock_guard<std::mutex> lock(g_settleMutex);
    g_settlers.emplace_back(key, std::move(settle));
}

void MainThread::RemoveSettler(const void* key) {
    std::lock_guard<std::mutex> lock(g_settleMutex);
    Remove(g_settlers, key);
}

void MainThread::AddPump(const void* key, std::function<void()> pump) { g_pumps.emplace_back(key, std::move(pump)); }

void MainThread::RemovePump(const void* key) { Remove(g_pumps, key); }

void MainThread::Post(std::function<void()> call) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_items.push_back({false, {}, std::move(call)});
    }
    Wake();
}

void MainThread::Post(Token owner, std::function<void()> call) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_items.push_back({true, std::move(owner), std::move(call)});
    }
    Wake();
}

void MainThread::PostLater(int frames, std::function<void()> call) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_items.push_back({false, {}, std::move(call), frames > 0 ? frames : 0});
    }
    Wake();
}

void MainThread::Settle() {
    if (!g_lockstep) return;
    std::lock_guard<std::mutex> lock(g_settleMutex);
    // The lock is held throughout, so a settler must not add or remove settlers.
    for (auto& s : g_settlers) s.second();
}

int MainThread::RunPending() {
    Settle();
    for (size_t i = 0; i < g_pumps.size(); ++i) g_pumps[i].second();
    std::vector<Item> items;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Calls run without the lock and may post again; what they post waits for the next
        // RunPending.
        items.swap(g_items);
    }
    int ran = 0;
    std::vector<Item> later;
    for (auto& it : items) {
        if (it.frames > 0) {
            // With frames = 2, two passes count down to 0 and the third runs the call.
            --it.frames;
            later.push_back(std::move(it));
            continue;
        }
        // Checked just before each call, so an owner ended by an earlier call in this batch is
        // respected.
        if (it.guarded && it.owner.expired()) continue;
        it.call();
        ++ran;
    }
    if (!later.empty()) {
        // Back in front of what was posted meanwhile, in the order they were given.
        std::lock_guard<std::mutex> lock(g_mutex);
        g_items.insert(g_items.begin(), std::make_move_iterator(later.begin()), std::make_move_iterator(later.end()));
    }
    return ran;
}

size_t MainThread::PendingCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // Includes delayed calls and those whose owner has expired.
    return g_items.size();
}

} // namespace eng
