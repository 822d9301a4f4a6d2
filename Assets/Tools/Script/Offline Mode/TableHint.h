#pragma once
// A one-line hint at the top of the table screen telling the human what they can do now.
// It only reads the turn's state; it changes nothing.
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

class GameMaster;
class PlayerControl;

class TableHint : public eng::ComponentOf<TableHint> {
public:
    eng::Label* Text = nullptr;
    GameMaster* GM = nullptr;
    PlayerControl* PC = nullptr;

    void Update() override;
    // The hint for the current state of the table.
    static const char* HintFor(const GameMaster& gm, const PlayerControl& pc);
};
