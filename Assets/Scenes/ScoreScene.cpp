// The score screen: a grid of four round rows and a totals row, one column per player.
#include "GameScenes.h"
#include "MatchResult.h"
#include "Overlays.h"
#include "OnlineSession.h"
#include "SceneKit.h"
#include "ScoreScript.h"
#include "StatisticsPanel.h"

void BuildScoreScene(eng::Scene& s) {
    kit::AddCamera(s, {0.0f, 10.0f, 0.0f}, {-90.0f, 0.0f, 0.0f}, 50.0f);
    kit::AddTableBackdrop(s);
    eng::Panel* dim = kit::AddPanel(s, "Background", {0, 0, 1280, 720});
    dim->color = {0.05f, 0.06f, 0.08f, 0.62f};
    eng::Panel* box = kit::AddPanel(s, "ScoreBox", {100, 20, 1080, 560}); // clear of the pause button
    box->portrait = eng::CanvasRect{10, 150, 700, 1100};
    box->color = {0.11f, 0.13f, 0.17f, 1.0f}; // opaque, as the menu's pages

    auto* score = s.CreateObject("Score")->AddComponent<ScoreScript>();
    // After the fourth round the title says who won.
    score->WinnerText = kit::AddLabel(s, "Title", {140, 20, 1000, 80}, "Scores", 56);
    score->WinnerText->portrait = eng::CanvasRect{20, 170, 680, 90};

    // Landscape: the rows' names on the left, a column per seat; portrait: narrower columns.
    const char* rows[5] = {"Round 1", "Round 2", "Round 3", "Round 4", "Total"};
    const float x0 = 330.0f, colW = 190.0f, y0 = 110.0f, rowH = 62.0f;
    const float px0 = 160.0f, pcolW = 135.0f, py0 = 290.0f, prowH = 80.0f;
    for (int c = 0; c < 4; ++c) {
        eng::Label* head =
            kit::AddLabel(s, std::string("Head") + std::to_string(c), {x0 + colW * c, y0, colW, 50}, match::SeatName(c), 30);
        head->portrait = eng::CanvasRect{px0 + pcolW * c, py0, pcolW, 60};
        score->HeadText.push_back(head);
    }
    std::vector<eng::Label*>* lists[5] = {&score->RoundOneText, &score->RoundTowText, &score->RoundThreeText,
                                          &score->RoundFourText, &score->TotalText};
    for (int r = 0; r < 5; ++r) {
        const float y = y0 + 52.0f + rowH * r, py = py0 + 66.0f + prowH * r;
        kit::AddLabel(s, std::string("Row") + std::to_string(r), {110, y, 210, 56}, rows[r], 30)->portrait =
            eng::CanvasRect{10, py, 150, 70};
        for (int c = 0; c < 4; ++c) {
            eng::Label* cell = kit::AddLabel(s, std::string(rows[r]) + " " + std::to_string(c),
                                             {x0 + colW * c, y, colW, 56}, "-", 34);
            cell->portrait = eng::CanvasRect{px0 + pcolW * c, py, pcolW, 70};
            lists[r]->push_back(cell);
        }
    }

    // Under the grid, the hands the last round ended with: small face-up cards under each
    // player's column, four to a row (upright, where the columns are narrow, two to a row, so a
    // two-figure card still reads and each hand stays apart from the next).
    const float handY = y0 + 52.0f + rowH * 5 + 8.0f, phandY = py0 + 66.0f + prowH * 5 + 8.0f;
    kit::AddLabel(s, "HandsRow", {110, handY, 210, 40}, "Last hands", 24)->portrait = eng::CanvasRect{20, phandY, 680, 40};
    s.Find("HandsRow")->GetComponent<eng::Label>()->color = {0.75f, 0.82f, 0.78f, 1.0f};
    const float cardW = 34.0f, cardH = 40.0f, gap = 6.0f;
    const float pcardW = 56.0f, pcardH = 44.0f, pgap = 6.0f;
    for (int c = 0; c < 4; ++c) {
        score->HandCards.emplace_back();
        const float left = x0 + colW * c + (colW - (4 * cardW + 3 * gap)) * 0.5f;
        const float pleft = px0 + pcolW * c + (pcolW - (2 * pcardW + pgap)) * 0.5f;
        for (int k = 0; k < 8; ++k) {
            const eng::CanvasRect r{left + (cardW + gap) * static_cast<float>(k % 4),
                                    handY + (cardH + gap) * static_cast<float>(k / 4), cardW, cardH};
            const eng::CanvasRect pr{pleft + (pcardW + pgap) * static_cast<float>(k % 2),
                                     phandY + 46.0f + (pcardH + pgap) * static_cast<float>(k / 2), pcardW, pcardH};
            eng::Panel* face = kit::AddPanel(s, "HandCard " + std::to_string(c) + " " + std::to_string(k), r);
            face->portrait = pr;
            face->color = {0.96f, 0.95f, 0.9f, 1.0f};
            face->raycastTarget = false;
            eng::Label* number = kit::AddLabel(s, "HandNumber", r, "", 22, face->gameObject);
            number->portrait = pr;
            number->color = {0.1f, 0.1f, 0.15f, 1.0f};
            face->gameObject->SetActive(false);
            score->HandCards.back().push_back({face, number});
        }
    }

    const eng::CanvasRect next{360, 600, 260, 70}, uprightNext{40, 1120, 310, 110};
    score->NextBut = kit::AddButton(s, "NextRound", next, "Next round", [score] { score->NextRoundbutton(0); });
    score->NextBut->portrait = uprightNext;
    score->PlayAgainBut = kit::AddButton(s, "PlayAgain", next, "Play again", [score] { score->PlayAgain(); });
    score->PlayAgainBut->portrait = uprightNext;
    score->OfferPlayAgain = !OnlineSession::Get().inMatch();
    score->PlayAgainBut->gameObject->SetActive(false);
    kit::AddButton(s, "MenuButton", {660, 600, 260, 70}, "Menu", [score] { score->MenuPressed(); })->portrait =
        eng::CanvasRect{370, 1120, 310, 110};
    // Made after the controls, so that it lies over them and takes their taps.
    score->AskLeave = kit::AddAskPanel(s, "LeaveScorePanel", "Leave this match? Its scores are lost.", "Leave",
                                       [score] { score->MenuButton(); }, "Stay");
    // A finished match counts in the player's statistics: those of their matches against the
    // bots (a match with friends online is not one, and its results are the server's).
    if (!OnlineSession::Get().inMatch()) s.CreateObject("Statistics")->AddComponent<MatchStatistics>();
    kit::AddPauseMenu(s);
}
