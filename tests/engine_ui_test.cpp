// Interface taps: a tap on a button is the button's, a tap elsewhere is the world's.
#include "engine_support.h"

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

// The canvas sits on the camera's viewport: with the picture in the right half of the
// screen, the middle of the canvas is at x = 960, not at the screen's middle.
TEST_F(InterfaceTaps, TheCanvasFollowsTheCameraViewport) {
    Build(eng::Rect{0.5f, 0.0f, 0.5f, 1.0f});
    const glm::vec2 at = *eng::ScriptedInput::PointFor(button);
    EXPECT_NEAR(at.x, 960.0f, 1e-3f);
    EXPECT_NEAR(at.y, 360.0f, 1e-3f);
    input.TapAt({960, 360});
    input.TapAt({1100, 500}); // inside the picture, off the button
    Frames(2);
    EXPECT_EQ(calls, Events{"pressed in frame 1"});
    EXPECT_EQ(picks, Events{"backdrop"});
}

} // namespace
