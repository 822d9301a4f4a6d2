#include "MainThread.h"

namespace eng {
namespace {
struct Item {
    bool guarded;
    MainThread::Token owner;
    std::function<void()> call;
};
std::mutex g_mutex;
std::vector<Item> g_items;
} // namespace

void MainThread::Post(std::function<void()> call) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_items.push_back({false, {}, std::move(call)});
}

void MainThread::Post(Token owner, std::function<void()> call) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_items.push_back({true, std::move(owner), std::move(call)});
}

int MainThread::RunPending() {
    std::vector<Item> items;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        items.swap(g_items);
    }
    int ran = 0;
    for (auto& it : items) {
        if (it.guarded && it.owner.expired()) continue;
        it.call();
        ++ran;
    }
    return ran;
}

size_t MainThread::PendingCount() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_items.size();
}

} // namespace eng
