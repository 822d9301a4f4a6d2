#pragma once
// The record on every card object.
#include "platform/scene/GameObject.h"

class CardID : public eng::ComponentOf<CardID> {
public:
    bool CanPlip = false;              // may be picked in the look at every hand
    int ID = 0;                        // rank 1..13, set per template, never changed
    eng::GameObject* Owner = nullptr;  // the player object holding the card, during powers

    // A card starts with its highlight hidden, whatever the template showed. It is hidden the
    // moment the copy is made, so a highlight its drawer shows in that frame stays shown.
    void Awake() override;
};
