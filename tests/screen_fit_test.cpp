// Fitting the camera's picture to the screen: the viewport keeps the 16:9 picture across the
// full width (or height), centred, unclamped on screens wider than the target; the interface
// covers the screen (tests/screen_layout_test.cpp).
#include "TestGame.h"

#include "ResolutionManager.h"
#include "ScreenShapeCamera.h"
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
    // The camera's settings for a landscape screen say the same, or they would hand theirs over.
    auto* shape = cam->GetComponent<ScreenShapeCamera>();
    shape->landscape.fitWidth = fitWidth;
    shape->landscape.fitWhole = false;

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

INSTANTIATE_TEST_SUITE_P(BothFits, ScreenFitTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FitWidth" : "FitHeight"; });

} // namespace
