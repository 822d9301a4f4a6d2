#pragma once
// The score screen: every round's scores, and after the fourth round the totals.
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

class GameInfo;

class ScoreScript : public eng::ComponentOf<ScoreScript> {
public:
    std::vector<eng::Label*> RoundOneText;
    std::vector<eng::Label*> RoundTowText;
    std::vector<eng::Label*> RoundThreeText;
    std::vector<eng::Label*> RoundFourText;
    std::vector<eng::Label*> TotalText;
    std::vector<int> TotalScore;
    eng::Button* NextBut = nullptr;
    GameInfo* info = nullptr;
    // Beside the grid: the column heads, and the line that says who won after the fourth round.
    std::vector<eng::Label*> HeadText;
    eng::Label* WinnerText = nullptr;

    void Start() override;
    void NextRoundbutton(int players);
    void MenuButton();

private:
    // A two-player match shows two columns, in the middle of the grid's place.
    void FitColumns(size_t seats);
};
