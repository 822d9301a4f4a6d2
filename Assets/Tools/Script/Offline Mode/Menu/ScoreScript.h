#pragma once
// The score screen: every round's scores, and after the fourth round the totals.
//
// Beside that: the running totals after every round (marked only after the fourth), the
// hands the last round was revealed with, a question before the menu control leaves a match
// under way, and after the fourth round a control that plays a new match at once.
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
    // The last round's hands, small: per column, one small card (a panel and its number) per
    // card, made hidden.
    struct SmallCard {
        eng::Panel* face = nullptr;
        eng::Label* number = nullptr;
    };
    std::vector<std::vector<SmallCard>> HandCards;
    eng::GameObject* AskLeave = nullptr;   // "Leave this match?", for the menu control mid-match
    eng::Button* PlayAgainBut = nullptr;   // shown after the fourth round, in the next round's place
    bool OfferPlayAgain = true;            // (an online match's room is over: not offered)

    void Start() override;
    void NextRoundbutton(int players);
    void MenuButton();
    // The menu control: straight to the menu once the match is over, else it asks first.
    void MenuPressed();
    // A new match with as many players, dealt afresh (the menu starts it as it loads).
    void PlayAgain();

private:
    // A two-player match shows two columns, in the middle of the grid's place.
    void FitColumns(size_t seats);
    void ShowHands();
};
