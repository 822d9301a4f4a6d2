#include "UI.h"

#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/screen/Screen.h"

namespace eng {

glm::vec4 Canvas::ScreenRect() {
    if (Camera* cam = Camera::main()) return cam->PixelRect();
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

glm::vec2 Canvas::ScreenToCanvas(const glm::vec2& s) {
    glm::vec4 r = ScreenRect();
    return {(s.x - r.x) / r.z * Width, (s.y - r.y) / r.w * Height};
}

glm::vec2 Canvas::CanvasToScreen(const glm::vec2& c) {
    glm::vec4 r = ScreenRect();
    return {r.x + c.x / Width * r.z, r.y + c.y / Height * r.w};
}

UIElement* UI::HitTest(const glm::vec2& screenPoint) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    glm::vec2 p = Canvas::ScreenToCanvas(screenPoint);
    UIElement* top = nullptr;
    // Later elements are drawn over earlier ones; kept objects are drawn last.
    auto scan = [&](Scene* s) {
        if (!s) return;
        for (UIElement* el : s->ActiveComponents<UIElement>())
            if (el->raycastTarget && el->rect.Contains(p)) top = el;
    };
    scan(e->activeScene());
    scan(&e->persistentScene());
    return top;
}

bool UI::Tap(const glm::vec2& screenPoint) {
    Engine* e = Engine::Current();
    UIElement* hit = HitTest(screenPoint);
    // Any tap moves the text focus: onto the field it hits, off every other one.
    if (e && e->activeScene())
        for (InputField* f : e->activeScene()->ActiveComponents<InputField>()) f->focused = (f == hit);
    if (!hit) return false;
    if (auto* b = dynamic_cast<Button*>(hit)) {
        if (b->interactable) {
            ++b->clicks;
            if (b->onClick) b->onClick();
        }
    }
    return true;
}

} // namespace eng
