#pragma once
// The statistics: the score screen's recorder that counts a finished match, and the menu's
// Statistics panel that shows the figures and can reset them (after asking).
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

// On the score screen: after the fourth round, the match goes into the statistics.
class MatchStatistics : public eng::ComponentOf<MatchStatistics> {
public:
    void Start() override;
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
