/*
 * Turns the cards, words and interface elements of the running scene into screen outlines and
 * reports the pairs that cover each other. OnScreen projects 3D objects through the main camera
 * and maps interface elements from canvas to screen, so both kinds end up in the same pixels.
 * Faults then walks the pairs, drops those that may lie together, and leaves the geometry to
 * Overlap. A Shape points at its live object, and Faults reads names and parents through it, so a
 * list must be used before the scene changes.
 */
#include "ScreenShapes.h"

#include <algorithm>
#include <cmath>

#include "CardID.h"
#include "platform/app/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Camera.h"
#include "platform/ui/UI.h"

namespace shapes {
namespace {

using eng::GameObject;

// Parents are put in front one by one, so the path reads from the root down, as
// "root/child/object".
std::string PathOf(const GameObject* o) {
    std::string p = o->name;
    for (const GameObject* up = o->parent(); up; up = up->parent()) p = up->name + "/" + p;
    return p;
}

// The CardID sits on the parent, and the mesh that shows is its child. Faults relies on this when
// it looks up a body's parent among the cards to be read.
bool IsCardBody(const GameObject* o) { return o->parent() && o->parent()->GetComponent<CardID>(); }

// A flat rectangle of w x d in an object's local XZ plane, on the screen.
std::vector<glm::vec2> FlatRect(const eng::Transform& t, float w, float d, float y = 0.0f) {
    const glm::mat4 m = t.LocalToWorld();
    eng::Camera* cam = eng::Camera::main();
    std::vector<glm::vec2> out;
    // The corners go round the rectangle in order, so that neighbours in the list form its edges.
    // Area and Overlap both depend on that.
    for (glm::vec2 c : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)}) {
        const glm::vec3 world = glm::vec3(m * glm::vec4(c.x * w, y, c.y * d, 1.0f));
        const glm::vec3 s = cam->WorldToScreenPoint(world);
        out.push_back({s.x, s.y});
    }
    return out;
}

std::vector<glm::vec2> CanvasRect(const eng::UIElement& el) {
    const eng::CanvasRect r = el.Placed();
    const glm::vec2 a = eng::Canvas::CanvasToScreen({r.x, r.y});
    const glm::vec2 b = eng::Canvas::CanvasToScreen({r.x + r.w, r.y + r.h});
    // Two opposite corners are enough because the rectangle stays parallel to the screen's axes;
    // the other two mix their coordinates.
    return {a, {b.x, a.y}, b, {a.x, b.y}};
}

// The size a 3D text takes: its lines of characterSize, each character about 0.62 of that
// wide (the bold face the table uses).
glm::vec2 TextSize(const eng::TextMesh& t) {
    // For "Bot" over "Scrow!" the longest line is 6 and there are 2 lines, so a characterSize of
    // 0.1 gives 0.372 by 0.2.
    size_t longest = 0, line = 0, lines = 1;
    for (unsigned char c : t.text) {
        if (c == '\n') {
            ++lines;
            line = 0;
        } else if ((c & 0xC0) != 0x80) {
            // UTF-8 continuation bytes are passed over, so an accented letter stored in two bytes
            // counts as one character.
            longest = std::max(longest, ++line);
        }
    }
    return {0.62f * t.characterSize * static_cast<float>(longest), t.characterSize * static_cast<float>(lines)};
}

// Shoelace sum over the edges; the absolute value makes the direction of the corners irrelevant. A
// 10 x 4 rectangle sums to 80 and gives 40.
float Area(const std::vector<glm::vec2>& p) {
    float a = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& u = p[i];
        const glm::vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) * 0.5f;
}

// True when one object is the other or one of its ancestors. Siblings are not related, so Faults
// still compares them.
bool Related(const GameObject* a, const GameObject* b) {
    for (const GameObject* up = a; up; up = up->parent())
        if (up == b) return true;
    for (const GameObject* up = b; up; up = up->parent())
        if (up == a) return true;
    return false;
}

bool IsUi(const GameObject* o) {
    return o->GetComponent<eng::Label>() || o->GetComponent<eng::Panel>() || o->GetComponent<eng::Button>();
}

const GameObject* RootOf(const GameObject* o) {
    while (o->parent()) o = o->parent();
    return o;
}

} // namespace

std::vector<Shape> OnScreen() {
    std::vector<Shape> out;
    eng::Scene* scene = eng::Engine::Current()->activeScene();
    // Without a scene or a main camera the list is empty, and Faults finds nothing in an empty
    // list. The check also guards FlatRect, which uses the camera without testing it.
    if (!scene || !eng::Camera::main()) return out;
    auto add = [&out](const GameObject* o, Kind k, std::vector<glm::vec2> outline) {
        if (Area(outline) < 1.0f) return; // a sign scaled to nothing is not shown
        out.push_back({PathOf(o), k, o, std::move(outline)});
    };
    for (eng::MeshRenderer* m : scene->ActiveComponents<eng::MeshRenderer>()) {
        const GameObject* o = m->gameObject;
        // The felt lies under the whole table and would otherwise count as covered by everything.
        if (!m->enabled || o->tag == "BackGround") continue;
        const bool card = IsCardBody(o) || o->tag == "GetCard";
        // (A seat's avatar is a face to be seen, as a word is read.)
        const bool words = !m->top.text.empty() || !m->top.note.empty() || m->top.avatar > 0;
        if (!card && !words) continue;
        // The outline is taken at the top face, half the thickness above the centre. A card that
        // also carries text stays a Card, so the milder rule for two cards applies to it.
        add(o, card ? Kind::Card : Kind::Label, FlatRect(o->transform, m->size.x, m->size.z, m->size.y * 0.5f));
    }
    for (eng::TextMesh* t : scene->ActiveComponents<eng::TextMesh>()) {
        if (!t->enabled || t->text.empty()) continue;
        const glm::vec2 s = TextSize(*t);
        add(t->gameObject, Kind::Label, FlatRect(t->gameObject->transform, s.x, s.y));
    }
    for (eng::Label* l : scene->ActiveComponents<eng::Label>())
        if (l->enabled && l->ShownNow() && !l->text.empty()) add(l->gameObject, Kind::Label, CanvasRect(*l));
    // Panels and buttons count with their whole area, even without any text.
    for (eng::Panel* p : scene->ActiveComponents<eng::Panel>())
        if (p->enabled && p->ShownNow()) add(p->gameObject, Kind::Label, CanvasRect(*p));
    for (eng::Button* b : scene->ActiveComponents<eng::Button>())
        if (b->enabled && b->ShownNow()) add(b->gameObject, Kind::Label, CanvasRect(*b));
    return out;
}

bool Overlap(const Shape& a, const Shape& b, float margin) {
    // Separating axes of two convex outlines: they overlap when no edge normal of either
    // parts them by more than the margin.
    for (const auto* poly : {&a.outline, &b.outline}) {
        for (size_t i = 0; i < poly->size(); ++i) {
            const glm::vec2 e = (*poly)[(i + 1) % poly->size()] - (*poly)[i];
            glm::vec2 n(-e.y, e.x);
            const float len = std::sqrt(n.x * n.x + n.y * n.y);
            // Two corners on the same point give no direction, and dividing by their length would
            // spoil the axis.
            if (len < 1e-4f) continue;
            // With a unit normal the projections are in pixels, and so is the margin.
            n /= len;
            float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
            for (const glm::vec2& p : a.outline) {
                amin = std::min(amin, glm::dot(p, n));
                amax = std::max(amax, glm::dot(p, n));
            }
            for (const glm::vec2& p : b.outline) {
                bmin = std::min(bmin, glm::dot(p, n));
                bmax = std::max(bmax, glm::dot(p, n));
            }
            // With a margin of 1, a span ending at 10 and another starting at 9.5 are parted,
            // since 9 <= 9.5; one starting at 8 is not. A single parting axis is enough to rule
            // out an overlap.
            if (amax - margin <= bmin || bmax - margin <= amin) return false;
        }
    }
    return true;
}

std::vector<std::string> Faults(const std::vector<Shape>& shown, const std::vector<const eng::GameObject*>& read,
                                const std::vector<std::pair<std::string, std::string>>& allow) {
    auto readable = [&read](const GameObject* body) {
        return body->parent() && std::find(read.begin(), read.end(), body->parent()) != read.end();
    };
    std::vector<std::string> out;
    for (size_t i = 0; i < shown.size(); ++i) {
        // Starting after i takes each pair once and never compares a shape with itself.
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Shape& a = shown[i];
            const Shape& b = shown[j];
            const bool bothCards = a.kind == Kind::Card && b.kind == Kind::Card;
            // Cards may lie on each other, as on a pile, unless both are to be read. A card and a
            // label go on to the tests below.
            if (bothCards && !(readable(a.object) && readable(b.object))) continue;
            if (Related(a.object, b.object)) continue;
            // A seat's avatar and the line of what it knows lie together by design.
            const bool avatar = a.object->name == "Avatar" || b.object->name == "Avatar";
            const bool knows = a.object->name == "Knows" || b.object->name == "Knows";
            // Only the pair of one seat is excused; an avatar over another seat's line still
            // counts.
            if (avatar && knows && a.object->parent() == b.object->parent()) continue;
            // The interface: a panel and what lies on it belong together.
            if (RootOf(a.object) == RootOf(b.object) && IsUi(a.object) && IsUi(b.object)) continue;
            // Names match in either order, and an entry excuses every pair of objects with those
            // names, not one particular pair.
            const bool allowed = std::any_of(allow.begin(), allow.end(), [&](const auto& pair) {
                return (a.object->name == pair.first && b.object->name == pair.second) ||
                       (a.object->name == pair.second && b.object->name == pair.first);
            });
            if (allowed) continue;
            // The order of the two names follows the list, not which shape lies on top, as
            // outlines carry no depth.
            if (Overlap(a, b)) out.push_back(a.name + " covers " + b.name);
        }
    }
    return out;
}

} // namespace shapes
