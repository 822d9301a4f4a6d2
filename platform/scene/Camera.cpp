/*
 * Finds the main camera and converts between world points and window pixels. Both conversions
 * share PixelRect and the same two matrices, so a point put on screen and a ray cast back through
 * it agree.
 */
#include "Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "Scene.h"
#include "platform/scene/SceneHost.h"
#include "platform/screen/Screen.h"

namespace eng {

Camera* Camera::main() {
    SceneHost* e = SceneHost::Current();
    if (!e || !e->activeScene()) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : e->activeScene()->ComponentsOf<Camera>()) {
        if (!Scene::OnActiveObject(c)) continue;
        if (c->gameObject->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

glm::vec4 Camera::PixelRect() const {
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    const float px = rect.x * W, pw = rect.width * W, ph = rect.height * H;
    // `rect` measures y upwards and the window downwards: with H 600, y 0.5 and height 0.25, the
    // top edge is 600 - 450 = 150.
    const float pyTop = H - (rect.y + rect.height) * H;
    return {px, pyTop, pw, ph};
}

glm::mat4 Camera::ViewMatrix() const { return glm::inverse(transform().LocalToWorld()); }

glm::mat4 Camera::ProjectionMatrix() const {
    glm::vec4 pr = PixelRect();
    // A viewport of no height would divide by zero.
    float aspect = pr.w > 0 ? pr.z / pr.w : 1.0f;
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(const glm::vec2& p) const {
    glm::vec4 pr = PixelRect();
    float nx = ((p.x - pr.x) / pr.z) * 2.0f - 1.0f;
    float ny = 1.0f - ((p.y - pr.y) / pr.w) * 2.0f;
    glm::mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
    // Depth -1 is the near plane in GLM's default clip range, so the ray starts there, not at the
    // camera itself.
    glm::vec4 a = inv * glm::vec4(nx, ny, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
    glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
    return {pa, glm::normalize(pb - pa)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& w) const {
    glm::vec4 pr = PixelRect();
    glm::vec4 viewPos = ViewMatrix() * glm::vec4(w, 1.0f);
    glm::vec4 clip = ProjectionMatrix() * viewPos;
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    float sx = pr.x + (ndc.x * 0.5f + 0.5f) * pr.z;
    float sy = pr.y + (0.5f - ndc.y * 0.5f) * pr.w;
    // The view looks along -Z, so z is positive in front and negative behind the camera.
    return {sx, sy, -viewPos.z};
}

} // namespace eng
