/*
 * Turns the current scenes and the main camera into one flat DrawList, so drawing needs no further
 * look at the scene objects. CollectDrawList fills in the camera's fields first, since the world's
 * depths are measured with the view matrix stored in the list. World then sorts boxes, sprites and
 * 3D texts into an opaque part and a far-to-near blended part, and Canvas2D appends the
 * interface's elements in drawing order. Both write straight into the list through references.
 * FoldBackdrops runs last, because it needs to know whether the world is empty and what the canvas
 * begins with.
 */
#include "DrawList.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/screen/Screen.h"
#include "platform/time/Time.h"
#include "platform/ui/Focus.h"

namespace eng {
namespace {

// Moves each channel the share t of its way to white and keeps the alpha: 0.4 with t = 0.45 gives
// 0.4 + 0.6 * 0.45 = 0.67. For t from 0 to 1, channels within 0..1 stay there.
Color Lighter(const Color& c, float t) { return Color(glm::vec3(c) + (glm::vec3(1.0f) - glm::vec3(c)) * t, c.w); }

Color Greyed(const Color& c) {
    const float g = 0.30f * c.x + 0.59f * c.y + 0.11f * c.z;
    return Color(glm::mix(glm::vec3(c), glm::vec3(g * 0.7f + 0.15f), 0.8f), c.w * 0.7f);
}

// ---- the world ------------------------------------------------------------------------------

struct World {
    DrawList& out;
    // Kept apart until the opaque boxes are counted and the ground is chosen, then moved to the
    // end of out.boxes.
    std::vector<DrawnBox> seeThrough;
    struct Order {
        float depth;
        DrawList::Blended item;
    };
    std::vector<Order> blended;

    // Reads out.view, so the list's view must be set before Collect runs. Boxes, sprites and texts
    // are all measured at their transform's position, which lets one sort compare them.
    float Depth(const Component& c) const { return (out.view * glm::vec4(c.transform().position(), 1.0f)).z; }

    void Box(const MeshRenderer& m) {
        DrawnBox b;
        const glm::mat4 world = m.transform().LocalToWorld();
        // The unit cube is scaled first and shifted second, so the offset counts in the object's
        // own units and is not multiplied by the size.
        b.model = glm::scale(glm::translate(world, m.offset), m.size);
        // Without abs, a mirrored object could give a negative area in the search for the ground.
        b.extent = glm::abs(m.transform().localScale * m.size);
        b.sides = m.color;
        b.top = m.top;
        b.bottom = m.bottom;
        b.depth = Depth(m);
        // See-through boxes (the pass plate) wait for the blended pass, so what lies under
        // them still shows.
        if (m.color.w < 1.0f || m.top.color.w < 1.0f || m.bottom.color.w < 1.0f) seeThrough.push_back(std::move(b));
        else out.boxes.push_back(std::move(b));
    }
    void Sprite(const SpriteRenderer& s) {
        // Taken before the push, so it names the element about to be added. An index stays right
        // when the vector grows and moves its elements, where a pointer would not.
        const auto index = static_cast<uint32_t>(out.sprites.size());
        out.sprites.push_back({glm::scale(s.transform().LocalToWorld(), glm::vec3(s.size.x, 1.0f, s.size.y)), s.size,
                               s.color, Depth(s), s.round});
        blended.push_back({out.sprites.back().depth, {DrawList::Blended::Kind::Sprite, index}});
    }
    void Text(const TextMesh& t) {
        const auto index = static_cast<uint32_t>(out.texts.size());
        out.texts.push_back({t.transform().LocalToWorld(), t.text, t.color, t.characterSize * UI::TextScale(), Depth(t)});
        blended.push_back({out.texts.back().depth, {DrawList::Blended::Kind::Text, index}});
    }

    void Collect(Scene* scenes[2]) {
        for (int i = 0; i < 2; ++i)
            if (Scene* s = scenes[i])
                for (MeshRenderer* m : s->ActiveComponents<MeshRenderer>())
                    if (m->enabled) Box(*m);
        // Must be read before the see-through boxes are appended: the first opaqueBoxes entries
        // are the opaque ones, and the ground is looked for among them alone.
        out.opaqueBoxes = out.boxes.size();
        // The ground: a box far wider than any other (a table under its pieces).
        float widest = 0.0f, next = 0.0f;
        // One pass keeps the two largest footprints. Areas 2, 100 and 3 end with widest = 100,
        // next = 3 and ground = 1. A tie goes to the else branch and makes next equal to widest,
        // so neither box passes the test below.
        for (size_t i = 0; i < out.boxes.size(); ++i) {
            const glm::vec3& e = out.boxes[i].extent;
            const float area = e.x * e.z;
            if (area > widest) {
                next = widest;
                widest = area;
                out.ground = static_cast<int>(i);
            } else {
                next = std::max(next, area);
            }
        }
        // The ground needs at least four times the footprint of the runner-up: 100 against 3
        // passes, 10 against 3 does not. A lone box has nothing to cast a shadow on it, so it is
        // no ground either.
        if (out.boxes.size() < 2 || widest < 4.0f * next) out.ground = -1;
        for (DrawnBox& b : seeThrough) {
            // The entry is made before the box is moved away, while b.depth is still its own and
            // boxes.size() is the index it will get.
            blended.push_back({b.depth, {DrawList::Blended::Kind::Box, static_cast<uint32_t>(out.boxes.size())}});
            out.boxes.push_back(std::move(b));
        }
        for (int i = 0; i < 2; ++i)
            if (Scene* s = scenes[i]) {
                for (SpriteRenderer* sp : s->ActiveComponents<SpriteRenderer>())
                    if (sp->enabled) Sprite(*sp);
                for (TextMesh* t : s->ActiveComponents<TextMesh>())
                    if (t->enabled && !t->text.empty()) Text(*t);
            }
        // Farther is more negative, so ascending order draws -12 before -3. The sort is stable:
        // items at equal depth keep the order they were pushed in, see-through boxes ahead of
        // sprites and texts, and do not swap from frame to frame.
        std::stable_sort(blended.begin(), blended.end(), [](const Order& a, const Order& b) { return a.depth < b.depth; });
        for (const Order& o : blended) out.blended.push_back(o.item);
    }
};

// ---- the canvas: one function per element ---------------------------------------------------

struct Canvas2D {
    std::vector<CanvasItem>& out;
    const Canvas::Placement& on;
    glm::vec2 pointer;
    bool caretOn;
    // Refers to the list's own changesAt; a focused field can bring it nearer but not push it
    // back.
    int64_t& changesAt;

    void Rect(const CanvasRect& r, const Color& fill, const Color& rim, float radius, float rimWidth, float blur = 0) {
        CanvasItem it;
        it.kind = CanvasItem::Kind::Rect;
        it.rect = r;
        it.color = fill;
        it.rim = rim;
        it.radius = radius;
        it.rimWidth = rimWidth;
        it.blur = blur;
        out.push_back(std::move(it));
    }
    // The size is fontSize times scale, so callers pass the unscaled font size. Label gives a
    // scale it has fitted itself; the others take the player's setting.
    void Text(const std::string& text, const CanvasRect& r, float fontSize, bool bold, const Color& ink,
              bool left = false, float scale = UI::TextScale()) {
        if (text.empty()) return;
        CanvasItem it;
        it.kind = CanvasItem::Kind::Text;
        it.rect = r;
        it.text = text;
        it.fontSize = std::max(fontSize * scale, on.Units(Canvas::kTextCss)); // never too small to read
        it.bold = bold;
        it.left = left;
        it.color = ink;
        out.push_back(std::move(it));
    }

    void Panel(const eng::Panel& p, const CanvasRect& r) {
        // A panel over the whole canvas is a backdrop: square, no rim. Any other is a card of
        // its own: a soft shadow under it, a lighter rim, a faint sheen along its top.
        if (eng::Canvas::CoversAll(p.rect)) {
            // The zero radius and rim width are what Backdrop later recognises this item by; a rim
            // or rounding here would stop it from being folded into the clear colour.
            Rect(r, p.color, Lighter(p.color, 0.12f), 0.0f, 0.0f);
            return;
        }
        // A negative radius asks for the default of 12; zero is kept as square corners.
        const float radius = p.radius < 0.0f ? 12.0f : p.radius;
        if (p.blur > 0.0f) {
            Rect(r, p.color, Color(0, 0, 0, 0), radius, 0.0f, p.blur);
            return;
        }
        // Pushed before the card so that it lies beneath it, and faded with the card's own alpha
        // so a faint card does not get a heavy shadow.
        CanvasRect shadow = r;
        shadow.y += 6.0f;
        Rect(shadow, Color(0, 0, 0, 0.45f * p.color.w), Color(0, 0, 0, 0), radius + 2.0f, 0.0f, 10.0f);
        Rect(r, p.color, Lighter(p.color, 0.18f), radius, 1.5f);
        if (r.h >= 60.0f)
            Rect({r.x + 3.0f, r.y + 3.0f, r.w - 6.0f, std::min(28.0f, r.h * 0.3f)}, Color(1, 1, 1, 0.05f * p.color.w),
                 Color(0, 0, 0, 0), std::max(radius - 2.0f, 0.0f), 0.0f);
    }
    void Label(const eng::Label& l, const CanvasRect& r) {
        // A line too long for its width wraps rather than shrink past reading. The player's
        // larger words grow only as far as their lines still fit the label's height (beyond it
        // they would run into the next label), and never below the plain size.
        constexpr float kLineSkip = 1.17f; // a line's height, in font sizes
        float scale = UI::TextScale();
        std::string text;
        // Each round wraps the original text afresh, since smaller words may need fewer lines.
        // With font size 20, height 50 and two lines, scale 1.3 needs 2 * 26 * 1.17 = 60.8 and is
        // too tall; steps of 0.05 lead to 1.05, which needs 49.1 and fits. The scale cannot drop
        // below 1 by stepping, and at 1 or less the text is taken even if too tall, so the loop
        // ends.
        for (;;) {
            const float size = std::max(l.fontSize * scale, on.Units(Canvas::kTextCss));
            text = FitToWidth(l.text, r.w, size);
            const size_t lines = 1 + static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
            if (scale <= 1.0f || lines * size * kLineSkip <= r.h) break;
            scale = std::max(1.0f, scale - 0.05f);
        }
        Text(text, r, l.fontSize, false, l.color, l.alignLeft, scale);
    }
    // Three looks beside the resting one: under the pointer lighter, with a bright rim; held
    // down darker and sunk by its shadow's depth, the shadow gone; not taking taps, grey and flat.
    void Button(const eng::Button& b, CanvasRect r) {
        const bool hover = b.interactable && r.Contains(pointer);
        // Being held wins over hovering in the choice below, and does not depend on the pointer
        // still being over the button.
        const bool pressed = b.interactable && UI::Held() == &b;
        Color fill = b.color, rim = Lighter(b.color, 0.45f);
        float lift = 4.0f; // the shadow's depth under the button
        if (!b.interactable) {
            fill = Greyed(b.color);
            rim = Greyed(Lighter(b.color, 0.3f));
            lift = 1.5f;
        } else if (pressed) {
            fill = Color(glm::vec3(b.color) * 0.72f, b.color.w);
            rim = Color(glm::vec3(b.color) * 0.55f, b.color.w);
            // r is a copy, so moving it here carries the face and the label down together.
            r.y += 3.0f;
            lift = 0.0f;
        } else if (hover) {
            fill = Lighter(b.color, 0.15f);
            rim = Lighter(b.color, 0.75f);
        }
        if (lift > 0.0f) {
            CanvasRect shadow = r;
            shadow.y += lift;
            Rect(shadow, Color(0, 0, 0, 0.55f * fill.w), Color(0, 0, 0, 0), 9.0f, 0.0f, 5.0f);
        }
        Rect(r, fill, rim, 9.0f, pressed || hover ? 2.5f : 2.0f);
        // A sheen on the upper half (none while held down: it is in shadow).
        if (b.interactable && !pressed)
            Rect({r.x + 3.0f, r.y + 3.0f, r.w - 6.0f, r.h * 0.42f}, Color(1, 1, 1, 0.07f), Color(0, 0, 0, 0), 7.0f, 0.0f);
        const Color ink = b.interactable ? Colors::white : Color(0.72f, 0.72f, 0.72f, 0.85f);
        CanvasRect inner = r;
        inner.x += 6.0f;
        inner.w -= 12.0f;
        Text(b.label, inner, b.fontSize, true, ink);
    }
    void Field(const InputField& f, const CanvasRect& r) {
        const Color rim = f.focused ? Color(0.25f, 0.55f, 1.0f, 1.0f) : Color(0.55f, 0.57f, 0.6f, 1.0f);
        Rect(r, Color(0.96f, 0.96f, 0.96f, 1.0f), rim, 5.0f, f.focused ? 3.0f : 2.0f);
        const bool empty = f.text.empty();
        CanvasItem it;
        it.kind = CanvasItem::Kind::Field;
        it.rect = r;
        it.text = empty ? f.placeholder : f.text;
        it.color = empty ? Color(0.5f, 0.5f, 0.52f, 1.0f) : Color(0.08f, 0.08f, 0.1f, 1.0f);
        it.fontSize = std::max(f.fontSize * UI::TextScale(), on.Units(Canvas::kTextCss));
        // The renderer also places the caret by this: after the text when set, at the field's left
        // edge when not, so a placeholder has the caret in front of it.
        it.keepEnd = !empty;
        it.caret = f.focused && caretOn;
        // Left at npos when the cursor is at the end, where the caret simply follows the whole
        // text.
        if (!empty && f.Cursor() < f.text.size()) it.caretAt = f.Cursor();
        it.selected = !empty && f.focused && f.allSelected;
        if (f.focused) {
            // The caret blinks twice a second.
            const int64_t half = 500000;
            // The next half-second boundary strictly after now: 1200000 gives 1500000, and 1500000
            // itself gives 2000000. The minimum keeps an earlier change that is already noted.
            changesAt = std::min(changesAt, (Time::nowMicros() / half + 1) * half);
        }
        out.push_back(std::move(it));
    }

    void Collect(Scene* scenes[2]) {
        for (int i = 0; i < 2; ++i)
            if (Scene* s = scenes[i])
                for (UIElement* el : s->ActiveComponents<UIElement>()) {
                    if (!el->enabled || !el->ShownOn(on)) continue;
                    const CanvasRect r = el->Placed(on);
                    // The first matching type decides the look; an element of none of these four
                    // kinds adds nothing here.
                    if (auto* p = dynamic_cast<eng::Panel*>(el)) Panel(*p, r);
                    else if (auto* l = dynamic_cast<eng::Label*>(el)) Label(*l, r);
                    else if (auto* b = dynamic_cast<eng::Button*>(el)) Button(*b, r);
                    else if (auto* f = dynamic_cast<InputField*>(el)) Field(*f, r);
                }
        // The keys' focus: a bright ring with a dark edge inside it, seen on any colour.
        if (const auto ring = Focus::Ring(on)) {
            // The dark rim, 8 wide, goes first and the bright one, 5 wide, is laid over it,
            // leaving 3 of dark showing. Coming after the loop, the ring lies over the elements.
            Rect(*ring, Color(0, 0, 0, 0), Color(0.05f, 0.05f, 0.08f, 0.9f), 14.0f, 8.0f);
            Rect(*ring, Color(0, 0, 0, 0), Color(1.0f, 0.82f, 0.18f, 1.0f), 14.0f, 5.0f);
        }
    }
};

bool Backdrop(const CanvasItem& it, glm::vec2 canvas) {
    return it.kind == CanvasItem::Kind::Rect && it.blur == 0 && it.radius == 0 && it.rimWidth == 0 &&
           Canvas::CoversAll(it.rect, canvas);
}

// Leading backdrops become the clear colour: over an empty world (or when opaque, hiding it)
// they would cover every pixel of the viewport with one colour anyway.
void FoldBackdrops(DrawList& list) {
    // Taken once, before folding starts to change the list.
    const bool emptyWorld = list.boxes.empty() && list.sprites.empty() && list.texts.empty();
    size_t folded = 0;
    for (const CanvasItem& it : list.canvas) {
        // Stops at the first item that must really be drawn, as a later backdrop would have to
        // cover it. A translucent backdrop over a world with something in it also stays, because
        // it tints the world and not just the background.
        if (!Backdrop(it, list.canvasSize) || !(emptyWorld || !list.world || it.color.w >= 1.0f)) break;
        const float a = std::clamp(it.color.w, 0.0f, 1.0f);
        // Blends as drawing would: a clear channel of 0.2 under 0.8 at alpha 0.5 becomes 0.5. An
        // opaque backdrop gives clear and clearEdge the same colour, which leaves the background
        // flat.
        list.clear = Color(glm::mix(glm::vec3(list.clear), glm::vec3(it.color), a), 1.0f);
        if (list.clearEdge.w > 0.0f) list.clearEdge = Color(glm::mix(glm::vec3(list.clearEdge), glm::vec3(it.color), a), 1.0f);
        // The canvas covers the bars too.
        list.bars = Color(glm::mix(glm::vec3(list.bars), glm::vec3(it.color), a), 1.0f);
        // From here on, translucent backdrops that follow can be folded too, since no world is
        // left for them to tint.
        if (a >= 1.0f) list.world = false;
        ++folded;
    }
    list.canvas.erase(list.canvas.begin(), list.canvas.begin() + static_cast<std::ptrdiff_t>(folded));
    // The lists, the opaque count and the ground index are reset together, so no index is left
    // pointing into an emptied vector.
    if (!list.world) {
        list.boxes.clear();
        list.opaqueBoxes = 0;
        list.ground = -1;
        list.sprites.clear();
        list.texts.clear();
        list.blended.clear();
    }
}

} // namespace

DrawList CollectDrawList() {
    DrawList list;
    list.screenW = Screen::width();
    list.screenH = Screen::height();
    Engine* e = Engine::Current();
    Camera* cam = Camera::main();
    // Returning here, or for a viewport under one pixel, leaves camera false and the lists empty,
    // so just the bars remain to be drawn.
    if (!e || !cam) return list;
    list.viewport = cam->PixelRect();
    if (list.viewport.z < 1.0f || list.viewport.w < 1.0f) return list;
    list.camera = true;
    const Canvas::Placement place = Canvas::OnScreen();
    list.canvasRect = place.rect;
    list.canvasSize = place.size;
    list.shown = place.shown;
    list.clear = Color(glm::vec3(cam->backgroundColor), 1.0f);
    if (cam->backgroundEdge.w > 0.0f) {
        list.clearEdge = Color(glm::vec3(cam->backgroundEdge), 1.0f);
        list.glow = cam->backgroundGlow;
    }
    list.view = cam->ViewMatrix();
    list.projection = cam->ProjectionMatrix();
    // The active scene may be null, which both collectors check for. The persistent scene comes
    // second, so its interface elements are drawn over the active scene's.
    Scene* scenes[2] = {e->activeScene(), &e->persistentScene()};
    World world{list, {}, {}};
    world.Collect(scenes);
    // Shown in the first half of each second: 3.2 s gives 6, even, on; 3.7 s gives 7, odd, off.
    const bool caretOn = (static_cast<int64_t>(Time::time() * 2.0) % 2) == 0;
    Canvas2D{list.canvas, place, Canvas::ScreenToCanvas(Input::mousePosition()), caretOn, list.changesAt}.Collect(scenes);
    FoldBackdrops(list);
    return list;
}

} // namespace eng
