#pragma once
// A one-line hint at the top of the table screen telling the human, in plain words, what they
// can do now (or what is going on while they wait: whose move it is, that a scrow call makes
// this the last turn).
// A tap that changes nothing makes the hint blink, so no tap goes unanswered; while the basra
// prompt is open, a ring marks the card it asks about. It only reads the turn's state; it
// changes nothing but its label and its ring.
#include <cstdint>
#include <string>

#include "PlayerControl.h"
#include "TableJournal.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

class GameMaster;

class TableHint : public eng::ComponentOf<TableHint> {
public:
    eng::Label* Text = nullptr;
    eng::GameObject* Mark = nullptr; // a ring laid on the card the basra prompt asks about
    GameMaster* GM = nullptr;
    PlayerControl* PC = nullptr;
    eng::Color color = eng::Colors::white;
    eng::Color blinkColor{1.0f, 0.78f, 0.25f, 1.0f};
    float blinkFor = 0.8f; // seconds: long enough to be seen

    void Start() override;
    void Update() override;
    // The hint for the current state of the table. Every state of the human's turn has one,
    // the powers too (the table's own prompt beside the cards keeps its words).
    static std::string HintFor(const GameMaster& gm, const PlayerControl& pc);
    static void HintFor(const GameMaster& gm, const PlayerControl& pc, std::string& out);
    bool blinking() const;

private:
    // What a tap of the human can change: a move (every move is announced in the journal),
    // or a step within the turn that is not a move of its own.
    struct Turn {
        uint64_t moves = 0;                        // the human's moves so far
        HumanTurn state = HumanTurn::Waiting;      // the turn's state (the prompt's opening, too)
        bool panel = false;                        // the scrow panel is open
        bool dealt = false;                        // GameStart
        const eng::GameObject* chosen = nullptr;   // the swap's own card, chosen before its partner
        bool operator==(const Turn&) const = default;
    };
    Turn TurnOf(const GameMaster& gm, const PlayerControl& pc) const;
    MoveJournal::Subscription moves_;
    uint64_t humanMoves_ = 0;
    Turn last_{};
    bool seen_ = false;
    double blinkUntil_ = 0.0; // game time at which the blink ends
    std::string hint_;        // the bar's text, made anew every frame
};
