#pragma once
// The human's row of cards kept tidy, beside the rules. A throw or a right basra takes a card
// out of the row and a wrong basra adds a penalty card at its end; the scene data's slot
// markers stay where they lie, so the row would keep a gap, or grow off to one side. When
// this is on, whenever the hand is settled its markers are laid side by side in slot order,
// centred on the seat (a little closer together from seven cards), the next free marker (where
// a penalty card goes) at the right end, and each card slides along with its marker. A card
// and its marker always move together, so every arrival test the rules make still holds.
//
// Off unless turned on: the window and replays turn it on; the headless tools play on the
// scene data's fixed markers, so their seeded logs stay what they were.
#include "platform/scene/GameObject.h"

class GameMaster;
class PlayerControl;

class HandRow : public eng::ComponentOf<HandRow> {
public:
    PlayerControl* PC = nullptr;
    GameMaster* GM = nullptr;
    float speed = 6.0f; // world units a second a card slides

    static bool& On();
    // Where marker i of a hand of n cards lies along the row (x, the seat at 0).
    static float X(size_t i, size_t n);

    void Update() override;
    // Nothing is on its way into or out of the row and nobody has chosen one of its cards.
    bool Settled() const;
};
