// Interface taps: a tap on a button is the button's, a tap elsewhere is the world's.
#include "EngineFixture.h"

#include "platform/ui/UI.h"

namespace {

using enginetest::Events;
using enginetest::MakeBox;
using enginetest::MakeCamera;
using enginetest::MakePicker;

class InterfaceTaps : public enginetest::EngineFixture {
protected:
    // A camera showing its picture in `rect`, a solid backdrop behind the middle of the view, a
    // button in the middle of the canvas, and a picker that notes what the world's taps hit.
    void Build(eng::Rect rect = {}) {
        Load("level", [this, rect](eng::Scene& s) {
            MakeCamera(s, {0, 0, 10}, {0, 0, 0}, rect);
            MakeBox(s, "backdrop", {0, 0, 0}, {8, 5, 1});
            button = s.CreateObject("press")->AddComponent<eng::Button>();
            button->rect = {540, 320, 200, 80};
            button->label = "Press";
            button->onClick = [this] { calls.push_back("pressed in frame " + std::to_string(eng::Time::frameCount())); };
            MakePicker(s, &picks);
        });
    }
    eng::Button* button = nullptr;
    Events calls, picks;
};

TEST_F(InterfaceTaps, ATapOnAButtonCallsItAndTheWorldDoesNotSeeIt) {
    Build();
    engine.Frame(kFrame);
    input.TapButton(button);
    engine.Frame(kFrame);
    EXPECT_EQ(calls, Events{"pressed in frame 2"});
    EXPECT_EQ(button->clicks, 1);
    EXPECT_TRUE(picks.empty()) << "GetMouseButtonDown(0) is false in the frame the button took the tap";

    input.TapAt({400, 250});
    input.TapNothing();
    Frames(2);
    EXPECT_EQ(picks, (Events{"backdrop", "nothing"}));
    EXPECT_EQ(button->clicks, 1);
}

TEST_F(InterfaceTaps, AHiddenButtonLetsTheTapThrough) {
    Build();
    const glm::vec2 at = *eng::ScriptedInput::PointFor(button);
    button->gameObject->SetActive(false);
    input.TapAt(at);
    engine.Frame(kFrame);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(picks, Events{"backdrop"});
}

// The canvas covers the screen, not the camera's viewport: with the picture in the right half
// of the screen, the button in the middle of the canvas is still at the screen's middle, and a
// tap in the picture off the button reaches the world.
TEST_F(InterfaceTaps, TheCanvasCoversTheScreenWhateverTheViewport) {
    Build(eng::Rect{0.5f, 0.0f, 0.5f, 1.0f});
    const glm::vec2 at = *eng::ScriptedInput::PointFor(button);
    EXPECT_NEAR(at.x, 640.0f, 1e-3f);
    EXPECT_NEAR(at.y, 360.0f, 1e-3f);
    input.TapAt({640, 360});
    input.TapAt({1100, 500}); // inside the picture, off the button
    Frames(2);
    EXPECT_EQ(calls, Events{"pressed in frame 1"});
    EXPECT_EQ(picks, Events{"backdrop"});
}

} // namespace

// Buttons act when the press is let go on them, as on phones; the world never sees a press
// that went down on the interface, and a press that slides off cancels.
TEST_F(InterfaceTaps, AButtonActsOnReleaseInsideItAndASlideOffCancels) {
    Build();
    engine.Frame(kFrame);
    const glm::vec2 on = *eng::ScriptedInput::PointFor(button);
    const glm::vec2 off{400, 250}; // on the backdrop

    input.PressAt(on);
    engine.Frame(kFrame);
    EXPECT_TRUE(calls.empty()) << "a press alone does nothing";
    EXPECT_TRUE(picks.empty()) << "the press was the interface's";
    input.ReleaseAt(on + glm::vec2(20, 5));
    engine.Frame(kFrame);
    EXPECT_EQ(calls, Events{"pressed in frame 3"});

    input.PressAt(on);
    input.ReleaseAt(off); // slid off the button
    input.PressAt(off);
    input.ReleaseAt(on); // went down elsewhere, let go on the button
    Frames(4);
    EXPECT_EQ(button->clicks, 1);
    EXPECT_EQ(picks, Events{"backdrop"}) << "only the press on the felt is the world's";

    // A button that goes away while held never acts.
    input.PressAt(on);
    engine.Frame(kFrame);
    button->gameObject->SetActive(false);
    input.ReleaseAt(on);
    engine.Frame(kFrame);
    button->gameObject->SetActive(true);
    EXPECT_EQ(button->clicks, 1);
}

// A press on a slider sets its value; held, the value follows the pointer's moves (clamped at
// the ends), and once let go the slider takes no more moves. A pointer that is not tracked (a
// script's or a replay's frame without a press) moves nothing.
TEST_F(InterfaceTaps, ASliderFollowsADragUntilLetGo) {
    eng::Slider* slider = nullptr;
    std::vector<float> changes;
    Load("level", [&](eng::Scene& s) {
        MakeCamera(s, {0, 0, 10}, {0, 0, 0}, {});
        slider = s.CreateObject("slider")->AddComponent<eng::Slider>();
        slider->rect = {440, 340, 400, 40};
        slider->onChange = [&changes](float v) { changes.push_back(v); };
    });
    engine.Frame(kFrame);
    auto at = [](float canvasX) { return eng::Canvas::CanvasToScreen({canvasX, 360.0f}); };
    struct Step {
        char what; // p: press, m: move, r: release, i: a frame with no pointer
        float x;
        float value;
    };
    const Step steps[] = {{'p', 540, 0.25f}, {'m', 740, 0.75f}, {'m', 2000, 1.0f}, {'i', 0, 1.0f},
                          {'m', 100, 0.0f},  {'m', 640, 0.5f},  {'r', 700, 0.5f},  {'m', 800, 0.5f}};
    for (const Step& st : steps) {
        SCOPED_TRACE(std::string(1, st.what) + " at " + std::to_string(st.x));
        if (st.what == 'p') input.PressAt(at(st.x));
        else if (st.what == 'm') input.MoveTo(at(st.x));
        else if (st.what == 'r') input.ReleaseAt(at(st.x));
        else input.Idle();
        engine.Frame(kFrame);
        EXPECT_NEAR(slider->value, st.value, 1e-4f);
    }
    EXPECT_EQ(changes.size(), 5u) << "one change a move that changed the value";
}

TEST(InputFieldEditing, KeysEditAsATextFieldDoes) {
    using Edit = std::function<void(eng::InputField&)>;
    struct Case {
        const char* name;
        std::vector<Edit> edits;
        std::string text;
    };
    auto type = [](const char* t) { return Edit([t](eng::InputField& f) { f.Type(t); }); };
    const Edit home = [](eng::InputField& f) { f.Home(); }, end = [](eng::InputField& f) { f.End(); },
               del = [](eng::InputField& f) { f.Delete(); }, back = [](eng::InputField& f) { f.Backspace(); },
               all = [](eng::InputField& f) { f.SelectAll(); }, left = [](eng::InputField& f) { f.Left(); };
    const Case cases[] = {
        {"typing goes at the end", {type("b")}, "Playerb"},
        {"Home then typing goes first", {home, type("A ")}, "A Player"},
        {"Delete at Home takes the first character", {home, del}, "layer"},
        {"Delete at the end does nothing", {end, del}, "Player"},
        {"select all, then typing replaces", {all, type("Zoe")}, "Zoe"},
        {"select all, then Backspace clears", {all, back}, ""},
        {"select all, then Delete clears", {all, del}, ""},
        {"Home ends the selection", {all, home, type("x")}, "xPlayer"},
        {"Backspace takes a whole character", {type("\xC3\xA9"), back}, "Player"},
        {"Left steps over a whole character", {type("\xC3\xA9"), left, del}, "Player"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::InputField field;
        field.text = "Player";
        for (const Edit& e : c.edits) e(field);
        EXPECT_EQ(field.text, c.text);
    }
}
