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
    // The steps, on the felt right of the middle, clear of the hands, the pile and the deck.
    eng::Panel* box = AddPanel(s, "TutorialBox", {700, 196, 560, 188});
    box->color = {0.06f, 0.08f, 0.11f, 0.86f};
    tutorial->Box = box->gameObject;
    AddLabel(s, "TutorialTitle", {716, 202, 528, 30}, "Learn to play", 20, tutorial->Box)->color = {1.0f, 0.84f, 0.3f, 1.0f};
    tutorial->Line = AddLabel(s, "TutorialLine", {716, 234, 528, 56}, "", 21, tutorial->Box);
    tutorial->Why = AddLabel(s, "TutorialWhy", {716, 290, 528, 28}, "", 17, tutorial->Box);
    tutorial->Why->color = {0.75f, 0.85f, 0.8f, 1.0f};
    tutorial->Nudge = AddLabel(s, "TutorialNudge", {716, 318, 528, 26}, "", 17, tutorial->Box);
    tutorial->Nudge->color = {1.0f, 0.75f, 0.45f, 1.0f};
    AddButton(s, "TutorialSkip", {1090, 340, 160, 38}, "Skip", [tutorial] { tutorial->Leave(true); }, tutorial->Box)
        ->fontSize = 20;

    // The closing panel: the round's result and the way on.
    eng::Panel* end = AddPanel(s, "TutorialEnd", {0, 0, 1280, 720});
    end->color = {0.06f, 0.08f, 0.11f, 0.8f};
    tutorial->End = end->gameObject;
    eng::Panel* endBox = AddPanel(s, "TutorialEndBox", {240, 170, 800, 380}, tutorial->End);
    endBox->color = {0.13f, 0.16f, 0.21f, 1.0f};
    AddLabel(s, "TutorialEndTitle", {340, 190, 600, 60}, "That is the whole game!", 40, tutorial->End)->color = {
        1.0f, 0.84f, 0.3f, 1.0f};
    tutorial->EndText = AddLabel(s, "TutorialEndText", {270, 260, 740, 140}, "", 24, tutorial->End);
    AddButton(s, "TutorialPlay", {300, 440, 330, 70}, "Play a real match", [tutorial] { tutorial->Leave(true); },
              tutorial->End);
    AddButton(s, "TutorialMenu", {650, 440, 330, 70}, "Main menu", [tutorial] { tutorial->Leave(false); }, tutorial->End);
    tutorial->End->SetActive(false);
}

} // namespace kit
