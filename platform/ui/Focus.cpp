#include "Focus.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneHost.h"
#include "platform/scene/Scene.h"

namespace eng {
namespace {

// The focused control, and the scene load it belongs to (a control of an unloaded scene is gone).
struct Focused {
    UIElement* element = nullptr;
    int load = -1;
    bool ring = false;
} g_focus;

int Loads() {
    SceneHost* e = SceneHost::Current();
    return e ? e->scenesLoaded() : -1;
}

bool Focusable(UIElement* el, const CanvasPlacement& on) {
    if (!el->enabled || !el->raycastTarget || !el->ShownOn(on)) return false;
    if (auto* b = dynamic_cast<Button*>(el); b && !b->interactable) return false;
    if (!dynamic_cast<Button*>(el) && !dynamic_cast<InputField*>(el) && !dynamic_cast<Slider*>(el)) return false;
    // Only what a tap at its middle would reach: not a control under an open panel.
    return UI::HitTest(Canvas::CanvasToScreen(el->Placed(on).Center())) == el;
}

} // namespace

std::vector<UIElement*> Focus::Order() {
    std::vector<UIElement*> out;
    SceneHost* e = SceneHost::Current();
    if (!e) return out;
    const CanvasPlacement on = Canvas::OnScreen();
    for (Scene* s : {e->activeScene(), &e->persistentScene()})
        if (s)
            for (UIElement* el : s->ActiveComponents<UIElement>())
                if (Focusable(el, on)) out.push_back(el);
    // Rows from the top (a row is what lies within a few pixels of one line), then left to right.
    auto key = [&on](const UIElement* el) {
        const CanvasRect r = el->Placed(on);
        return std::pair<float, float>(std::floor(r.Center().y / 12.0f), r.x);
    };
    std::stable_sort(out.begin(), out.end(), [&](const UIElement* a, const UIElement* b) { return key(a) < key(b); });
    return out;
}

UIElement* Focus::Current() {
    if (!g_focus.element && !g_focus.ring) return nullptr;
    const std::vector<UIElement*> order = Order();
    if (g_focus.load == Loads() && std::find(order.begin(), order.end(), g_focus.element) != order.end())
        return g_focus.element;
    // Gone (its panel closed, its scene unloaded): while the keys are in use the focus goes to
    // the first control of what shows now, so the ring is never lost.
    if (!g_focus.ring) return nullptr;
    g_focus = {order.empty() ? nullptr : order.front(), Loads(), true};
    return g_focus.element;
}

void Focus::Set(UIElement* element, bool ring) { g_focus = {element, Loads(), ring && element}; }

void Focus::Move(int step) {
    const std::vector<UIElement*> order = Order();
    if (order.empty()) {
        Set(nullptr);
        return;
    }
    const int n = static_cast<int>(order.size());
    UIElement* now = Current();
    const auto at = std::find(order.begin(), order.end(), now);
    int i;
    const bool shown = g_focus.ring;
    if (at == order.end()) i = step > 0 ? 0 : n - 1;
    else if (!shown) i = static_cast<int>(at - order.begin()); // the first key shows where the focus is
    else i = ((static_cast<int>(at - order.begin()) + step) % n + n) % n;
    Set(order[static_cast<size_t>(i)]);
}

std::optional<CanvasRect> Focus::Ring(const CanvasPlacement& on) {
    if (!g_focus.ring) return std::nullopt;
    UIElement* el = Current();
    if (!el) return std::nullopt;
    CanvasRect r = el->Placed(on);
    const float gap = 7.0f;
    return CanvasRect{r.x - gap, r.y - gap, r.w + 2 * gap, r.h + 2 * gap};
}

void Focus::PointerUsed() { g_focus.ring = false; }

std::optional<glm::vec2> Focus::Key(const KeyPress& key) {
    using N = KeyPress::Name;
    UIElement* now = Current();
    switch (key.name) {
    case N::Tab:
        Move(key.shift ? -1 : 1);
        return std::nullopt;
    case N::Left:
    case N::Right:
        if (auto* s = dynamic_cast<Slider*>(now); s && g_focus.ring) {
            const CanvasRect r = s->Placed();
            const float v = std::clamp(s->value + (key.name == N::Right ? 0.1f : -0.1f), 0.0f, 1.0f);
            s->SetFromCanvasX(r.x + v * r.w);
            return std::nullopt;
        }
        Move(key.name == N::Right ? 1 : -1);
        return std::nullopt;
    case N::Up:
    case N::Down:
        Move(key.name == N::Down ? 1 : -1);
        return std::nullopt;
    case N::Enter:
    case N::Space:
        if (now && g_focus.ring) {
            if (dynamic_cast<Slider*>(now)) return std::nullopt; // a tap would move its value
            return Canvas::CanvasToScreen(now->Placed().Center());
        }
        break;
    case N::Char:
        break;
    }
    // The scene's own keys: the loaded scene's first, then the kept objects'.
    SceneHost* e = SceneHost::Current();
    if (!e) return std::nullopt;
    for (Scene* s : {e->activeScene(), &e->persistentScene()})
        if (s)
            for (KeyTarget* t : s->ActiveComponents<KeyTarget>())
                if (t->enabled)
                    if (auto at = t->TapFor(key)) return at;
    return std::nullopt;
}

} // namespace eng
