#pragma once
// The round's moves in words, newest first, in a strip at the top right of the table screen.
// Collapsed, it shows the last move; a tap on it opens the list of the newest moves (over the
// felt's far corner, where no card lies; taps go through the list to the table) and a tap
// closes it again. It hears the moves from the table's journal and changes nothing but its
// own controls; a new round (a new table scene) starts it empty.
#include <string>
#include <vector>

#include "TableJournal.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

class GameMaster;

class TableHistory : public eng::ComponentOf<TableHistory> {
public:
    GameMaster* GM = nullptr;
    eng::Button* Strip = nullptr;    // the collapsed line; a tap opens or closes the list
    // The open list: its panel and lines, newest at the top. Closed, the panel is switched
    // off and the lines are empty (the objects stay: nothing starts or stops in the scene when
    // the list opens, so the headless tools see no change).
    eng::Panel* List = nullptr;
    std::vector<eng::Label*> Lines;

    void Start() override;
    void Toggle();
    bool open() const { return open_; }
    // The round's lines so far, oldest first.
    const std::vector<std::string>& lines() const { return lines_; }
    // "Bot 2 swapped its third card from the left with your second card from the left", "You
    // looked at Bot 1's first card from the top" (each card placed as the human sees it); empty
    // for a step that is no move of its own (a draw is told with what became of the card).
    static std::string LineFor(const GameMaster& gm, const MoveEvent& e);
    // A discard ("Bot 1 discarded an 11", "You discarded the 6") and, told at the power's
    // start, what it starts ("Bot 1 discarded an 11: a swap"); the caption says it in the same
    // words.
    static std::string DiscardLine(const std::string& who, const MoveEvent& e);

private:
    // The move's line, or the last line told again when a power starts.
    void Add(const GameMaster& gm, const MoveEvent& e);
    void Show();
    MoveJournal::Subscription moves_;
    std::vector<std::string> lines_;
    bool open_ = false;
};
