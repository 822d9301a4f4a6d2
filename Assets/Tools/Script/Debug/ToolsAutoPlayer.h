#pragma once
// A simple, sensible human player that plays only by taps (through the real ray) and the
// basra prompt's buttons. It remembers the cards it has seen (its first two, what it drew or
// picked, what it looked at, every pile top), keeps low cards, uses the powers, tries a basra
// on a card it knows to match the pile top (and now and then on a hunch), and makes the scrow
// call when the total it knows is low. Its choices follow its own seeded generator, so a
// match plays the same for the same seed on every machine.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/random/Random.h"

enum class HumanTurn;

namespace eng {
class GameObject;
}

namespace tools {

class MatchRunner;
class Table;

class AutoPlayer {
public:
    explicit AutoPlayer(uint64_t seed);

    // Call before every frame: queues the next tap or button press when the human's turn
    // waits for one (at most one per frame, after a short pause as a person would take).
    void BeforeFrame(Table& table);

    // Fast-forward (MatchRunner::idleFrames): how many coming frames it would spend doing
    // nothing but counting (waiting for its turn, or pausing), and the news that n went by.
    int64_t IdleFrames(const Table& table) const;
    void FramesPassed(const Table& table, int64_t n);
    // Hooks the two above into the runner, so it fast-forwards over this player's idle frames.
    void EnableFastForward(MatchRunner& runner, const Table& table);

    int taps() const { return taps_; }

private:
    void NewRound(Table& table);
    void Remember(Table& table);
    bool Known(const eng::GameObject* c) const { return seen_.count(c) != 0; }
    int ValueOf(const eng::GameObject* c) const; // a known card's value
    void Act(Table& table, HumanTurn state);
    void ActOpen(Table& table);
    void ActDrawn(Table& table);
    bool Tap(Table& table, const eng::GameObject* o);
    // The own card with the highest known value (null if none is known).
    eng::GameObject* HighestKnown(Table& table) const;
    eng::GameObject* FirstUnknownOwn(Table& table) const;
    eng::GameObject* RandomBotCard(Table& table, bool preferUnknown);

    eng::Pcg32Source rng_;
    std::unordered_map<const eng::GameObject*, int> seen_; // card -> ID, this round
    int loads_ = -1;
    int pause_ = 0;
    int taps_ = 0;
    bool wantScrow_ = false;       // the panel is opening for the call
    int scrowWait_ = 0;
    bool basraYes_ = true;         // the answer to give when the prompt opens
    bool triedBasra_ = false;      // one basra try per turn
    const eng::GameObject* keepInto_ = nullptr; // the own card a picked pile top replaces
    bool wasOpen_ = false;
};

} // namespace tools
