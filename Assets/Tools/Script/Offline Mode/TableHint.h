#pragma once
// A one-line hint at the top of the table screen telling the human what they can do now.
// A tap that changes nothing makes the hint blink, so no tap goes unanswered; while the basra
// prompt is open, a ring marks the card it asks about. It only reads the turn's state; it
// changes nothing but its label and its ring.
#include <tuple>

#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

class GameMaster;
class PlayerControl;

class TableHint : public eng::ComponentOf<TableHint> {
public:
    eng::Label* Text = nullptr;
    eng::GameObject* Mark = nullptr; // a ring laid on the card the basra prompt asks about
    GameMaster* GM = nullptr;
    PlayerControl* PC = nullptr;
    eng::Color color = eng::Colors::white;
    eng::Color blinkColor{1.0f, 0.78f, 0.25f, 1.0f};
    float blinkFor = 0.45f; // seconds

    void Update() override;
    // The hint for the current state of the table. Empty while the table's own prompt for a
    // power shows the same instruction.
    static const char* HintFor(const GameMaster& gm, const PlayerControl& pc);
    bool blinking() const;

private:
    // Everything a tap of the human can change.
    using Turn = std::tuple<bool, bool, bool, bool, bool, bool, bool, bool, bool, bool, bool, bool, bool, bool,
                            const void*, const void*, const void*, const void*, const void*, const void*, int>;
    static Turn TurnOf(const GameMaster& gm, const PlayerControl& pc);
    Turn last_{};
    bool seen_ = false;
    double blinkUntil_ = 0.0; // game time at which the blink ends
};
