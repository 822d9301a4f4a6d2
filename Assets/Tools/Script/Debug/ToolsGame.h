#pragma once
// The game run headless for the tools (auto-play, monkey, scenarios, simulation, benchmarks):
// the real engine with every scene, nothing drawn, no sound, taps that go down at the screen
// point where the camera shows an object, so the real ray decides what is hit, as for a
// person. The tools read the table only to choose their taps and to check it.
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Renderer.h"

class BotController;
class GameInfo;
class GameMaster;
class PlayerControl;

namespace eng {
class Button;
class GameObject;
} // namespace eng

namespace tools {

class Game {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // Registers the game's scenes and loads the menu. The random source and the log's echo
    // are left as they are: each tool sets its own.
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void Frame() { engine.Frame(kFrame); }

    std::string SceneName() const;
    bool InTable() const; // "GameLevel" or "GameLevel-2" is loaded
    int Players() const;  // on a table: 1 + the bots; otherwise 0
    GameMaster* GM() const;
    PlayerControl* PC() const;
    GameInfo* Info() const;
    eng::GameObject* Find(const std::string& name) const; // an active live object of the loaded scene
    eng::Button* FindButton(const std::string& label) const; // an active button with this label

    // Taps, each going down in the next frame. False (and nothing queued) when the object is
    // not there to tap: missing, hidden, or off the screen.
    bool TapObject(const eng::GameObject* object);
    bool PressButton(const std::string& label);
    void TapNothing() { input.TapNothing(); }
    void Idle() { input.Idle(); }
    // A spot of bare felt (the object tagged "BackGround" is the first hit there), if any.
    bool TapBackground();
    // Whether a tap at the object's point would hit the object itself (and not a cover).
    static bool HitsItself(const eng::GameObject* object);

    // The state of the human's turn by its name (the game's DescribeHumanTurn).
    static std::string HumanState(const PlayerControl& pc);

    // One line of JSON: scene, round, deck, pile, human, bots, match scores.
    std::string Dump() const;

    eng::Engine engine;
    eng::NullRenderer renderer;
    eng::ScriptedInput input;

private:
    // The tools read these every frame: each is looked up once per scene load and kept while
    // its object stays live and active (else looked up again, as the first time).
    struct Kept {
        int loads = -1;
        bool inTable = false;
        GameMaster* gm = nullptr;
        PlayerControl* pc = nullptr;
        GameInfo* info = nullptr;
    };
    Kept& Fresh() const;
    mutable Kept kept_;
};


} // namespace tools
