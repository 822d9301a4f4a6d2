#pragma once
// One line on the table saying what the last move was ("Bot 2 drew and kept a card",
// "Wrong basra: a penalty card"), shown for a couple of seconds or until the next move.
// It listens to the journal of moves (TableJournal.h); it changes nothing but its label.
#include <string>

#include "TableJournal.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

class GameMaster;
class PlayerControl;

class TableCaption : public eng::ComponentOf<TableCaption> {
public:
    TableCaption() { OnlyDrawn(); }
    eng::Label* Text = nullptr;
    GameMaster* GM = nullptr;
    PlayerControl* PC = nullptr;
    float showFor = 2.0f; // seconds a caption stays up when no other move follows

    void Start() override;
    void Update() override;
    // What the caption says now (empty when it shows nothing).
    const std::string& shown() const { return shown_; }
    // The caption for one move ("" for a move that is not told: the human's own, mostly).
    static std::string CaptionFor(const GameMaster& gm, const MoveEvent& move);

private:
    void Say(std::string text);

    MoveJournal::Subscription moves_;
    std::string shown_;
    double until_ = 0.0; // game time at which the caption goes
};
