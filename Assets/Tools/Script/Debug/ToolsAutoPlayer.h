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
class Game;

class AutoPlayer {
public:
    explicit AutoPlayer(uint64_t seed);

    // Call before every frame: queues the next tap or button press when the human's turn
    // waits for one (at most one per frame, after a short pause as a person would take).
    void BeforeFrame(Game& table);

    // Fast-forward (MatchRunner::idleFrames): how many coming frames it would spend doing
    // nothing but counting (waiting for its turn, or pausing), and the news that n went by.
    int64_t IdleFrames(const Game& table) const;
    void FramesPassed(const Game& table, int64_t n);
    // Hooks the two above into the runner, so it fast-forwards over this player's idle frames.
    void EnableFastForward(MatchRunner& runner, const Game& table);

    int taps() const { return taps_; }

private:
    void NewRound(Game& table);
    void Remember(Game& table);
    bool Known(const eng::GameObject* c) const { return seen_.count(c) != 0; }
    void See(const eng::GameObject* c); // remembers the card's ID, the first time
    int ValueOf(const eng::GameObject* c) const; // a known card's value
    void Act(Game& table, HumanTurn state);
    void ActOpen(Game& table);
    void ActDrawn(Game& table);
    bool Tap(Game& table, const eng::GameObject* o);
    // The own card with the highest known value (null if none is known).
    eng::GameObject* HighestKnown(Game& table) const;
    eng::GameObject* FirstUnknownOwn(Game& table) const;
    eng::GameObject* RandomBotCard(Game& table, bool preferUnknown);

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
