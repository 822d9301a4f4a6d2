/*
 * Copies the portrait or landscape view to the fitter, camera and transform, but only after the
 * screen size changes.
 */
#include "ScreenShapeCamera.h"

#include "ResolutionManager.h"
#include "platform/scene/Camera.h"
#include "platform/screen/Screen.h"

void ScreenShapeCamera::Update() {
    const glm::ivec2 screen{eng::Screen::width(), eng::Screen::height()};
    // SetViews zeroes applied_ to get past this test at an unchanged size.
    if (screen == applied_) return;
    applied_ = screen;
    const View& v = For(eng::Screen::portrait());
    if (auto* fit = gameObject->GetComponent<ResolutionManager>()) {
        fit->targetAspectRatio = v.targetAspectRatio;
        const float r = static_cast<float>(screen.x) / static_cast<float>(screen.y);
        // With fitWhole and a 16:9 target, 4:3 sets fitWidth true and 2:1 sets it false.
        fit->fitWidth = v.fitWhole ? r <= v.targetAspectRatio : v.fitWidth;
    }
    if (auto* cam = gameObject->GetComponent<eng::Camera>()) cam->fieldOfView = v.fieldOfView;
    gameObject->transform.localPosition = v.position;
    gameObject->transform.localEulerAngles = v.euler;
}
