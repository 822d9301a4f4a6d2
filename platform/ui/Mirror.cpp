/*
 * Takes a snapshot of the reachable controls and uncovered labels, and writes it out as JSON.
 * Now() starts from Focus::Order(), adds the labels that pass Uncovered(), and sorts both together
 * by their canvas places. Nothing is kept here between calls: an item's id is its element's
 * address, which Control() looks for in a fresh focus order.
 */
#include "Mirror.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneHost.h"

namespace eng {
namespace {

// The active scene comes before the persistent one, which decides the order of spoken texts and
// whose Describer answers first. Without a host the list is empty.
std::vector<Scene*> Scenes() {
    SceneHost* e = SceneHost::Current();
    if (!e) return {};
    std::vector<Scene*> out;
    for (Scene* s : {e->activeScene(), &e->persistentScene()})
        if (s) out.push_back(s);
    return out;
}

// An object counts as within itself, and a null object is within nothing.
bool Within(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// The panel a label is on: its nearest ancestor with a Panel (a page's parts may be grouped
// under it), else its parent.
const GameObject* PanelOf(const GameObject* o) {
    for (const GameObject* a = o->parent(); a; a = a->parent())
        if (a->GetComponent<Panel>()) return a;
    return o->parent();
}

// A label shows to the player unless an element that takes taps lies over its middle and is
// not of its own panel (an open panel's backdrop over the menu's texts).
bool Uncovered(const Label& l, const CanvasPlacement& on) {
    const UIElement* top = UI::HitTest(Canvas::CanvasToScreen(l.Placed(on).Center()));
    if (!top) return true;
    const GameObject* panel = PanelOf(l.gameObject);
    // The hit does not cover the label in three cases: it is the label or something under it, it
    // belongs to the label's own panel, or it is an ancestor such as a button holding the label.
    return Within(top->gameObject, l.gameObject) || (panel && Within(top->gameObject, panel)) ||
           Within(l.gameObject, top->gameObject);
}

// Both corners are converted because CanvasToScreen adds the canvas's offset; subtracting them
// cancels it out of the width and height.
glm::vec4 OnScreen(const CanvasRect& r) {
    const glm::vec2 a = Canvas::CanvasToScreen({r.x, r.y}), b = Canvas::CanvasToScreen({r.x + r.w, r.y + r.h});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

void Quote(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += ' '; // a wrapped line reads on
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    out += '"';
}

} // namespace

MirrorView Mirror::Now() {
    MirrorView view;
    const CanvasPlacement on = Canvas::OnScreen();
    // Focus::Current() can name a control while no ring shows, so the ring is asked for first.
    // That call may itself move a lost focus to the first control.
    const UIElement* focused = Focus::Ring(on) ? Focus::Current() : nullptr;
    struct Placed {
        MirrorItem item;
        CanvasRect r;
    };
    std::vector<Placed> all;
    for (UIElement* el : Focus::Order()) {
        MirrorItem it;
        it.id = reinterpret_cast<uintptr_t>(el);
        it.focused = el == focused;
        if (auto* b = dynamic_cast<Button*>(el)) {
            it.kind = MirrorItem::Kind::Button;
            it.text = b->label;
        } else if (auto* f = dynamic_cast<InputField*>(el)) {
            it.kind = MirrorItem::Kind::Field;
            it.text = f->text.empty() ? f->placeholder : f->text;
        } else if (auto* s = dynamic_cast<Slider*>(el)) {
            it.kind = MirrorItem::Kind::Slider;
            it.value = s->value;
        }
        const CanvasRect r = el->Placed(on);
        it.rect = OnScreen(r);
        all.push_back({it, r});
    }
    for (Scene* s : Scenes()) {
        for (Label* l : s->ActiveComponents<Label>()) {
            if (!l->enabled || l->text.empty() || !l->ShownOn(on)) continue;
            // Collected before the cover test, so a spoken label under an open panel is still read
            // out though it is missing from the items.
            if (l->spoken) view.spoken.push_back(l->text);
            if (!Uncovered(*l, on)) continue;
            MirrorItem it;
            it.id = reinterpret_cast<uintptr_t>(l);
            it.text = l->text;
            const CanvasRect r = l->Placed(on);
            it.rect = OnScreen(r);
            all.push_back({it, r});
        }
        for (Describer* d : s->ActiveComponents<Describer>()) view.describable = view.describable || d->enabled;
    }
    // Reading order: rows from the top, then left to right (as the focus goes).
    auto key = [](const Placed& p) { return std::pair<float, float>(std::floor(p.r.Center().y / 12.0f), p.r.x); };
    // Middles at y 100 and 107 both fall in row 8, while 109 starts row 9. On equal keys the
    // stable sort keeps controls ahead of labels, as they were added first.
    std::stable_sort(all.begin(), all.end(), [&](const Placed& a, const Placed& b) { return key(a) < key(b); });
    for (Placed& p : all) view.items.push_back(std::move(p.item));
    return view;
}

std::string Mirror::Json(const MirrorView& view, float pixelRatio) {
    // At a ratio of 2, 300 window pixels are written as 150; a ratio of zero or less leaves them
    // unscaled.
    const float k = pixelRatio > 0 ? 1.0f / pixelRatio : 1.0f;
    // Indexed by MirrorItem::Kind, so the order must match that enum.
    static const char* kinds[] = {"button", "field", "slider", "text"};
    std::string out = "{\"items\":[";
    char buf[160];
    for (size_t i = 0; i < view.items.size(); ++i) {
        const MirrorItem& it = view.items[i];
        // The text stays out of this fixed buffer because its length has no limit; Quote appends
        // it afterwards.
        std::snprintf(buf, sizeof buf, "%s{\"id\":%llu,\"kind\":\"%s\",\"x\":%.0f,\"y\":%.0f,\"w\":%.0f,\"h\":%.0f,\"focused\":%s,\"value\":%.2f,\"text\":",
                      i ? "," : "", static_cast<unsigned long long>(it.id), kinds[static_cast<int>(it.kind)], it.rect.x * k,
                      it.rect.y * k, it.rect.z * k, it.rect.w * k, it.focused ? "true" : "false", it.value);
        out += buf;
        Quote(out, it.text);
        out += '}';
    }
    out += "],\"spoken\":[";
    for (size_t i = 0; i < view.spoken.size(); ++i) {
        if (i) out += ',';
        Quote(out, view.spoken[i]);
    }
    out += "],\"describe\":";
    out += view.describable ? "true" : "false";
    out += '}';
    return out;
}

// The id is only compared, never turned back into a pointer, because its element may be gone by
// now. A label's id gives null, as the focus order holds controls only.
UIElement* Mirror::Control(uintptr_t id) {
    for (UIElement* el : Focus::Order())
        if (reinterpret_cast<uintptr_t>(el) == id) return el;
    return nullptr;
}

std::string Mirror::Describe() {
    for (Scene* s : Scenes())
        for (Describer* d : s->ActiveComponents<Describer>())
            if (d->enabled) return d->Describe();
    return {};
}

} // namespace eng
