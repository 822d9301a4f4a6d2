/*
 * Fits the canvas to the window, places elements on it, edits text fields, and turns presses into
 * clicks and slider moves. UI::Pointer drives the input side: HitTest converts the point to canvas
 * units and asks each element where it is placed, then the press is remembered in g_held or
 * g_dragged until the release. Both records carry the scene load count, so a pointer from an
 * unloaded scene is not handed out. Text cursors are byte offsets that the editing methods move by
 * whole UTF-8 characters.
 */
#include "UI.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/SceneHost.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Focus.h"
#include "platform/scene/Scene.h"
#include "platform/screen/Screen.h"

namespace eng {

Canvas::Placement Canvas::Place(int screenW, int screenH, const Screen::Insets& safe, float pixelRatio) {
    const float W = static_cast<float>(std::max(screenW, 1)), H = static_cast<float>(std::max(screenH, 1));
    const float left = std::round(safe.left), top = std::round(safe.top);
    const float w = std::max(W - left - std::round(safe.right), 1.0f), h = std::max(H - top - std::round(safe.bottom), 1.0f);
    Placement p;
    p.rect = {left, top, w, h};
    p.shown = {0, 0, W, H};
    // The whole window, insets included; HitTest needs it for presses that land outside the
    // canvas.
    p.portrait = screenH > screenW;
    const glm::vec2 design = Design(p.portrait);
    // The smaller ratio lets the design frame fit both ways. One side of the canvas then equals
    // the design and the other may be longer: a design of 1000 x 600 in a 1200 x 600 area gives
    // scale 1 and a 1200 x 600 canvas.
    const float scale = std::min(w / design.x, h / design.y); // window pixels per canvas pixel
    p.size = {w / scale, h / scale};
    p.cssPerUnit = scale / (pixelRatio > 0.0f ? pixelRatio : 1.0f);
    // No sliver of a pixel over the frame from rounding.
    if (std::fabs(p.size.x - design.x) < 0.01f) p.size.x = design.x;
    if (std::fabs(p.size.y - design.y) < 0.01f) p.size.y = design.y;
    return p;
}

Canvas::Placement Canvas::OnScreen() {
    return Place(Screen::width(), Screen::height(), Screen::safeArea(), Screen::pixelRatio());
}

glm::vec4 Canvas::ScreenRect() { return OnScreen().rect; }

// The inverse of CanvasToScreen. Place keeps the rect at least one pixel wide and high, so the
// divisions never meet zero.
glm::vec2 Canvas::ScreenToCanvas(const glm::vec2& s) {
    const Placement p = OnScreen();
    return {(s.x - p.rect.x) / p.rect.z * p.size.x, (s.y - p.rect.y) / p.rect.w * p.size.y};
}

glm::vec2 Canvas::CanvasToScreen(const glm::vec2& c) {
    const Placement p = OnScreen();
    return {p.rect.x + c.x / p.size.x * p.rect.z, p.rect.y + c.y / p.size.y * p.rect.w};
}

namespace {
CanvasRect Shifted(CanvasRect r, glm::vec2 anchor, glm::vec2 room) {
    r.x += anchor.x * room.x;
    r.y += anchor.y * room.y;
    return r;
}
} // namespace

namespace {
bool IsControl(const UIElement* e) {
    return dynamic_cast<const Button*>(e) || dynamic_cast<const InputField*>(e) || dynamic_cast<const Slider*>(e);
}
// Grows around the middle, so the point that focus and key taps aim at does not move: a width of
// 30 with a least of 44 shifts x by -7.
CanvasRect FingerSized(CanvasRect r, const CanvasPlacement& on) {
    const float least = on.Units(Canvas::kFingerCss);
    if (r.w < least) {
        r.x -= (least - r.w) * 0.5f;
        r.w = least;
    }
    if (r.h < least) {
        r.y -= (least - r.h) * 0.5f;
        r.h = least;
    }
    return r;
}
CanvasRect Union(const CanvasRect& a, const CanvasRect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}
} // namespace

CanvasRect UIElement::Placed(const CanvasPlacement& on) const {
    CanvasRect r = PlacedAsDesigned(on);
    if (IsControl(this)) return FingerSized(r, on);
    // A panel stretches to hold its direct child controls, which may have grown to finger size
    // past its edge. One that covers the whole canvas has no need to.
    if (dynamic_cast<const Panel*>(this) && !Canvas::CoversAll(rect) && gameObject)
        for (int i = 0; i < gameObject->childCount(); ++i)
            if (const GameObject* child = gameObject->GetChild(i))
                if (const UIElement* c = child->GetComponent<UIElement>(); c && IsControl(c) && c->ShownOn(on))
                    r = Union(r, c->Placed(on));
    return r;
}

CanvasRect UIElement::PlacedAsDesigned(const CanvasPlacement& on) const {
    if (Canvas::CoversAll(rect)) return {0, 0, on.size.x, on.size.y};
    const glm::vec2 design = Canvas::Design(on.portrait);
    if (!on.portrait) return Shifted(rect, anchor, on.size - design);
    // A portrait frame of its own wins; without one the landscape frame is scaled down below.
    if (portrait) return Shifted(*portrait, portraitAnchor, on.size - design);
    // The landscape frame, shrunk to the portrait canvas's width.
    const float s = design.x / Canvas::Width;
    const CanvasRect small{rect.x * s, rect.y * s, rect.w * s, rect.h * s};
    // The room is measured against the shrunken landscape canvas, not the portrait design, so the
    // anchor spreads elements over the full height.
    return Shifted(small, anchor, on.size - glm::vec2(Canvas::Width, Canvas::Height) * s);
}

CanvasRect UIElement::Placed() const { return Placed(Canvas::OnScreen()); }

bool UIElement::ShownOn(const CanvasPlacement& on) const {
    return shownOn == Shapes::Both || (shownOn == Shapes::Portrait) == on.portrait;
}

bool UIElement::ShownNow() const { return ShownOn(Canvas::OnScreen()); }

namespace {
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
} // namespace

std::string FitToWidth(const std::string& text, float width, float fontSize) {
    const float perChar = fontSize * 0.55f;
    if (perChar <= 0.0f || width <= 0.0f) return text;
    // Each character is taken as 0.55 of the font size: width 100 at size 10 fits 18. At least one
    // always fits.
    const size_t fits = std::max<size_t>(1, static_cast<size_t>(width / perChar));
    auto length = [](const std::string& t) {
        size_t n = 0;
        for (char c : t) n += !Continuation(c);
        return n;
    };
    std::string out, line, word;
    bool changed = false;
    auto flushWord = [&] {
        if (word.empty()) return;
        // The 1 is the joining space: two five-letter words need 11, so they break when 10 fit. A
        // single word longer than the line is left whole.
        if (!line.empty() && length(line) + 1 + length(word) > fits) {
            out += line + "\n";
            line.clear();
            changed = true;
        }
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char c : text) {
        if (c == ' ' || c == '\n') {
            flushWord();
            if (c == '\n') {
                out += line + "\n";
                line.clear();
            }
        } else {
            word += c;
        }
    }
    flushWord();
    out += line;
    // Joining words drops repeated spaces, so text that needed no new break is returned as it
    // came.
    return changed ? out : text;
}

// FitToWidth breaks only at plain spaces and newlines, so text joined by no-break spaces counts as
// one word there.
std::string KeptTogether(const std::string& text) {
    std::string out;
    for (char c : text) out += c == ' ' ? std::string("\u00a0") : std::string(1, c);
    return out;
}

void InputField::Type(const std::string& utf8) {
    if (allSelected) {
        text.clear();
        allSelected = false;
    }
    // Read after the selection is cleared, because insert throws when the position lies past the
    // end of the text.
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
    // For a two-byte character ending at 2, this starts at byte 1, steps back to 0 and erases both
    // bytes.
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
    // With everything selected, Left goes to the start of the text and Right to its end, instead
    // of one character along.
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
    const CanvasRect r = Placed();
    const float v = r.w > 0 ? (x - r.x) / r.w : 0.0f;
    // Clamped, so a pointer beyond either end gives 0 or 1. onChange runs on every call, even when
    // the value stays the same.
    value = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
    if (onChange) onChange(value);
}

UIElement* UI::HitTest(const glm::vec2& screenPoint) {
    SceneHost* e = SceneHost::Current();
    if (!e) return nullptr;
    const glm::vec2 p = Canvas::ScreenToCanvas(screenPoint);
    const Canvas::Placement on = Canvas::OnScreen();
    const bool onScreen = CanvasRect{on.shown.x, on.shown.y, on.shown.z, on.shown.w}.Contains(screenPoint);
    UIElement* top = nullptr;
    // Later elements are drawn over earlier ones; kept objects are drawn last. A backdrop
    // reaches beside the canvas too.
    auto scan = [&](Scene* s) {
        if (!s) return;
        // The scan does not stop at the first match: the last one found is the one drawn on top.
        for (UIElement* el : s->ActiveComponents<UIElement>())
            if (el->raycastTarget && el->ShownOn(on) && (el->Placed(on).Contains(p) || (onScreen && Canvas::CoversAll(el->rect))))
                top = el;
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
    SceneHost* e = SceneHost::Current();
    return e ? e->scenesLoaded() : -1;
}
} // namespace

namespace {
float g_textScale = 1.0f;
} // namespace
void UI::SetTextScale(float scale) { g_textScale = scale > 0.0f ? scale : 1.0f; }
float UI::TextScale() { return g_textScale; }

Button* UI::Held() { return g_held.load == Loads() ? g_held.button : nullptr; }
Slider* UI::Dragged() { return g_dragged.load == Loads() ? g_dragged.slider : nullptr; }

bool UI::Pointer(const PointerState& pointer) {
    SceneHost* e = SceneHost::Current();
    bool taken = false;
    if (pointer.downThisFrame) {
        UIElement* hit = HitTest(pointer.position);
        if (!pointer.byKey) Focus::PointerUsed();
        // Any press moves the text focus: onto the field it hits, off every other one.
        if (e && e->activeScene())
            for (InputField* f : e->activeScene()->ActiveComponents<InputField>()) f->focused = (f == hit);
        auto* b = dynamic_cast<Button*>(hit);
        // A button that is not interactable still takes the press from what lies under it, but is
        // not held, so its release does nothing.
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
        // Cleared before onClick runs, so the callback finds no button held, and a release clicks
        // at most once.
        g_held = {};
        // The release must land on the same button, so sliding off cancels the click. interactable
        // is tested again because it may have changed during the hold.
        if (b && HitTest(pointer.position) == b && b->interactable) {
            ++b->clicks;
            Audio::Click();
            // Comes last because the callback may do anything, even unload the button's scene; b
            // is not used after it.
            if (b->onClick) b->onClick();
        }
    }
    // True only in the frame of a press that hit an element; drags and releases return false.
    return taken;
}

bool UI::Tap(const glm::vec2& screenPoint) {
    PointerState tap;
    // Both flags in one call make Pointer press and release at the same point, so a button clicks
    // at once. The result says that something was hit, not that it clicked.
    tap.downThisFrame = tap.upThisFrame = true;
    tap.position = screenPoint;
    return Pointer(tap);
}

} // namespace eng
