// The score screen: a grid of four round rows and a totals row, one column per player.
#include "GameScenes.h"
#include "MatchResult.h"
#include "Overlays.h"
#include "SceneKit.h"
#include "ScoreScript.h"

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
    const float x0 = 330.0f, colW = 190.0f, y0 = 120.0f, rowH = 72.0f;
    for (int c = 0; c < 4; ++c)
        score->HeadText.push_back(
            kit::AddLabel(s, std::string("Head") + std::to_string(c), {x0 + colW * c, y0, colW, 50}, match::SeatName(c), 30));
    std::vector<eng::Label*>* lists[5] = {&score->RoundOneText, &score->RoundTowText, &score->RoundThreeText,
                                          &score->RoundFourText, &score->TotalText};
    for (int r = 0; r < 5; ++r) {
        const float y = y0 + 60.0f + rowH * r;
        kit::AddLabel(s, std::string("Row") + std::to_string(r), {90, y, 220, 60}, rows[r], 30);
        for (int c = 0; c < 4; ++c)
            lists[r]->push_back(kit::AddLabel(s, std::string(rows[r]) + " " + std::to_string(c),
                                              {x0 + colW * c, y, colW, 60}, "-", 34));
    }
    score->NextBut = kit::AddButton(s, "NextRound", {360, 600, 260, 70}, "Next round",
                                    [score] { score->NextRoundbutton(0); });
    kit::AddButton(s, "MenuButton", {660, 600, 260, 70}, "Menu", [score] { score->MenuButton(); });
    kit::AddPauseMenu(s);
}
