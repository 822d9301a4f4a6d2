#include "UI.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/scene/Scene.h"
#include "platform/screen/Screen.h"

namespace eng {

Canvas::Placement Canvas::Place(const glm::vec4& viewport, int screenW, int screenH) {
    const float x0 = std::max(viewport.x, 0.0f), y0 = std::max(viewport.y, 0.0f);
    const float x1 = std::min(viewport.x + viewport.z, static_cast<float>(screenW));
    const float y1 = std::min(viewport.y + viewport.w, static_cast<float>(screenH));
    const glm::vec4 shown{x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
    if (shown == viewport) return {viewport, shown};
    const float scale = std::min(shown.z / Width, shown.w / Height);
    const float w = std::round(Width * scale), h = std::round(Height * scale);
    return {{std::round(shown.x + (shown.z - w) * 0.5f), std::round(shown.y + (shown.w - h) * 0.5f), w, h}, shown};
}

Canvas::Placement Canvas::OnScreen() {
    const glm::vec4 screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const Camera* cam = Camera::main();
    return Place(cam ? cam->PixelRect() : screen, Screen::width(), Screen::height());
}

glm::vec4 Canvas::ScreenRect() { return OnScreen().rect; }

glm::vec2 Canvas::ScreenToCanvas(const glm::vec2& s) {
    glm::vec4 r = ScreenRect();
    return {(s.x - r.x) / r.z * Width, (s.y - r.y) / r.w * Height};
}

glm::vec2 Canvas::CanvasToScreen(const glm::vec2& c) {
    glm::vec4 r = ScreenRect();
    return {r.x + c.x / Width * r.z, r.y + c.y / Height * r.w};
}

namespace {
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
} // namespace

void InputField::Type(const std::string& utf8) {
    if (allSelected) {
        text.clear();
        allSelected = false;
    }
    const size_t at = Cursor();
    text.insert(at, utf8);
    cursor = at + utf8.size();
}

void InputField::Backspace() {
    if (allSelected) {
        text.clear();
        allSelected = false;
        cursor = 0;
        return;
    }
    size_t at = Cursor();
    if (at == 0) return;
    size_t from = at - 1;
    while (from > 0 && Continuation(text[from])) --from; // back to the character's first byte
    text.erase(from, at - from);
    cursor = from;
}

void InputField::Delete() {
    if (allSelected) {
        Backspace();
        return;
    }
    const size_t at = Cursor();
    if (at >= text.size()) return;
    size_t to = at + 1;
    while (to < text.size() && Continuation(text[to])) ++to;
    text.erase(at, to - at);
    cursor = at;
}

void InputField::Home() {
    allSelected = false;
    cursor = 0;
}

void InputField::End() {
    allSelected = false;
    cursor = text.size();
}

void InputField::Left() {
    size_t at = allSelected ? 0 : Cursor();
    allSelected = false;
    if (at > 0)
        do --at;
        while (at > 0 && Continuation(text[at]));
    cursor = at;
}

void InputField::Right() {
    size_t at = allSelected ? text.size() : Cursor();
    allSelected = false;
    if (at < text.size())
        do ++at;
        while (at < text.size() && Continuation(text[at]));
    cursor = at;
}

void InputField::SelectAll() { allSelected = !text.empty(); }

void Slider::SetFromCanvasX(float x) {
    const float v = rect.w > 0 ? (x - rect.x) / rect.w : 0.0f;
    value = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
    if (onChange) onChange(value);
}

UIElement* UI::HitTest(const glm::vec2& screenPoint) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    const glm::vec2 p = Canvas::ScreenToCanvas(screenPoint);
    const glm::vec4 shown = Canvas::OnScreen().shown;
    const bool onScreen = CanvasRect{shown.x, shown.y, shown.z, shown.w}.Contains(screenPoint);
    UIElement* top = nullptr;
    // Later elements are drawn over earlier ones; kept objects are drawn last. A backdrop
    // reaches beside the canvas too.
    auto scan = [&](Scene* s) {
        if (!s) return;
        for (UIElement* el : s->ActiveComponents<UIElement>())
            if (el->raycastTarget && (el->rect.Contains(p) || (onScreen && Canvas::CoversAll(el->rect)))) top = el;
    };
    scan(e->activeScene());
    scan(&e->persistentScene());
    return top;
}

namespace {
// The button a press went down on, while it is held: the scene load it was pressed in
// tells a live button from a new one that took its place.
struct HeldButton {
    Button* button = nullptr;
    int load = -1;
} g_held;

// The slider a press went down on, while it is held.
struct DraggedSlider {
    Slider* slider = nullptr;
    int load = -1;
} g_dragged;

int Loads() {
    Engine* e = Engine::Current();
    return e ? e->scenesLoaded() : -1;
}
} // namespace

Button* UI::Held() { return g_held.load == Loads() ? g_held.button : nullptr; }
Slider* UI::Dragged() { return g_dragged.load == Loads() ? g_dragged.slider : nullptr; }

bool UI::Pointer(const PointerState& pointer) {
    Engine* e = Engine::Current();
    bool taken = false;
    if (pointer.downThisFrame) {
        UIElement* hit = HitTest(pointer.position);
        // Any press moves the text focus: onto the field it hits, off every other one.
        if (e && e->activeScene())
            for (InputField* f : e->activeScene()->ActiveComponents<InputField>()) f->focused = (f == hit);
        auto* b = dynamic_cast<Button*>(hit);
        g_held = {b && b->interactable ? b : nullptr, Loads()};
        auto* slider = dynamic_cast<Slider*>(hit);
        g_dragged = {slider, Loads()};
        if (slider) slider->SetFromCanvasX(Canvas::ScreenToCanvas(pointer.position).x);
        taken = hit != nullptr;
    } else if (Slider* s = Dragged(); s && pointer.tracked && s->gameObject->activeInHierarchy()) {
        // Held down and moved: the value follows, wherever the pointer has gone.
        const float x = Canvas::ScreenToCanvas(pointer.position).x;
        const float v = s->rect.w > 0 ? std::clamp((x - s->rect.x) / s->rect.w, 0.0f, 1.0f) : 0.0f;
        if (v != s->value) s->SetFromCanvasX(x);
    }
    if (pointer.upThisFrame) {
        g_dragged = {};
        Button* b = Held();
        g_held = {};
        if (b && HitTest(pointer.position) == b && b->interactable) {
            ++b->clicks;
            Audio::Click();
            if (b->onClick) b->onClick();
        }
    }
    return taken;
}

bool UI::Tap(const glm::vec2& screenPoint) {
    PointerState tap;
    tap.downThisFrame = tap.upThisFrame = true;
    tap.position = screenPoint;
    return Pointer(tap);
}

} // namespace eng
