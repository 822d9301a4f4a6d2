#include "TableLooks.h"

#include "BotController.h"
#include "GameMaster.h"
#include "PlayerControl.h"

#include <algorithm>
#include <cmath>

#include "TableLayout.h"
#include "platform/app/Engine.h"
#include "platform/scene/Camera.h"
#include "platform/screen/Screen.h"
#include "platform/time/Time.h"

namespace {
constexpr float kCardLayer = 0.0042f; // how much one card adds to the stack
constexpr float kBase = 0.015f;       // the stack's height with no card left (its last board)
} // namespace

void DeckStack::Update() {
    if (!GM || !Stack) return;
    const size_t left = GM->Cards.size();
    if (left == shown_) return;
    shown_ = left;
    const float h = kBase + kCardLayer * static_cast<float>(left);
    Stack->size.y = h;
    Stack->offset.y = floorY + 0.5f * h;
}

void CardFlight::Update() {
    if (!Body) return;
    const glm::vec3 p = transform().localPosition; // a card lies at the top of the scene: no parent
    const bool moving = seen_ && p != last_;
    last_ = p;
    seen_ = true;
    const float want = moving ? 0.22f : 0.0f;
    if (lift_ == want) return;
    // Up fast, down a little slower, as a card tossed onto felt.
    const float rate = moving ? 14.0f : 9.0f;
    lift_ += (want - lift_) * std::min(1.0f, rate * eng::Time::deltaTime());
    if (std::fabs(lift_ - want) < 0.004f) lift_ = want;
    // Up from the table in the body's own units, whichever way the card lies.
    const glm::mat3 r = Body->transform().WorldRotation();
    Body->offset = glm::transpose(r) * glm::vec3(0.0f, lift_, 0.0f) / glm::max(Body->transform().localScale, glm::vec3(1e-4f));
    if (lift_ != want)
        if (eng::Engine* e = eng::Engine::Current()) e->WakePictureAt(eng::Time::nowMicros() + 16667);
}

void SeatBadge::Update() {
    if (!Bot || !Line) return;
    const int now = TurnSign && TurnSign->activeSelf() ? -1 : Bot->CardsKnowing;
    if (now == shown_) return;
    shown_ = now;
    Line->text = now < 0 ? "thinking" : SaysKnown ? "knows " + std::to_string(now) : "";
}

float TableTags::LetterCss(const eng::TextMesh& text) {
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return 0.0f;
    // A line is characterSize tall, its letters' em about 1 / 1.17 of it (the font's line skip).
    const glm::mat4 m = text.transform().LocalToWorld();
    const float half = 0.5f * text.characterSize;
    const glm::vec3 a = cam->WorldToScreenPoint(glm::vec3(m * glm::vec4(0, 0, -half, 1)));
    const glm::vec3 b = cam->WorldToScreenPoint(glm::vec3(m * glm::vec4(0, 0, half, 1)));
    return glm::length(glm::vec2(a) - glm::vec2(b)) / 1.17f / eng::Screen::pixelRatio();
}

namespace {

float Overlap1(float a0, float a1, float b0, float b1) { return std::min(a1, b1) - std::max(a0, b0); }

// The canvas rect a flat box's top shows in.
eng::CanvasRect OnCanvas(const eng::Camera& cam, const eng::MeshRenderer& m) {
    const glm::mat4 t = m.transform().LocalToWorld();
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (glm::vec2 c : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)}) {
        const glm::vec3 w = glm::vec3(t * glm::vec4(c.x * m.size.x, 0.5f * m.size.y, c.y * m.size.z, 1.0f));
        const glm::vec3 sp = cam.WorldToScreenPoint(w);
        const glm::vec2 p = eng::Canvas::ScreenToCanvas({sp.x, sp.y});
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// `r` moved into `inside` and off every one of `keepOff` by the shortest way found: each step
// moves it past one piece it lies on (up, down, left or right), a few steps at most; when no
// clear place is found it stays where it was asked to be (inside).
void MoveClear(eng::CanvasRect& r, const std::vector<eng::CanvasRect>& keepOff, const eng::CanvasRect& inside) {
    auto clamp = [&](eng::CanvasRect c) {
        c.x = std::clamp(c.x, inside.x, std::max(inside.x, inside.x + inside.w - c.w));
        c.y = std::clamp(c.y, inside.y, std::max(inside.y, inside.y + inside.h - c.h));
        return c;
    };
    auto lyingOn = [&](const eng::CanvasRect& c) -> const eng::CanvasRect* {
        for (const eng::CanvasRect& o : keepOff)
            if (Overlap1(c.x, c.x + c.w, o.x, o.x + o.w) > 0.5f && Overlap1(c.y, c.y + c.h, o.y, o.y + o.h) > 0.5f) return &o;
        return nullptr;
    };
    const eng::CanvasRect asked = clamp(r);
    std::vector<eng::CanvasRect> frontier{asked};
    for (int step = 0; step < 4 && !frontier.empty(); ++step) {
        std::vector<eng::CanvasRect> next;
        float bestDistance = 1e30f;
        const eng::CanvasRect* best = nullptr;
        for (const eng::CanvasRect& c : frontier) {
            const eng::CanvasRect* o = lyingOn(c);
            if (!o) {
                const float d = std::abs(c.x - asked.x) + std::abs(c.y - asked.y);
                if (d < bestDistance) bestDistance = d, best = &c;
                continue;
            }
            for (const eng::CanvasRect& moved : {eng::CanvasRect{c.x, o->y - c.h - 1.0f, c.w, c.h},
                                                 eng::CanvasRect{c.x, o->y + o->h + 1.0f, c.w, c.h},
                                                 eng::CanvasRect{o->x - c.w - 1.0f, c.y, c.w, c.h},
                                                 eng::CanvasRect{o->x + o->w + 1.0f, c.y, c.w, c.h}})
                if (next.size() < 256) next.push_back(clamp(moved));
        }
        if (best) {
            r = *best;
            return;
        }
        frontier = std::move(next);
    }
    r = asked;
}

} // namespace

void TableTags::Update() {
    const bool phone = layout::PhoneScreen();
    // On a dense screen a word of the table too small to read goes to the interface.
    const bool dense = phone || layout::DenseScreen();
    const eng::Camera* cam = eng::Camera::main();
    const eng::CanvasPlacement on = eng::Canvas::OnScreen();
    // What a tag keeps off: every card of a hand, the deck and the pile, and the interface
    // that shows (the tags placed so far among it).
    std::vector<eng::CanvasRect> keepOff;
    if (dense && cam && GM) {
        auto card = [&](const eng::GameObject* c) {
            if (!c || !c->activeInHierarchy()) return;
            for (const eng::GameObject* body : c->children())
                if (const auto* m = body->GetComponent<eng::MeshRenderer>()) keepOff.push_back(OnCanvas(*cam, *m));
        };
        for (const BotController* b : GM->BC)
            for (const eng::GameObject* c : b->Cards) card(c);
        if (PC) {
            for (const eng::GameObject* c : PC->Cards) card(c);
            card(PC->WatingCart);
        }
        // The plates with words (the scrow panel and its button) and the seats' avatars.
        if (eng::Scene* sc = gameObject->scene())
            for (eng::MeshRenderer* m : sc->ActiveComponents<eng::MeshRenderer>())
                if (m->enabled && (((!m->top.text.empty() || !m->top.note.empty()) && !m->gameObject->parent()) || m->top.avatar > 0))
                    keepOff.push_back(OnCanvas(*cam, *m));
        if (GM->LastCard) card(GM->LastCard);
        if (GM->InLand)
            if (const auto* m = GM->InLand->GetComponentInChildren<eng::MeshRenderer>()) keepOff.push_back(OnCanvas(*cam, *m));
        if (eng::Scene* sc = gameObject->scene())
            for (eng::UIElement* e : sc->ActiveComponents<eng::UIElement>()) {
                if (!e->enabled || !e->ShownOn(on) || eng::Canvas::CoversAll(e->rect)) continue;
                if (const auto* l = dynamic_cast<const eng::Label*>(e); l && l->text.empty()) continue;
                if (dynamic_cast<const eng::Panel*>(e) && !static_cast<const eng::Panel*>(e)->raycastTarget &&
                    e->gameObject->childCount() == 0 && !e->gameObject->parent())
                    continue; // a picture under the interface
                bool tag = false;
                for (const Tag& t : Tags) tag = tag || t.label == e;
                if (!tag) keepOff.push_back(e->Placed(on));
            }
    }
    const eng::CanvasRect inside{0, 0, on.size.x, on.size.y};
    for (Tag& t : Tags) {
        if (!t.source || !t.label) continue;
        const bool shown = t.source->gameObject->activeInHierarchy() && !t.source->text.empty();
        const float css = dense && cam && shown ? LetterCss(*t.source) : 0.0f;
        // (A sign scaled down to nothing is not shown.)
        // (With half a pixel to spare: a word just at the size goes to the interface too.)
        const bool moved = dense && shown && css > 0.5f && (css < eng::Canvas::kTextCss + 0.5f || (phone && t.always));
        t.source->enabled = !moved;
        if (t.second) t.second->enabled = !moved;
        t.label->enabled = moved;
        if (!moved) {
            if (!t.label->text.empty()) t.label->text.clear();
            continue;
        }
        // Where the text's middle shows, on the canvas; the words at least readable, as large
        // as they are in the world when that is larger.
        const glm::vec3 at = cam->WorldToScreenPoint(t.source->transform().position());
        const glm::vec2 c = eng::Canvas::ScreenToCanvas({at.x, at.y});
        const float size = on.Units(std::max(css, eng::Canvas::kTextCss) + 1.0f);
        const std::string text = t.second && t.second->gameObject->activeInHierarchy() && !t.second->text.empty()
                                     ? t.source->text + "\n" + t.second->text
                                     : t.source->text;
        size_t longest = 0, line = 0, lines = 1;
        for (unsigned char ch : text) {
            if (ch == '\n') ++lines, line = 0;
            else if ((ch & 0xC0) != 0x80) longest = std::max(longest, ++line);
        }
        const float w = 0.62f * size * static_cast<float>(longest) + 4.0f, h = 1.2f * size * static_cast<float>(lines);
        eng::CanvasRect r{c.x - 0.5f * w, c.y - 0.5f * h, w, h};
        MoveClear(r, keepOff, inside);
        keepOff.push_back(r);
        t.label->rect = r;
        t.label->portrait = r;
        t.label->fontSize = size;
        t.label->color = t.source->color;
        t.label->text = text;
    }
}
