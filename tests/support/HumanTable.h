#pragma once
// A running table for the human's tests: a stacked deal, the human driven by taps through the
// real ray (and the basra prompt's buttons), the real bots, and the card-place check run
// after every frame.
#include <string>
#include <vector>

#include "TestGame.h"

class HumanTable : public TestGame {
public:
    // Starts a table of `players` from the menu and runs the deal to the human's first turn.
    HumanTable(int players, const Stack& stack);
    // The same with a whole deck (empty: the standard 52) and scripted random values.
    HumanTable(int players, std::vector<int> deck, std::vector<int> randoms);
    ~HumanTable();

    // The common start of a test that needs a pile: the human holds `hand`, every bot
    // {6, 6, 6, 6}. On the first turn the human draws a 5 and passes it; each bot draws a 6
    // and discards it. So the second turn opens with a 6 on the pile, the 5 (and the other
    // bots' 6s) under it. The human's later draws are `draws`, then sixes.
    static Stack SecondTurn(int players, std::vector<int> hand, std::vector<int> draws);
    // Two players: the human holds four 5s and draws a 13 on each of four turns (the bot draws
    // sixes), so four throws empty the hand.
    static Stack FourThrows();
    // On that table, the four throws by taps: each turn draws the 13, passes it and throws the
    // first card; the last throw (which makes the scrow call) is left on its way.
    void ThrowTheHandAway();
    // Plays that first turn by taps and runs until the human's second turn opens.
    void PlayToSecondTurn();

    // ---- taps (each goes down in the next frame, which then runs, checked) ---------------
    void TapObject(const eng::GameObject* o);
    void TapDeck() { TapObject(Find("Deck")); }
    void TapPass() { TapObject(PC()->PassCard); }
    void TapPileTop() { TapObject(GM()->LastCard); }
    void TapOwn(size_t slot) { TapObject(PC()->Cards.at(slot)); }
    void TapBot(size_t bot, size_t slot) { TapObject(Bot(bot)->Cards.at(slot)); }
    void TapBackground();  // a spot of bare felt, tagged "BackGround"
    void TapPanel() { TapObject(Find("ScrowPanel")); }
    // Waits (a few frames at most) until an opening panel has uncovered the button, then taps it.
    void TapScrowButton();
    void TapEmpty();       // a point where the ray hits nothing
    void Answer(bool yes); // the basra prompt's "Yes" or "No"

    // ---- frames, with the card-place check after each --------------------------------------
    void Step();
    void RunFor(double seconds);
    bool RunTill(const std::function<bool()>& pred, double maxSeconds = 30.0);
    // Runs until the human's turn is open again (or the table scene has ended).
    bool RunToHumanTurn(double maxSeconds = 30.0);
    // Runs until the glides of the human's move have landed and the turn is handed over.
    bool RunToHandOver(double maxSeconds = 10.0);

    // The first card-place violation seen (with its game time), or "".
    const std::string& placeFault() const { return placeFault_; }

    // ---- reading the table ---------------------------------------------------------------
    // The human's turn as the game reads it, with the step inside the state that some tests
    // follow (which cards of a swap are chosen, how many hands a look has seen).
    struct Turn {
        HumanTurn state = HumanTurn::Waiting;
        bool ownChosen = false;  // Swap: the card to give away is chosen
        bool exchanging = false; // Swap: both cards are chosen and gliding
        int looked = 0;          // Look all: the hands looked at so far
        bool gliding = false;    // Throw: the card is on its way to the pile
        // The turn waits for a tap on one of the human's own cards / on a bot's card.
        bool WantsOwnCard() const {
            return state == HumanTurn::LookOwn || (state == HumanTurn::Swap && !ownChosen && !exchanging) ||
                   (state == HumanTurn::Throw && !gliding);
        }
        bool WantsBotCard() const { return state == HumanTurn::LookOther || ownChosen; }
    };
    static Turn TurnOf(const PlayerControl& pc);
    // The turn by name: the game's name of the state, then the step, e.g. "Swap, exchanging",
    // "Look all, 1 looked", "Throw, gliding"; "Invalid: ..." naming every state set.
    static std::string TurnState(const PlayerControl& pc);
    std::string State() const { return TurnState(*PC()); }
    // How many times the human has handed over the turn.
    int HumanHandOvers() const;
    int Count(const std::string& infoLine) const;
    // Plays of sound slot `clip` ("Card Off Deck", "Card On Pile") by the human's source.
    int HumanSounds(const std::string& clip) const;
    bool Lit(const eng::GameObject* card) const; // highlight child shown

private:
    void Check();
    std::string placeFault_;
};
