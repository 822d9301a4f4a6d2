#pragma once
// The scrow panel: tapping it opens it, tapping its button makes the scrow call.
#include "platform/scene/GameObject.h"

namespace eng {
class MeshRenderer;
}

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

// What the scrow panel's face says, beside its rules: how to open it, how to close it, and
// that the call is made. It only writes the panel's note.
class ScrowPlate : public eng::ComponentOf<ScrowPlate> {
public:
    ScrowPlate() { OnlyDrawn(); }
    PlayerInfo* Panel = nullptr;
    eng::MeshRenderer* Face = nullptr; // the panel's box: its top face's small line is the note
    bool Notes = true;                 // false: no small line (a phone, where it would not read)

    void Update() override;
    static const char* NoteFor(const PlayerInfo& panel);
};
