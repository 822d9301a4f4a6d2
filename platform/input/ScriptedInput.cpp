/*
 * Plays a queue of scripted steps as pointer input, one step per polled frame, in the order
 * queued. The queueing methods store a function that yields the screen point instead of the point
 * itself, and Poll calls it when the step's turn comes. Objects, buttons, free spots and keys are
 * therefore resolved against the scene and layout of that frame, not those at queueing time.
 */
#include "ScriptedInput.h"

#include "platform/physics/Physics.h"
#include "platform/scene/Camera.h"
#include "platform/screen/Screen.h"
#include "platform/ui/Focus.h"
#include "platform/ui/UI.h"

namespace eng {

PointerState ScriptedInput::Poll() {
    PointerState s;
    if (queue_.empty()) return s;
    Step next = std::move(queue_.front());
    queue_.pop_front();
    // A step whose target gives no point still uses up its frame, but its press and release are
    // dropped.
    if (auto p = next.at ? next.at() : std::nullopt) {
        s.downThisFrame = next.down;
        s.upThisFrame = next.up;
        s.position = *p;
        s.tracked = next.move;
        s.byKey = next.byKey;
    }
    s.back = next.back;
    s.suspended = next.suspended;
    return s;
}

void ScriptedInput::TapAt(const glm::vec2& p) {
    // Step's defaults, down and up both true, make this a tap within one frame.
    queue_.push_back({[p]() -> std::optional<glm::vec2> { return p; }});
}

void ScriptedInput::PressAt(const glm::vec2& p) {
    queue_.push_back({[p]() -> std::optional<glm::vec2> { return p; }, true, false});
}

void ScriptedInput::ReleaseAt(const glm::vec2& p) {
    queue_.push_back({[p]() -> std::optional<glm::vec2> { return p; }, false, true});
}

void ScriptedInput::MoveTo(const glm::vec2& p) {
    Step s{[p]() -> std::optional<glm::vec2> { return p; }, false, false};
    s.move = true;
    queue_.push_back(std::move(s));
}

void ScriptedInput::Back() {
    Step s;
    s.back = true;
    queue_.push_back(std::move(s));
}

void ScriptedInput::Suspend() {
    Step s;
    s.suspended = true;
    queue_.push_back(std::move(s));
}

void ScriptedInput::TapObject(const GameObject* o) {
    // Only the pointer is held, so the object must still exist when Poll reaches this step.
    queue_.push_back({[o]() { return PointFor(o); }});
}

void ScriptedInput::TapButton(const Button* b) {
    queue_.push_back({[b]() { return PointFor(b); }});
}

void ScriptedInput::TapNothing() {
    queue_.push_back({[]() { return EmptyPoint(); }});
}

// The default step has down and up set, but with no point function Poll never reads them.
void ScriptedInput::Idle() { queue_.push_back({}); }

void ScriptedInput::Key(const KeyPress& key) {
    Step s{[key]() { return Focus::Key(key); }};
    s.byKey = true;
    queue_.push_back(std::move(s));
}

std::optional<glm::vec2> ScriptedInput::PointFor(const GameObject* o) {
    Camera* cam = Camera::main();
    if (!cam || !o) return std::nullopt;
    glm::vec3 world = o->transform.position();
    // The collider's centre replaces the transform's position, which may lie off the collider.
    if (auto* c = o->GetComponent<BoxCollider>()) world = c->WorldCenter();
    glm::vec3 s = cam->WorldToScreenPoint(world);
    if (s.z <= 0.0f) return std::nullopt;
    return glm::vec2(s.x, s.y);
}

std::optional<glm::vec2> ScriptedInput::PointFor(const Button* b) {
    if (!b || !b->ShownNow()) return std::nullopt;
    return Canvas::CanvasToScreen(b->Placed().Center());
}

std::optional<glm::vec2> ScriptedInput::EmptyPoint() {
    Camera* cam = Camera::main();
    const int W = Screen::width(), H = Screen::height();
    // Scan a coarse grid from the top-left corner for a point where nothing is hit.
    for (int gy = 0; gy <= 16; ++gy)
        for (int gx = 0; gx <= 16; ++gx) {
            // The grid is inset 2 pixels from each edge: at W = 804, x runs 2, 52, ... 802.
            glm::vec2 p(2.0f + (W - 4.0f) * gx / 16.0f, 2.0f + (H - 4.0f) * gy / 16.0f);
            if (UI::HitTest(p)) continue;
            RaycastHit hit;
            // With no main camera, only the interface can rule a point out.
            if (cam && Physics::Raycast(cam->ScreenPointToRay(p), hit)) continue;
            return p;
        }
    return glm::vec2(1.0f, 1.0f);
}

} // namespace eng
