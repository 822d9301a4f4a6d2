#pragma once
// Whole rounds and matches for the bots' tests: the game's own random source seeded, the
// human played by taps through the real ray (a seeded, simple-minded player that uses every
// kind of move), the card-place check after every frame, and every bot turn timed from its
// decision to its hand-over.
#include <map>
#include <string>
#include <vector>

#include "TestGame.h"
#include "platform/random/Random.h"

class BotMatch : public TestGame {
public:
    // What a bot decided, read off the table right after its decision.
    enum class Turn { KeepOrDiscard, Swap, Look, Throw, Scrow, RoundEnd };
    static const char* Name(Turn t);

    BotMatch(int players, uint64_t seed);

    // Plays the table scene that is loaded until the score screen shows; false (with the
    // reason in `faults`) if the round does not end in `maxSeconds` of game time.
    bool PlayRound(double maxSeconds = 900.0);
    // From the menu: four rounds, each to the score screen, pressing "Next round" between.
    bool PlayMatch();

    // Everything that went wrong, one line each: card-place violations, bot turns whose
    // hand-over came at the wrong moment, a human stuck in a state.
    std::vector<std::string> faults;
    // How often each kind of bot turn was seen.
    std::map<Turn, int> turns;
    int players() const { return players_; }

private:
    void Step();
    std::string Context() const;
    void HumanActs();
    void TapCard(const eng::GameObject* card);
    const eng::GameObject* RandomOwn();
    const eng::GameObject* RandomBotCard();

    struct BotWatch {
        bool sign = false;
        bool winner = false;
        int handOvers = 0;
        bool moving = false;
        Turn turn = Turn::KeepOrDiscard;
        double decidedAt = 0;
    };
    int players_;
    eng::Pcg32Source human_;
    std::vector<BotWatch> watch_;
    int scrowAfter_ = 0;
    int humanTurns_ = 0;
    bool placeFault_ = false;
    std::string lastHuman_;
};
