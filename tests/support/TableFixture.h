#pragma once
// A running game for behaviour tests: the real engine and scenes, headless, with scripted
// taps (through the real ray), a recording audio backend, a scripted random source and a
// stacked deck. Start a table from the menu, then drive it by taps and frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BotController.h"
#include "GameInfo.h"
#include "GameMaster.h"
#include "GameScenes.h"
#include "PlayerControl.h"
#include "PlayerInfo.h"
#include "TableSetup.h"
#include "platform/app/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

class TableFixture {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    // `deck` stacks the deck (empty: the standard 52); `randoms` scripts the random source
    // (every value taken modulo its range, then 0: with no values every draw takes the
    // deck's first template, so deck entry k goes to deal position k).
    explicit TableFixture(std::vector<int> deck = {}, std::vector<int> randoms = {});
    ~TableFixture();

    // From the menu, start a match for 2 or 4 players and run until the table is loaded.
    void StartTable(int players);
    // Run the deal until the human's turn opens; fails the test if it does not.
    void DealAndWaitForHuman();

    void Frame() { engine.Frame(kFrame); }
    void Run(double seconds) { engine.Run(seconds, kFrame); }
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds = 60.0) {
        return engine.RunUntil(pred, maxSeconds, kFrame);
    }

    // Each tap goes down in the next frame, which is then run.
    void Tap(const eng::GameObject* object);
    void Tap(const std::string& objectName);
    void TapNothing();
    void PressButton(const std::string& label); // an active interface button with this label

    eng::GameObject* Find(const std::string& name) const;
    eng::Button* FindButton(const std::string& label) const;
    GameMaster* GM() const;
    PlayerControl* PC() const;
    BotController* Bot(size_t i) const;
    GameInfo* Info() const;
    std::string SceneName() const;

    // IDs of a hand, 0 for an empty entry.
    static std::vector<int> Ids(const std::vector<eng::GameObject*>& cards);

    std::vector<std::string> InfoLog() const { return eng::Log::InfoLines(); }
    std::vector<std::string> ErrorLog() const { return eng::Log::ErrorLines(); }
    // Sound plays whose source object has this name ("_GM", "PC", "Bot1", ...).
    std::vector<eng::PlayRecord> SoundsOf(const std::string& source) const;

    mutable eng::Engine engine;
    eng::ScriptedInput input;
    eng::RecordingAudio audio;
    eng::ScriptedSource* random = nullptr;
};
