/*
 * Sizes and centres the camera's viewport along one axis and leaves the other axis full.
 */
#include "ResolutionManager.h"

#include "platform/scene/Camera.h"
#include "platform/screen/Screen.h"

void ResolutionManager::Update() {
    eng::Camera* cam = gameObject->GetComponent<eng::Camera>();
    if (!cam) return;
    const float r = static_cast<float>(eng::Screen::width()) / static_cast<float>(eng::Screen::height());
    const float k = r / targetAspectRatio;
    // With fitWidth, a 4:3 screen against 16:9 gives k = 0.75, so y starts at 0.125.
    if (fitWidth)
        cam->rect = {0.0f, (1.0f - k) * 0.5f, 1.0f, k};
    else
        cam->rect = {(1.0f - k) * 0.5f, 0.0f, k, 1.0f};
}
