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
    // The steps, on the felt right of the middle, held to the right edge, clear of the hands,
    // the pile, the drawn card and the basra prompt (which ends at x 830 on the desktop's
    // table); upright, in a band the table leaves free, chosen at each step as the table
    // shows then (Tutorial::StackUpright; the places below are only its first). Its lines
    // are wrapped to their width at the size this screen draws them: on the desktop 36
    // characters of the step's size a line, 44 of the smaller ones.
    namespace Anchor = eng::Anchor;
    const float x = 840.0f, w = 432.0f, px = 16.0f, pw = 688.0f, py = 958.0f;
    auto place = [](eng::UIElement* e, eng::CanvasRect wide, eng::CanvasRect upright) {
        e->Place(wide, Anchor::Right, upright, Anchor::Bottom);
    };
    eng::Panel* box = AddPanel(s, "TutorialBox", {x, 140, w, 262});
    place(box, {x, 140, w, 262}, {px, py, pw, 244});
    box->color = {0.06f, 0.08f, 0.11f, 0.86f};
    tutorial->Box = box->gameObject;
    eng::Label* title = AddLabel(s, "TutorialTitle", {x + 12, 146, w - 24, 30}, "Learn to play", 20, tutorial->Box);
    title->color = {1.0f, 0.84f, 0.3f, 1.0f};
    title->shownOn = eng::UIElement::Shapes::Landscape; // (upright the box is as short as it can be)
    place(title, {x + 12, 146, w - 24, 30}, {px + 12, py + 26, 400, 30});
    tutorial->Line = AddLabel(s, "TutorialLine", {x + 8, 178, w - 16, 58}, "", 21, tutorial->Box);
    place(tutorial->Line, {x + 8, 178, w - 16, 58}, {px + 12, py + 82, pw - 24, 54});
    tutorial->Why = AddLabel(s, "TutorialWhy", {x + 8, 240, w - 16, 48}, "", 17, tutorial->Box);
    place(tutorial->Why, {x + 8, 240, w - 16, 48}, {px + 12, py + 138, pw - 24, 52});
    tutorial->Why->color = {0.75f, 0.85f, 0.8f, 1.0f};
    tutorial->Nudge = AddLabel(s, "TutorialNudge", {x + 8, 292, w - 16, 48}, "", 17, tutorial->Box);
    place(tutorial->Nudge, {x + 8, 292, w - 16, 48}, {px + 12, py + 190, pw - 24, 52});
    tutorial->Nudge->color = {1.0f, 0.75f, 0.45f, 1.0f};
    eng::Button* skip = AddButton(s, "TutorialSkip", {x + w - 170, 350, 160, 44}, "Skip", [tutorial] { tutorial->Leave(true); },
                                  tutorial->Box);
    skip->fontSize = 20;
    place(skip, {x + w - 170, 350, 160, 44}, {px + pw - 170, py + 20, 160, 44});

    // The closing panel, between the two revealed hands (under the far total, over yours):
    // the round's result and the way on. Upright it is laid where the hands show
    // (Tutorial::PlaceEnd).
    eng::Panel* end = AddPanel(s, "TutorialEnd", {240, 222, 800, 252});
    end->color = {0.13f, 0.16f, 0.21f, 0.97f};
    tutorial->End = end->gameObject;
    AddLabel(s, "TutorialEndTitle", {340, 228, 600, 50}, "That is the whole game!", 38, tutorial->End)->color = {
        1.0f, 0.84f, 0.3f, 1.0f};
    tutorial->EndText = AddLabel(s, "TutorialEndText", {270, 278, 740, 104}, "", 24, tutorial->End);
    AddButton(s, "TutorialPlay", {300, 392, 330, 68}, "Play a real match", [tutorial] { tutorial->Leave(true); },
              tutorial->End);
    AddButton(s, "TutorialMenu", {650, 392, 330, 68}, "Main menu", [tutorial] { tutorial->Leave(false); }, tutorial->End);
    tutorial->End->SetActive(false);
}

} // namespace kit
