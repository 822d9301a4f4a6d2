#pragma once
// The scrow panel: tapping it opens it, tapping its button makes the scrow call.
#include "platform/scene/GameObject.h"

class PlayerControl;
class GameMaster;

class PlayerInfo : public eng::ComponentOf<PlayerInfo> {
public:
    bool open = false;
    PlayerControl* PC = nullptr;
    GameMaster* GM = nullptr;
    eng::GameObject* ScrowText = nullptr;

    void Start() override;
    void Update() override;
    // The scrow call made for the human when a throw empties the hand.
    void GetScrow();

private:
    void MarkCall();
};
