#pragma once
// The statistics: the score screen's recorder that counts a finished match, and the menu's
// Statistics panel that shows the figures and can reset them (after asking).
#include <vector>

#include "TableJournal.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

class GameMaster;

// On the score screen: after the fourth round, the match goes into the statistics.
class MatchStatistics : public eng::ComponentOf<MatchStatistics> {
public:
    void Start() override;
};

// At the table: the human's basras, right and wrong, and scrow calls (won when the round
// ends with the human on the lowest total). The tutorial's round is not counted.
class TableStatistics : public eng::ComponentOf<TableStatistics> {
public:
    GameMaster* GM = nullptr;
    void Start() override;

private:
    void OnMove(const MoveEvent& e);
    MoveJournal::Subscription moves_;
    bool called_ = false;
};

class StatisticsPanel : public eng::ComponentOf<StatisticsPanel> {
public:
    std::vector<eng::Label*> Lines; // filled from the top; the rest stay empty
    eng::GameObject* AskReset = nullptr;

    void Start() override;
    // Opens the panel with the figures as they are now.
    void Open();
    void Show();
    void ResetAll(); // the question's "Reset"
};
