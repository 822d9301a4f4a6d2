#include "TableJournal.h"

#include <utility>

namespace {

struct Entry {
    uint64_t id;
    MoveJournal::Listener listener;
};

// One journal per thread: the table runs on one thread, and a program that runs tables on
// several (a test runner, a benchmark) keeps their moves apart.
struct State {
    std::vector<Entry> listeners;
    std::vector<MoveEvent> round;
    uint64_t nextId = 1;
    uint64_t announced = 0;
};

State& Journal() {
    thread_local State state;
    return state;
}

} // namespace

const char* NameOf(Move move) {
    switch (move) {
    case Move::Draw: return "Draw";
    case Move::TakePile: return "Take pile";
    case Move::PutBack: return "Put back";
    case Move::Keep: return "Keep";
    case Move::Discard: return "Discard";
    case Move::PowerStarted: return "Power started";
    case Move::PowerEnded: return "Power ended";
    case Move::Swap: return "Swap";
    case Move::Look: return "Look";
    case Move::Throw: return "Throw";
    case Move::BasraRight: return "Basra right";
    case Move::BasraWrong: return "Basra wrong";
    case Move::ScrowCall: return "Scrow call";
    case Move::HandOver: return "Hand over";
    case Move::RoundEnd: return "Round end";
    }
    return "?";
}

MoveJournal::Subscription& MoveJournal::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Reset();
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void MoveJournal::Subscription::Reset() {
    if (id_ == 0) return;
    auto& list = Journal().listeners;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->id != id_) continue;
        list.erase(it);
        break;
    }
    id_ = 0;
}

MoveJournal::Subscription MoveJournal::Subscribe(Listener listener) {
    State& s = Journal();
    const uint64_t id = s.nextId++;
    s.listeners.push_back({id, std::move(listener)});
    return Subscription(id);
}

void MoveJournal::Announce(const MoveEvent& event) {
    State& s = Journal();
    s.round.push_back(event);
    s.announced += 1;
    // Listeners may come and go while one runs: walk by id, up to the last one there now, and
    // look each up again (a listener removed on the way is passed over).
    const uint64_t last = s.nextId;
    uint64_t after = 0;
    for (;;) {
        const Entry* next = nullptr;
        for (const Entry& e : s.listeners)
            if (e.id > after && e.id < last && (!next || e.id < next->id)) next = &e;
        if (!next) break;
        after = next->id;
        const Listener listener = next->listener; // the entry may go while it runs
        listener(event);
    }
}

void MoveJournal::NewRound() { Journal().round.clear(); }

const std::vector<MoveEvent>& MoveJournal::ThisRound() { return Journal().round; }

uint64_t MoveJournal::Announced() { return Journal().announced; }
