// The score screen: a grid of four round rows and a totals row, one column per player.
#include "GameScenes.h"
#include "MatchResult.h"
#include "Overlays.h"
#include "SceneKit.h"
#include "ScoreScript.h"
#include "StatisticsPanel.h"

void BuildScoreScene(eng::Scene& s) {
    kit::AddCamera(s, {0.0f, 10.0f, 0.0f}, {-90.0f, 0.0f, 0.0f}, 50.0f);
    kit::AddTableBackdrop(s);
    eng::Panel* dim = kit::AddPanel(s, "Background", {0, 0, 1280, 720});
    dim->color = {0.05f, 0.06f, 0.08f, 0.62f};
    kit::AddPanel(s, "ScoreBox", {70, 20, 1140, 560})->color = {0.11f, 0.13f, 0.17f, 0.94f};

    auto* score = s.CreateObject("Score")->AddComponent<ScoreScript>();
    // After the fourth round the title says who won.
    score->WinnerText = kit::AddLabel(s, "Title", {140, 26, 1000, 80}, "Scores", 60);

    const char* rows[5] = {"Round 1", "Round 2", "Round 3", "Round 4", "Total"};
    const float x0 = 330.0f, colW = 190.0f, y0 = 110.0f, rowH = 62.0f;
    for (int c = 0; c < 4; ++c)
        score->HeadText.push_back(
            kit::AddLabel(s, std::string("Head") + std::to_string(c), {x0 + colW * c, y0, colW, 50}, match::SeatName(c), 30));
    std::vector<eng::Label*>* lists[5] = {&score->RoundOneText, &score->RoundTowText, &score->RoundThreeText,
                                          &score->RoundFourText, &score->TotalText};
    for (int r = 0; r < 5; ++r) {
        const float y = y0 + 52.0f + rowH * r;
        kit::AddLabel(s, std::string("Row") + std::to_string(r), {90, y, 220, 56}, rows[r], 30);
        for (int c = 0; c < 4; ++c)
            lists[r]->push_back(kit::AddLabel(s, std::string(rows[r]) + " " + std::to_string(c),
                                              {x0 + colW * c, y, colW, 56}, "-", 34));
    }

    // Under the grid, the hands the last round ended with: small face-up cards, four to a row.
    const float handY = y0 + 52.0f + rowH * 5 + 8.0f;
    kit::AddLabel(s, "HandsRow", {90, handY, 220, 40}, "Last hands", 24)->color = {0.75f, 0.82f, 0.78f, 1.0f};
    const float cardW = 34.0f, cardH = 40.0f, gap = 6.0f;
    for (int c = 0; c < 4; ++c) {
        score->HandCards.emplace_back();
        const float left = x0 + colW * c + (colW - (4 * cardW + 3 * gap)) * 0.5f;
        for (int k = 0; k < 8; ++k) {
            const eng::CanvasRect r{left + (cardW + gap) * static_cast<float>(k % 4),
                                    handY + (cardH + gap) * static_cast<float>(k / 4), cardW, cardH};
            eng::Panel* face = kit::AddPanel(s, "HandCard " + std::to_string(c) + " " + std::to_string(k), r);
            face->color = {0.96f, 0.95f, 0.9f, 1.0f};
            face->raycastTarget = false;
            eng::Label* number = kit::AddLabel(s, "HandNumber", r, "", 22, face->gameObject);
            number->color = {0.1f, 0.1f, 0.15f, 1.0f};
            face->gameObject->SetActive(false);
            score->HandCards.back().push_back({face, number});
        }
    }

    score->NextBut = kit::AddButton(s, "NextRound", {360, 600, 260, 70}, "Next round",
                                    [score] { score->NextRoundbutton(0); });
    score->PlayAgainBut = kit::AddButton(s, "PlayAgain", {360, 600, 260, 70}, "Play again", [score] { score->PlayAgain(); });
    score->PlayAgainBut->gameObject->SetActive(false);
    kit::AddButton(s, "MenuButton", {660, 600, 260, 70}, "Menu", [score] { score->MenuPressed(); });
    // Made after the controls, so that it lies over them and takes their taps.
    score->AskLeave = kit::AddAskPanel(s, "LeaveScorePanel", "Leave this match? Its scores are lost.", "Leave",
                                       [score] { score->MenuButton(); }, "Stay");
    // A finished match counts in the player's statistics.
    s.CreateObject("Statistics")->AddComponent<MatchStatistics>();
    kit::AddPauseMenu(s);
}
