#pragma once
// The record on every card object.
#include "platform/scene/GameObject.h"

class CardID : public eng::ComponentOf<CardID> {
public:
    bool CanPlip = false;              // may be picked in the look at every hand
    int ID = 0;                        // rank 1..13, set per template, never changed
    eng::GameObject* Owner = nullptr;  // the player object holding the card, during powers

    // A card comes into play with its highlight hidden, whatever the template showed. This
    // happens as the card is made rather than at its first frame, so that a highlight shown
    // in the very frame of a draw stays shown.
    void Awake() override;
};
