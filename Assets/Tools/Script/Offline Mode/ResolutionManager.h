#pragma once
// Fits the camera's picture to the screen at a fixed aspect ratio, every frame.
#include "platform/scene/GameObject.h"

class ResolutionManager : public eng::ComponentOf<ResolutionManager> {
public:
    float targetAspectRatio = 16.0f / 9.0f;
    bool fitWidth = true;

    void Update() override;
};
