#include "TutorialScene.h"

#include "Overlays.h"
#include "SceneKit.h"
#include "TableLayout.h"
#include "Tutorial.h"

namespace kit {

Tutorial* AddTutorial(eng::Scene& s) {
    auto* tutorial = s.CreateObject("Tutorial")->AddComponent<Tutorial>();
    // The ring under what to tap.
    tutorial->Mark = Make(s, "TutorialMark", {});
    auto* ring = tutorial->Mark->AddComponent<eng::SpriteRenderer>();
    ring->color = {0.35f, 0.85f, 1.0f, 1.0f};
    ring->size = {layout::kCardWidth + 0.45f, layout::kCardDepth + 0.45f};
    tutorial->Mark->SetActive(false);
    return tutorial;
}

void AddTutorialPanels(eng::Scene& s, Tutorial* tutorial) {
    // The steps, on the felt right of the middle, clear of the hands, the pile, the drawn card
    // and the basra prompt. Its lines are wrapped to its width (Tutorial::Show).
    const float x = 822.0f, w = 450.0f;
    eng::Panel* box = AddPanel(s, "TutorialBox", {x, 140, w, 262});
    box->color = {0.06f, 0.08f, 0.11f, 0.86f};
    tutorial->Box = box->gameObject;
    AddLabel(s, "TutorialTitle", {x + 12, 146, w - 24, 30}, "Learn to play", 20, tutorial->Box)->color = {1.0f, 0.84f, 0.3f, 1.0f};
    tutorial->Line = AddLabel(s, "TutorialLine", {x + 12, 178, w - 24, 58}, "", 21, tutorial->Box);
    tutorial->Why = AddLabel(s, "TutorialWhy", {x + 12, 240, w - 24, 48}, "", 17, tutorial->Box);
    tutorial->Why->color = {0.75f, 0.85f, 0.8f, 1.0f};
    tutorial->Nudge = AddLabel(s, "TutorialNudge", {x + 12, 292, w - 24, 48}, "", 17, tutorial->Box);
    tutorial->Nudge->color = {1.0f, 0.75f, 0.45f, 1.0f};
    AddButton(s, "TutorialSkip", {x + w - 170, 350, 160, 44}, "Skip", [tutorial] { tutorial->Leave(true); }, tutorial->Box)
        ->fontSize = 20;

    // The closing panel, between the two revealed hands: the round's result and the way on.
    eng::Panel* end = AddPanel(s, "TutorialEnd", {240, 236, 800, 272});
    end->color = {0.13f, 0.16f, 0.21f, 0.97f};
    tutorial->End = end->gameObject;
    AddLabel(s, "TutorialEndTitle", {340, 244, 600, 56}, "That is the whole game!", 38, tutorial->End)->color = {
        1.0f, 0.84f, 0.3f, 1.0f};
    tutorial->EndText = AddLabel(s, "TutorialEndText", {270, 300, 740, 110}, "", 24, tutorial->End);
    AddButton(s, "TutorialPlay", {300, 424, 330, 68}, "Play a real match", [tutorial] { tutorial->Leave(true); },
              tutorial->End);
    AddButton(s, "TutorialMenu", {650, 424, 330, 68}, "Main menu", [tutorial] { tutorial->Leave(false); }, tutorial->End);
    tutorial->End->SetActive(false);
}

} // namespace kit
