#pragma once
// One line on the table saying what the last move was ("Bot 2 drew and kept a card",
// "Wrong basra: a penalty card"), shown for a couple of seconds or until the next move.
// It watches the players' own state from frame to frame; it changes nothing but its label.
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

class BotController;
class GameMaster;
class PlayerControl;

class TableCaption : public eng::ComponentOf<TableCaption> {
public:
    eng::Label* Text = nullptr;
    GameMaster* GM = nullptr;
    PlayerControl* PC = nullptr;
    float showFor = 2.0f; // seconds a caption stays up when no other move follows

    void Update() override;
    // What the caption says now (empty when it shows nothing).
    const std::string& shown() const { return shown_; }

private:
    // What was seen of one bot last frame.
    struct BotSeen {
        eng::GameObject* holding = nullptr; // WatingCart
        eng::GameObject* target = nullptr;  // ScondCard
        bool keeping = false;               // TakeIt
        bool throwNow = false;              // remove
        bool called = false;                // winner
    };
    struct HumanSeen {
        bool prompt = false;                  // the basra prompt is open
        eng::GameObject* thrown = nullptr;    // removedCard
        eng::GameObject* penalty = nullptr;   // GetLastCardBasra
        bool called = false;                  // PlayerScrowed
    };

    void Say(std::string text);
    void WatchBot(const BotController& bot, BotSeen& seen);
    void WatchHuman();

    std::vector<BotSeen> bots_;
    HumanSeen human_;
    bool watching_ = false; // false in the first frame, which only learns what is there
    std::string shown_;
    double until_ = 0.0; // game time at which the caption goes
};
