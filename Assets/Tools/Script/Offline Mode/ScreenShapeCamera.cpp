/*
 * Compares the screen size with the last one applied and, only when it differs, writes the
 * matching view into the fitter, the camera and the transform of the same object.
 */
#include "ScreenShapeCamera.h"

#include <cmath>

#include "ResolutionManager.h"
#include "platform/scene/Camera.h"
#include "platform/screen/Screen.h"

void ScreenShapeCamera::Update() {
    const glm::ivec2 screen{eng::Screen::width(), eng::Screen::height()};
    // A pose or field of view set elsewhere therefore lasts until the size changes or SetViews
    // zeroes applied_.
    if (screen == applied_) return;
    applied_ = screen;
    const View& v = For(eng::Screen::portrait());
    const float r = static_cast<float>(screen.x) / static_cast<float>(screen.y);
    if (auto* fit = gameObject->GetComponent<ResolutionManager>()) {
        fit->targetAspectRatio = v.fillScreen ? r : v.targetAspectRatio;
        // With fitWhole and a 16:9 target, a 4:3 screen (1.33) fits the width and a 21:9 one
        // (2.33) the height.
        fit->fitWidth = v.fillScreen || (v.fitWhole ? r <= v.targetAspectRatio : v.fitWidth);
    }
    float fov = v.fieldOfView;
    if (v.fillScreen && r < v.targetAspectRatio) {
        // Width goes with tan(half) times the aspect ratio, so the tangent is scaled, not the
        // angle: 45 degrees for 16:9 becomes about 72.7 on a square screen.
        const float half = glm::radians(0.5f * fov);
        fov = glm::degrees(2.0f * std::atan(std::tan(half) * v.targetAspectRatio / r));
    }
    if (auto* cam = gameObject->GetComponent<eng::Camera>()) cam->fieldOfView = fov;
    gameObject->transform.localPosition = v.position;
    gameObject->transform.localEulerAngles = v.euler;
}
