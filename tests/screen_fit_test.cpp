// Fitting the camera's picture to the screen: the viewport keeps the 16:9 picture across the
// full width (or height), centred, unclamped on screens wider than the target; the interface
// stays whole on the screen where the viewport reaches past it.
#include "TestGame.h"

#include "ResolutionManager.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Camera.h"
#include "platform/screen/Screen.h"
#include "platform/ui/UI.h"

namespace {

struct FitCase {
    int width, height;
    eng::Rect fitWidth, fitHeight; // x, y, width, height
};

const FitCase kFits[] = {
    {1920, 1080, {0, 0, 1, 1}, {0, 0, 1, 1}},
    {1024, 768, {0, 0.125f, 1, 0.75f}, {0.125f, 0, 0.75f, 1}},
    {2160, 1080, {0, -0.0625f, 1, 1.125f}, {-0.0625f, 0, 1.125f, 1}},
    {2400, 1080, {0, -0.125f, 1, 1.25f}, {-0.125f, 0, 1.25f, 1}},
};

class ScreenFitTest : public ::testing::TestWithParam<bool> {
protected:
    ~ScreenFitTest() override { eng::Screen::SetSize(1280, 720); }
};

TEST_P(ScreenFitTest, TheViewportFollowsTheScreenEveryFrame) {
    const bool fitWidth = GetParam();
    TestGame t;
    eng::GameObject* cam = t.Find("Main Camera");
    ASSERT_NE(cam, nullptr);
    auto* rm = cam->GetComponent<ResolutionManager>();
    ASSERT_NE(rm, nullptr);
    EXPECT_FLOAT_EQ(rm->targetAspectRatio, 1.7777778f);
    EXPECT_TRUE(rm->fitWidth) << "fit the width unless the scene says otherwise";
    rm->fitWidth = fitWidth;

    for (const FitCase& c : kFits) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        eng::Screen::SetSize(c.width, c.height);
        t.Frame();
        const eng::Rect& got = cam->GetComponent<eng::Camera>()->rect;
        const eng::Rect& want = fitWidth ? c.fitWidth : c.fitHeight;
        EXPECT_NEAR(got.x, want.x, 1e-6);
        EXPECT_NEAR(got.y, want.y, 1e-6);
        EXPECT_NEAR(got.width, want.width, 1e-6);
        EXPECT_NEAR(got.height, want.height, 1e-6);
    }
}

// The menu on screens of every shape: where the viewport lies on the screen the canvas is the
// viewport; on a phone-shaped screen, whose viewport reaches past the top and bottom, the canvas
// is the largest 16:9 shape inside the screen, centred. Every button takes the tap at the centre
// the renderer draws it at, and beside the canvas the menu's backdrop takes the tap, not the world.
TEST(InterfaceOnScreen, TheCanvasStaysWholeOnTheScreenAndTapsLandWhereItIsDrawn) {
    struct Shape {
        int width, height;
        glm::vec4 canvas; // x, y, w, h in window pixels
    };
    const Shape shapes[] = {
        {1280, 720, {0, 0, 1280, 720}},  // the picture's own shape: the viewport, as it was
        {1024, 768, {0, 96, 1024, 576}}, // narrower: the viewport between the bars, as it was
        {2400, 1080, {240, 0, 1920, 1080}},
        {844, 390, {76, 0, 693, 390}}, // a phone held sideways (2532 x 1170 at 3x, in points)
    };
    struct Restore {
        ~Restore() { eng::Screen::SetSize(1280, 720); }
    } restore;
    TestGame t;
    for (const Shape& c : shapes) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        eng::Screen::SetSize(c.width, c.height);
        t.Frame();
        const eng::DrawList drawn = eng::CollectDrawList();
        const glm::vec4 r = drawn.canvasRect;
        EXPECT_EQ(r, c.canvas);
        EXPECT_EQ(r, eng::Canvas::ScreenRect()) << "drawing and taps place the canvas alike";
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.z <= c.width && r.y + r.w <= c.height) << "wholly on the screen";

        size_t buttons = 0;
        for (eng::Button* b : t.engine.activeScene()->ActiveComponents<eng::Button>()) {
            if (!b->enabled) continue;
            ++buttons;
            const glm::vec2 centre{r.x + b->rect.Center().x * r.z / eng::Canvas::Width,
                                   r.y + b->rect.Center().y * r.w / eng::Canvas::Height};
            EXPECT_EQ(eng::UI::HitTest(centre), b) << b->label << " at " << centre.x << ", " << centre.y;
        }
        EXPECT_GE(buttons, 3u) << "the menu's buttons";
        if (r.x > 1) {
            const eng::UIElement* beside = eng::UI::HitTest({r.x * 0.5f, c.height * 0.5f});
            ASSERT_NE(beside, nullptr) << "a tap beside the canvas reached the world";
            EXPECT_TRUE(eng::Canvas::CoversAll(beside->rect)) << beside->gameObject->name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothFits, ScreenFitTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FitWidth" : "FitHeight"; });

} // namespace
