#pragma once
// A perspective camera. It looks along its local -Z axis. Its picture fills the viewport
// rectangle `rect`, given in screen fractions (x, y from the bottom-left, width, height).
#include <glm/glm.hpp>

#include "GameObject.h"

namespace eng {

struct Rect {
    float x = 0, y = 0, width = 1, height = 1;
};

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f}; // unit length
};

class Camera : public ComponentOf<Camera> {
public:
    float fieldOfView = 45.0f; // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 200.0f;
    Rect rect;
    glm::vec4 backgroundColor{0.05f, 0.05f, 0.07f, 1.0f};
    // A background lit softly rather than flat: `backgroundColor` where the light falls, at
    // `backgroundGlow` (viewport fractions from the top left), darkening to `backgroundEdge`
    // a corner's distance from it (from the viewport's middle: half its diagonal), and beyond.
    // An edge with alpha 0 (the default) leaves it flat.
    glm::vec4 backgroundEdge{0.0f};
    glm::vec2 backgroundGlow{0.5f, 0.5f};

    // The camera whose object is tagged "MainCamera", else the first active camera.
    static Camera* main();

    // Viewport in window pixels, origin top-left: x, y, width, height.
    glm::vec4 PixelRect() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    // Screen points are window pixels with the origin at the top-left corner.
    Ray ScreenPointToRay(const glm::vec2& screenPoint) const;
    // Returns the window pixel where a world point appears; z is the distance along the view.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
};

} // namespace eng
