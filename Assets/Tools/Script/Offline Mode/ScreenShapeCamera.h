#pragma once
// The scene data of a camera for each shape of screen: a landscape screen and a portrait one
// (taller than wide) each get their own picture shape (ResolutionManager's target ratio and fit
// mode) and their own camera pose and field of view. Every frame, before ResolutionManager
// fits the picture, it hands over the settings of the screen's shape, so turning a phone
// mid-round keeps everything as it is and only changes the view.
#include <glm/glm.hpp>

#include "platform/scene/GameObject.h"

class ScreenShapeCamera : public eng::ComponentOf<ScreenShapeCamera> {
public:
    struct View {
        float targetAspectRatio = 16.0f / 9.0f;
        bool fitWidth = true;
        // Fit whichever side would otherwise be cut: the width on a screen narrower than the
        // target ratio, the height on a wider one (fitWidth then follows the screen).
        bool fitWhole = false;
        // Fill the whole screen (no bars): the picture takes the screen's own shape, and on a
        // screen narrower than the target ratio the view widens to keep the target's width.
        bool fillScreen = false;
        glm::vec3 position{0.0f};
        glm::vec3 euler{0.0f};
        float fieldOfView = 45.0f;
    };
    View landscape;
    View portrait;

    void Update() override;
    // The view for a screen of this shape.
    const View& For(bool portraitScreen) const { return portraitScreen ? portrait : landscape; }
    // New views (the table laid out again): the one for this screen is applied next frame.
    void SetViews(const View& wide, const View& upright) {
        landscape = wide;
        portrait = upright;
        applied_ = {0, 0};
    }

private:
    glm::ivec2 applied_{0, 0}; // the screen size last handed over
};
