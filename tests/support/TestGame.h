#pragma once
// A running game for behaviour tests: the tools' headless game (the real engine and scenes,
// taps that go down where the camera shows an object) with what a test adds: a recording
// audio backend, a scripted random source, a stacked deck, and taps that fail the test when
// there is nothing to tap and then run the frame of the tap. Start a table from the menu,
// then drive it by taps and frames.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "BotController.h"
#include "GameInfo.h"
#include "GameMaster.h"
#include "PlayerControl.h"
#include "PlayerInfo.h"
#include "SceneNames.h"
#include "TableJournal.h"
#include "DeckSetup.h"
#include "ToolsGame.h"
#include "platform/audio/Audio.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

// What a test puts in place before the game is made, and takes away after it is gone: the
// log emptied, the stacked deck, the scripted random source, the recording audio backend.
struct TestServices {
    TestServices(std::vector<int> deck, std::vector<int> randoms);
    ~TestServices();
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    eng::RecordingAudio audio;
    eng::ScriptedSource* random = nullptr;
};

class TestGame : public TestServices, public tools::Game {
public:
    // The deal, hand by hand in deal order, then the cards drawn after it in draw order (the
    // human's and the bots' draws mixed, as the turns take them); the rest is `filler`.
    struct Stack {
        std::vector<int> human;
        std::vector<std::vector<int>> bots{}; // one hand per bot; missing hands are {6, 6, 6, 6}
        std::vector<int> then{};
        int filler = 6;
        int fillerCount = 24;
    };
    static std::vector<int> Deck(int players, const Stack& stack);

    // `deck` stacks the deck (empty: the standard 52); `randoms` scripts the random source
    // (every value taken modulo its range, then 0: with no values every draw takes the
    // deck's first template, so deck entry k goes to deal position k).
    explicit TestGame(std::vector<int> deck = {}, std::vector<int> randoms = {});

    // From the menu, start a match for 2 or 4 players and run until the table is loaded.
    void StartTable(int players);
    // Run the deal until the human's turn opens; fails the test if it does not.
    void DealAndWaitForHuman();

    void Run(double seconds) { engine.Run(seconds, kFrame); }
    bool RunUntil(const std::function<bool()>& pred, double maxSeconds = 60.0) {
        return engine.RunUntil(pred, maxSeconds, kFrame);
    }

    // Each tap goes down in the next frame, which is then run. An object is tapped at the
    // point where the camera shows it, even when it is hidden (what is there then is hit).
    void Tap(const eng::GameObject* object);
    void Tap(const std::string& objectName);
    void TapNothing();
    void PressButton(const std::string& label); // an active interface button with this label

    BotController* Bot(size_t i) const;

    // IDs of a hand, 0 for an empty entry.
    static std::vector<int> Ids(const std::vector<eng::GameObject*>& cards);
    // The clips played on `card` so far.
    static std::vector<std::string> ClipsOn(const eng::GameObject* card);

    // Every move announced since the game was made, across scene loads (TableJournal.h).
    const std::vector<MoveEvent>& Moves() const { return moves_; }
    // How many moves of this kind the seat has made (seat -1: any seat).
    int MovesOf(Move move, int seat = -1) const;
    // The seat of a player's object by its name: "PC" and "ScrowPanel" are the human's (0),
    // "Bot2" is seat 2.
    static int SeatNamed(const std::string& name);

    std::vector<std::string> InfoLog() const { return eng::Log::InfoLines(); }
    std::vector<std::string> ErrorLog() const { return eng::Log::ErrorLines(); }
    // Sound plays whose source object has this name ("_GM", "PC", "Bot1", ...).
    std::vector<eng::PlayRecord> SoundsOf(const std::string& source) const;

    // The clips of the table's sound slots 0 and 1.
    static constexpr const char* kDrawSound = "Card Off Deck";
    static constexpr const char* kPileSound = "Card On Pile";

private:
    std::vector<MoveEvent> moves_;
    std::map<std::pair<Move, int>, int> counts_; // by move and seat
    MoveJournal::Subscription heard_;
};
