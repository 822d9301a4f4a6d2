// The score screen: a grid of four round rows and a totals row, one column per player.
#include "GameScenes.h"
#include "MatchResult.h"
#include "Overlays.h"
#include "SceneKit.h"
#include "ScoreScript.h"

void BuildScoreScene(eng::Scene& s) {
    kit::AddCamera(s, {0.0f, 10.0f, 0.0f}, {-90.0f, 0.0f, 0.0f}, 50.0f);
    kit::AddPanel(s, "Background", {0, 0, 1280, 720});

    auto* score = s.CreateObject("Score")->AddComponent<ScoreScript>();
    // After the fourth round the title says who won.
    score->WinnerText = kit::AddLabel(s, "Title", {140, 20, 1000, 80}, "Scores", 56);
    score->WinnerText->portrait = eng::CanvasRect{20, 170, 680, 90};

    // Landscape: the rows' names on the left, a column per seat; portrait: narrower columns.
    const char* rows[5] = {"Round 1", "Round 2", "Round 3", "Round 4", "Total"};
    const float x0 = 330.0f, colW = 190.0f, y0 = 106.0f, rowH = 66.0f;
    const float px0 = 160.0f, pcolW = 140.0f, py0 = 290.0f, prowH = 84.0f;
    for (int c = 0; c < 4; ++c) {
        eng::Label* head =
            kit::AddLabel(s, std::string("Head") + std::to_string(c), {x0 + colW * c, y0, colW, 50}, match::SeatName(c), 30);
        head->portrait = eng::CanvasRect{px0 + pcolW * c, py0, pcolW, 60};
        score->HeadText.push_back(head);
    }
    std::vector<eng::Label*>* lists[5] = {&score->RoundOneText, &score->RoundTowText, &score->RoundThreeText,
                                          &score->RoundFourText, &score->TotalText};
    for (int r = 0; r < 5; ++r) {
        const float y = y0 + 56.0f + rowH * r, py = py0 + 70.0f + prowH * r;
        kit::AddLabel(s, std::string("Row") + std::to_string(r), {90, y, 220, 60}, rows[r], 30)->portrait =
            eng::CanvasRect{10, py, 150, 70};
        for (int c = 0; c < 4; ++c) {
            eng::Label* cell = kit::AddLabel(s, std::string(rows[r]) + " " + std::to_string(c),
                                             {x0 + colW * c, y, colW, 60}, "-", 34);
            cell->portrait = eng::CanvasRect{px0 + pcolW * c, py, pcolW, 70};
            lists[r]->push_back(cell);
        }
    }
    score->NextBut = kit::AddButton(s, "NextRound", {340, 520, 280, 96}, "Next round",
                                    [score] { score->NextRoundbutton(0); });
    score->NextBut->portrait = eng::CanvasRect{70, 830, 280, 110};
    kit::AddButton(s, "MenuButton", {660, 520, 280, 96}, "Menu", [score] { score->MenuButton(); })->portrait =
        eng::CanvasRect{370, 830, 280, 110};
    kit::AddPauseMenu(s);
}
