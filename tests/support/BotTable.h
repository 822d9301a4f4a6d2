#pragma once
// A running table for the bots' tests: a deal stacked hand by hand, a human who moves by
// taps, and the moments of a bot's turn read off the frame loop.
#include <string>
#include <vector>

#include "TestGame.h"

class BotTable : public TestGame {
public:
    // Starts a table of `players` from the menu with the stacked deck and runs the deal to
    // the human's first turn. Every random pick is 0 unless `randoms` says otherwise.
    BotTable(int players, const Stack& stack, std::vector<int> randoms = {});

    // The human's moves, by taps through the real ray. Each starts in the human's open turn
    // and runs until the human has handed over.
    // Draw the deck's next card (it must have no power) and pass it onto the pile.
    void HumanDiscards();
    // Open the scrow panel and make the call: nothing goes on the pile.
    void HumanCallsScrow();
    // Draw the deck's next card, a 13, pass it, and throw the first own card; the throw that
    // empties the hand makes the scrow call by itself.
    void HumanThrows();
    // How many times the human has handed over.
    int HumanHandOvers() const;

    // How many times `mover` (a player's object name, "Bot1") has handed over the turn.
    int HandOvers(const std::string& mover) const;
    // Runs until `mover` has handed over `count` times in all; false if that never happens.
    bool RunUntilHandOvers(const std::string& mover, int count, double maxSeconds = 30.0);
    // Runs until bot `i` starts its turn (its turn sign comes on) and returns that moment.
    double RunUntilTurnOf(size_t i, double maxSeconds = 30.0);
    // Runs until `pred` holds and returns the game time of that frame (-1 if it never does).
    double TimeWhen(const std::function<bool()>& pred, double maxSeconds = 30.0);

    // Sound plays of `source` with the clip `clip`, as frame numbers.
    std::vector<int64_t> SoundFrames(const std::string& source, const std::string& clip) const;
};

// A moment measured in the frame loop falls in one of the first frames at or after `expected`.
::testing::AssertionResult AtMoment(double actual, double expected);
