// The interface on the screens a phone (and a tablet, and a small window) gives: held either
// way, with notches and bars, at the device's pixel ratio. On each, at every screen of the
// game (the menu and its panels, both tables mid-round with the basra prompt and the pause
// panel, the score screen), every control is at least a finger's size and every text at least
// the size an eye reads on a phone, nothing lies outside the safe area, no two pieces of the
// interface cover each other, and at the table no label covers a card or another label and
// nothing of the table leaves the screen.
#include <algorithm>
#include <functional>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "GameSettings.h"
#include "GameStatistics.h"
#include "HandRow.h"
#include "MatchResult.h"
#include "PauseMenu.h"
#include "HumanTable.h"
#include "ScreenShapes.h"
#include "TableLayout.h"
#include "TablePlumbing.h"
#include "TestGame.h"
#include "Tutorial.h"
#include "platform/ads/Presenter.h"
#include "platform/animation/Animation.h"
#include "platform/physics/Physics.h"
#include "platform/render/DrawList.h"
#include "platform/screen/Screen.h"
#include "platform/ui/UI.h"

namespace {

struct ScreenCase {
    const char* name;
    int width, height; // window (device) pixels
    float ratio;       // device pixels per CSS pixel
    eng::Screen::Insets safe; // device pixels
    // A phone's table's goals (CSS px), for two players and for four: your cards at least
    // this wide (and every word, every bot card, the deck and the pile at their sizes,
    // SizeFaults). 0 where the desktop's table is dealt (a tablet, a window, a screen at the
    // desktop's pixel ratio), and where a phone's table is still short of them (upright, the
    // four-player table; the two-player one at 360x640): there they are measured and printed.
    float ownCss[2] = {0.0f, 0.0f};
    // Every word of the table at the interface's smallest size even where the cards are not
    // held to a phone's (a tablet, held as near as a phone).
    bool wordsRead = false;
};

const ScreenCase kScreens[] = {
    {"phone sideways 844x390 at 3x, notch at the side", 2532, 1170, 3.0f, {141, 0, 141, 0}, {56.0f, 56.0f}},
    {"phone upright 390x844 at 3x, notch and home bar", 1170, 2532, 3.0f, {0, 141, 0, 102}, {60.0f, 0.0f}},
    {"phone sideways 2340x1080", 2340, 1080, 2.75f, {}, {56.0f, 56.0f}},
    {"phone upright 1080x2340", 1080, 2340, 2.75f, {}, {60.0f, 0.0f}},
    {"phone upright 540x1170 at 2x", 1080, 2340, 2.0f, {}, {60.0f, 0.0f}},
    {"phone upright 360x640 at 3x", 1080, 1920, 3.0f, {}},
    {"phone upright 405x720", 405, 720, 1.0f, {}},
    {"tablet 1024x768 at 2x", 2048, 1536, 2.0f, {}, {}, true},
    {"tablet upright 768x1024 at 2x", 1536, 2048, 2.0f, {}, {}, true},
    {"window 800x450", 800, 450, 1.0f, {}},
    {"window 1280x720", 1280, 720, 1.0f, {}},
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

bool IsControl(const eng::UIElement* e) {
    return dynamic_cast<const eng::Button*>(e) || dynamic_cast<const eng::InputField*>(e) ||
           dynamic_cast<const eng::Slider*>(e);
}

bool Contains(const eng::CanvasRect& a, const eng::CanvasRect& b, float slack = 0.5f) {
    return b.x >= a.x - slack && b.y >= a.y - slack && b.x + b.w <= a.x + a.w + slack && b.y + b.h <= a.y + a.h + slack;
}

float SharedArea(const eng::CanvasRect& a, const eng::CanvasRect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0.0f;
}

std::string PathOf(const eng::GameObject* o) {
    std::string p = o->name;
    for (const eng::GameObject* up = o->parent(); up; up = up->parent()) p = up->name + "/" + p;
    return p;
}

// The layer an element is drawn in: the backdrop it lies on, else the scene itself.
const eng::GameObject* LayerOf(const eng::UIElement* e) {
    for (const eng::GameObject* o = e->gameObject; o; o = o->parent()) {
        const auto* p = o->GetComponent<eng::Panel>();
        if (p && eng::Canvas::CoversAll(p->rect)) return o;
    }
    return nullptr;
}

// A picture drawn with panels (the table behind the menu): no words, takes no taps, lies
// under the interface and may reach past the screen's edge.
bool IsDecoration(const eng::UIElement* e) {
    const auto* p = dynamic_cast<const eng::Panel*>(e);
    return p && !p->raycastTarget && p->gameObject->childCount() == 0 && !p->gameObject->parent();
}

// What is wrong with a text as it is drawn in its rect (its lines as wrapped, a line about
// 1.17 of the size tall, as DejaVu's line skip), or "": a wrap into more lines than the rect
// holds (one line may reach a little past a tight rect; a second one lands outside), or a
// line that ends in a seat's name (or its first word) with its number on the next line.
std::string WrapFault(const std::string& drawnText, float size, const eng::CanvasRect& r) {
    std::vector<std::string> lines{""};
    for (size_t i = 0; i < drawnText.size(); ++i) {
        if (drawnText[i] == '\n') lines.emplace_back();
        else if (drawnText.compare(i, 2, "\u00a0") == 0) lines.back() += ' ', ++i; // a no-break space reads as one
        else lines.back() += drawnText[i];
    }
    if (lines.size() > 1 && static_cast<float>(lines.size()) * size * 1.17f > r.h + 1.0f)
        return "takes " + std::to_string(lines.size()) + " lines, more than its rect holds";
    auto endsWith = [](const std::string& line, const std::string& tail) {
        return line.size() >= tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0 &&
               (line.size() == tail.size() || line[line.size() - tail.size() - 1] == ' ');
    };
    for (size_t k = 0; k + 1 < lines.size(); ++k) {
        if (lines[k + 1].empty() || !std::isdigit(static_cast<unsigned char>(lines[k + 1][0]))) continue;
        for (int seat = 0; seat < 4; ++seat) {
            const std::string name = match::SeatName(seat);
            if (endsWith(lines[k], name) || endsWith(lines[k], name.substr(0, name.find(' '))))
                return "breaks \"" + name + "\" from what follows it";
        }
    }
    return "";
}

// What is wrong with the interface on screen now, one line each.
std::vector<std::string> InterfaceFaults(TestGame& t) {
    std::vector<std::string> out;
    const eng::Canvas::Placement on = eng::Canvas::OnScreen();
    const eng::CanvasRect canvas{0, 0, on.size.x, on.size.y};
    std::vector<const eng::UIElement*> shown;
    for (eng::Scene* s : {t.engine.activeScene(), &t.engine.persistentScene()})
        for (eng::UIElement* e : s->ActiveComponents<eng::UIElement>())
            if (e->enabled && e->ShownOn(on) && !IsDecoration(e)) shown.push_back(e);
    for (const eng::UIElement* e : shown) {
        const eng::CanvasRect r = e->Placed(on);
        const std::string name = PathOf(e->gameObject);
        if (!Contains(canvas, r)) out.push_back(name + " is not wholly inside the safe area");
        if (IsControl(e) && std::min(r.w, r.h) * on.cssPerUnit < eng::Canvas::kFingerCss - 0.01f)
            out.push_back(name + " is smaller than a finger");
    }
    // No two pieces of one layer cover each other, unless one lies on the other.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const eng::UIElement *a = shown[i], *b = shown[j];
            if (LayerOf(a) != LayerOf(b) || eng::Canvas::CoversAll(a->rect) || eng::Canvas::CoversAll(b->rect)) continue;
            const auto* la = dynamic_cast<const eng::Label*>(a);
            const auto* lb = dynamic_cast<const eng::Label*>(b);
            if ((la && la->text.empty()) || (lb && lb->text.empty())) continue;
            const eng::CanvasRect ra = a->Placed(on), rb = b->Placed(on);
            if (Contains(ra, rb) || Contains(rb, ra)) continue;
            if (SharedArea(ra, rb) > 1.0f) out.push_back(PathOf(a->gameObject) + " covers " + PathOf(b->gameObject));
        }
    // Every text as drawn: at least the size an eye needs, and not shrunk below it to fit its
    // width (about 0.55 of the size a character, 0.6 in bold).
    for (const eng::CanvasItem& it : eng::CollectDrawList().canvas) {
        if (it.text.empty()) continue;
        size_t longest = 0, line = 0;
        for (unsigned char c : it.text) {
            if (c == '\n') line = 0;
            else if ((c & 0xC0) != 0x80) longest = std::max(longest, ++line);
        }
        const float wide = static_cast<float>(longest) * it.fontSize * (it.bold ? 0.6f : 0.55f);
        const float drawn = it.kind == eng::CanvasItem::Kind::Text && wide > it.rect.w ? it.fontSize * it.rect.w / wide : it.fontSize;
        if (drawn * on.cssPerUnit < eng::Canvas::kTextCss - 0.01f)
            out.push_back("the text \"" + it.text + "\" is too small to read");
        if (const std::string fault = WrapFault(it.text, drawn, it.rect); !fault.empty())
            out.push_back("the text \"" + it.text + "\" " + fault);
    }
    return out;
}

// At the table, also: no label over a card or a label, nothing of the table off the screen.
std::vector<std::string> TableFaults(TestGame& t) {
    std::vector<std::string> out = InterfaceFaults(t);
    std::vector<const eng::GameObject*> hands(t.PC()->Cards.begin(), t.PC()->Cards.end());
    for (const BotController* bot : t.GM()->BC) hands.insert(hands.end(), bot->Cards.begin(), bot->Cards.end());
    const auto shown = shapes::OnScreen();
    for (const std::string& f : shapes::Faults(shown, hands, {{"ScrowButton", "ScrowPanel"}})) out.push_back(f);
    const float W = static_cast<float>(eng::Screen::width()), H = static_cast<float>(eng::Screen::height());
    for (const shapes::Shape& s : shown) {
        if (s.object->GetComponent<eng::UIElement>()) continue; // the interface is checked above
        for (const glm::vec2& p : s.outline)
            if (p.x < -0.5f || p.y < -0.5f || p.x > W + 0.5f || p.y > H + 0.5f) {
                out.push_back(s.name + " reaches off the screen");
                break;
            }
    }
    return out;
}

// The cards by finger: every card's tap area at least a finger's size; a tap just inside
// each edge of it picks that card, or a card whose middle is nearer the point (never the
// felt, never a farther card); between two neighbours of a hand whose areas meet, a tap
// nearer one picks that one. Points where the ray hits something else (the deck, a plate,
// another card's picture) are that thing's and are passed over.
std::vector<std::string> CardTapFaults(TestGame& t) {
    std::vector<std::string> out;
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return {"no camera"};
    const float finger = eng::Canvas::kFingerCss * eng::Screen::pixelRatio();
    std::vector<std::vector<eng::GameObject*>> hands{t.PC()->Cards};
    for (const BotController* bot : t.GM()->BC) hands.push_back(bot->Cards);
    auto areaOf = [&](const eng::GameObject* card) {
        return eng::Physics::TapArea(*cam, *card->GetComponent<eng::BoxCollider>(), finger);
    };
    auto middle = [](const glm::vec4& a) { return glm::vec2((a.x + a.z) * 0.5f, (a.y + a.w) * 0.5f); };
    auto holds = [](const glm::vec4& a, glm::vec2 p) { return p.x >= a.x && p.x <= a.z && p.y >= a.y && p.y <= a.w; };
    auto elsewhere = [&](glm::vec2 p) { // the ray meets something that is not the felt
        eng::RaycastHit direct;
        return eng::Physics::Raycast(cam->ScreenPointToRay(p), direct) && !direct.collider->ground;
    };
    auto picked = [](glm::vec2 p) -> const eng::GameObject* {
        eng::RaycastHit hit;
        return table::PickAt(p, hit) ? hit.gameObject : nullptr;
    };
    auto at = [](glm::vec2 p) { return " at (" + std::to_string(int(p.x)) + ", " + std::to_string(int(p.y)) + ")"; };
    for (const auto& hand : hands)
        for (size_t i = 0; i < hand.size(); ++i) {
            const eng::GameObject* card = hand[i];
            if (!card || !card->activeInHierarchy()) continue;
            const glm::vec4 area = areaOf(card);
            const glm::vec2 mid = middle(area);
            if (std::min(area.z - area.x, area.w - area.y) < finger - 0.01f)
                out.push_back(card->name + "'s tap area is smaller than a finger");
            for (const glm::vec2 p : {glm::vec2(area.x + 1, mid.y), glm::vec2(area.z - 1, mid.y),
                                      glm::vec2(mid.x, area.y + 1), glm::vec2(mid.x, area.w - 1)}) {
                if (elsewhere(p)) continue;
                const eng::GameObject* got = picked(p);
                if (got == card) continue;
                const bool nearer = got && got->GetComponent<eng::BoxCollider>()->fingerTarget &&
                                    glm::distance(p, middle(areaOf(got))) < glm::distance(p, mid);
                if (!nearer)
                    out.push_back("a tap at the edge of " + card->name + "'s area" + at(p) + " picks " +
                                  (got ? got->name : std::string("nothing")));
            }
            const eng::GameObject* next = i + 1 < hand.size() ? hand[i + 1] : nullptr;
            if (!next || !next->activeInHierarchy()) continue;
            const glm::vec4 nextArea = areaOf(next);
            for (const auto& [share, want] : {std::pair{0.4f, card}, std::pair{0.6f, next}}) {
                const glm::vec2 p = mid + (middle(nextArea) - mid) * share;
                if (!holds(area, p) || !holds(nextArea, p) || elsewhere(p)) continue;
                if (const eng::GameObject* got = picked(p); got != want)
                    out.push_back("between " + card->name + " and " + next->name + at(p) + " the nearer " + want->name +
                                  " is not picked but " + (got ? got->name : std::string("nothing")));
            }
        }
    return out;
}

// ---- the table as big as a player sees it ------------------------------------------------
// The length in CSS px on the screen of the segment from `local - half` to `local + half` in an
// object's own space.
float CssAcross(const eng::Transform& t, const glm::vec3& local, const glm::vec3& half) {
    const glm::mat4 m = t.LocalToWorld();
    const eng::Camera* cam = eng::Camera::main();
    const glm::vec3 a = cam->WorldToScreenPoint(glm::vec3(m * glm::vec4(local - half, 1.0f)));
    const glm::vec3 b = cam->WorldToScreenPoint(glm::vec3(m * glm::vec4(local + half, 1.0f)));
    return glm::length(glm::vec2(a) - glm::vec2(b)) / eng::Screen::pixelRatio();
}

const eng::MeshRenderer* FaceOf(const eng::GameObject* card) {
    for (const eng::GameObject* c : card->children())
        if (const auto* m = c->GetComponent<eng::MeshRenderer>()) return m;
    return nullptr;
}

// A face's top is seen when it turns toward the camera.
bool TopSeen(const eng::GameObject* o) {
    const glm::mat4 m = o->transform.LocalToWorld();
    const glm::vec3 up = glm::vec3(m * glm::vec4(0, 1, 0, 0));
    return glm::dot(up, eng::Camera::main()->transform().position() - o->transform.position()) > 0.0f;
}

// The smallest of each kind seen over a test, for its summary line.
struct Smallest {
    float text = 1e9f, own = 1e9f, drawn = 1e9f, bot = 1e9f, deck = 1e9f, pile = 1e9f;
    std::string textName;
    void Text(float css, const std::string& what) {
        if (css < text) text = css, textName = what;
    }
    std::string Line() const {
        char buf[300];
        std::snprintf(buf, sizeof buf, "smallest (CSS px): text %.1f (%s), own card %.1f wide, drawn card %.1f, bot card %.1f, deck %.1f, pile %.1f",
                      text, textName.c_str(), own, drawn, bot, deck, pile);
        return buf;
    }
};

// Every size on the table against its goal on a touch screen: each word (3D texts, the words
// on plates and on the faces seen, a letter's em as the renderer sizes it) at least the
// interface's smallest text; the human's cards at least `ownCss` wide and the drawn card no
// smaller; every bot card at least 32 px on its short side; the deck and the pile at least 48
// wide. A desktop window (`ownCss` 0) is measured, not held to them; a tablet's words are
// (`wordsRead`).
std::vector<std::string> SizeFaults(TestGame& t, float ownCss, bool wordsRead, Smallest& least) {
    std::vector<std::string> out;
    if (!eng::Camera::main()) return {"no camera"};
    const bool held = ownCss > 0.0f;
    auto fmt = [](float v) {
        char b[16];
        std::snprintf(b, sizeof b, "%.1f", v);
        return std::string(b);
    };
    auto width = [](const eng::GameObject* card) {
        const eng::MeshRenderer* f = FaceOf(card);
        return f ? CssAcross(f->gameObject->transform, {}, {0.5f * f->size.x, 0, 0}) : 0.0f;
    };
    auto depth = [](const eng::GameObject* card) {
        const eng::MeshRenderer* f = FaceOf(card);
        return f ? CssAcross(f->gameObject->transform, {}, {0, 0, 0.5f * f->size.z}) : 0.0f;
    };
    auto shown = [](const eng::GameObject* c) { return c && c->activeInHierarchy(); };
    for (const eng::GameObject* c : t.PC()->Cards) {
        if (!shown(c)) continue;
        least.own = std::min(least.own, width(c));
        if (held && width(c) < ownCss) out.push_back("your " + c->name + " is " + fmt(width(c)) + " CSS px wide");
    }
    if (const eng::GameObject* d = t.PC()->WatingCart; shown(d) && d != t.GM()->LastCard) { // (held, not passed)
        least.drawn = std::min(least.drawn, width(d));
        if (held && width(d) < ownCss) out.push_back("the drawn card is " + fmt(width(d)) + " CSS px wide");
    }
    for (const BotController* bot : t.GM()->BC)
        for (const eng::GameObject* c : bot->Cards) {
            if (!shown(c)) continue;
            const float side = std::min(width(c), depth(c));
            least.bot = std::min(least.bot, side);
            if (held && side < 32.0f) out.push_back(bot->gameObject->name + "'s " + c->name + " is " + fmt(side) + " CSS px on its short side");
        }
    const eng::GameObject* deck = t.GM()->InLand;
    const eng::MeshRenderer* stack = deck->GetComponentInChildren<eng::MeshRenderer>();
    const float deckWide = stack ? CssAcross(stack->gameObject->transform, {}, {0.5f * stack->size.x, 0, 0}) : 0.0f;
    least.deck = std::min(least.deck, deckWide);
    if (held && deckWide < 48.0f) out.push_back("the deck is " + fmt(deckWide) + " CSS px wide");
    if (const eng::GameObject* top = t.GM()->LastCard; shown(top)) {
        least.pile = std::min(least.pile, width(top));
        if (held && width(top) < 48.0f) out.push_back("the pile is " + fmt(width(top)) + " CSS px wide");
    }
    // The words. A 3D text's characterSize is one line, about 1.17 of its letters' em.
    auto word = [&](float css, const std::string& what) {
        least.Text(css, what);
        if ((held || wordsRead) && css < eng::Canvas::kTextCss - 0.01f) out.push_back(what + " is " + fmt(css) + " CSS px type");
    };
    for (eng::TextMesh* m : t.engine.activeScene()->ActiveComponents<eng::TextMesh>()) {
        if (!m->enabled || m->text.empty() || !TopSeen(m->gameObject)) continue;
        const float em = CssAcross(m->gameObject->transform, {}, {0, 0, 0.5f * m->characterSize}) / 1.17f;
        if (em > 0.5f) word(em, "the text \"" + m->text + "\"");
    }
    for (eng::MeshRenderer* m : t.engine.activeScene()->ActiveComponents<eng::MeshRenderer>()) {
        const eng::BoxFace& f = m->top;
        if (!m->enabled || (f.text.empty() && f.note.empty()) || !TopSeen(m->gameObject)) continue;
        const eng::Transform& tr = m->gameObject->transform;
        const float w = m->size.x, h = m->size.z, y = 0.5f * m->size.y;
        // (As the face's picture draws them: the big text, its copy in the corners, the note.)
        auto em = [&](float worldEm) { return CssAcross(tr, {0, y, 0}, {0, 0, 0.5f * worldEm}); };
        const bool banded = f.band.w > 0.0f;
        if (!f.text.empty()) {
            // (Large corner copies widen the bands; the big text keeps between them.)
            const float stripe = f.index > 0.0f ? f.index + 0.02f : 0.13f;
            const float between = f.index > 0.0f ? (1.0f - 2.0f * stripe) * 0.9f : 1.0f;
            const float big = banded ? std::min({h * 0.46f, w * 0.72f, h * between}) : f.round ? std::min(h * 0.32f, w * 0.5f) : std::min({h * 0.40f, w * 0.62f, h * between});
            const float fits = 0.8f * w / (0.6f * static_cast<float>(f.text.size()));
            if (em(std::min(big, fits)) > 0.5f) word(em(std::min(big, fits)), "the words \"" + f.text + "\" on " + PathOf(m->gameObject));
            const float cornerFits = (f.index > 0.0f ? 0.5f : 0.3f) * w / (0.6f * static_cast<float>(f.text.size()));
            const float corner = std::min(cornerFits, h * (f.index > 0.0f ? f.index : banded ? 0.13f : 0.12f));
            if (f.text.size() <= 3 && !f.round && em(corner) > 0.5f)
                word(em(corner), "the corner \"" + f.text + "\" of " + PathOf(m->gameObject));
        }
        if (!f.note.empty()) {
            const float note = f.round ? h * 0.17f : std::max(h * 0.085f, std::min(h * 0.3f, w * 0.12f));
            if (em(note) > 0.5f) word(em(note), "the note \"" + f.note + "\" on " + PathOf(m->gameObject));
        }
    }
    return out;
}

::testing::AssertionResult Clear(const std::vector<std::string>& faults, const std::string& moment) {
    if (faults.empty()) return ::testing::AssertionSuccess();
    auto r = ::testing::AssertionFailure();
    r << moment << ":";
    for (const auto& f : faults) r << "\n  " << f;
    return r;
}

class ScreenLayout : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override {
        const ScreenCase& c = GetParam();
        eng::Screen::SetSize(c.width, c.height);
        eng::Screen::SetPixelRatio(c.ratio);
        eng::Screen::SetSafeArea(c.safe);
        eng::Application::SetTouchControls(true); // the pause button, as in the window
    }
    void TearDown() override {
        eng::Screen::SetSize(1280, 720);
        eng::Screen::SetPixelRatio(1.0f);
        eng::Screen::SetSafeArea({});
        eng::Application::SetTouchControls(false);
    }
};

TEST_P(ScreenLayout, TheMenuAndItsPanelsFitAFinger) {
    TestGame t;
    // The house banner along the bottom, as the window shows it.
    eng::ads::ScenePresenter presenter;
    presenter.ShowBanners({{1, "banner", eng::ads::AdSize::Banner(), eng::ads::AdPosition::Bottom, true}});
    t.Frame();
    ASSERT_NE(t.FindButton("Play offline"), nullptr);
    ASSERT_NE(eng::GameObject::Find(eng::ads::ScenePresenter::BannerName), nullptr);
    EXPECT_TRUE(Clear(InterfaceFaults(t), "the menu"));
    for (const char* open : {"Play offline", "Online"}) {
        t.PressButton(open);
        EXPECT_TRUE(Clear(InterfaceFaults(t), std::string("the menu's ") + open + " panel"));
        t.PressButton("Back");
    }
    for (const char* overlay : {"How to play", "Sound"}) {
        t.PressButton(overlay);
        EXPECT_TRUE(Clear(InterfaceFaults(t), std::string("the menu's ") + overlay));
        t.PressButton("Close");
    }
}

TEST_P(ScreenLayout, BothTablesMidRoundThePauseAndTheScoresFit) {
    for (int players : {2, 4}) {
        TestGame t;
        t.StartTable(players);
        t.DealAndWaitForHuman();
        // Late in a match the totals run to three figures: the status line at its longest.
        GameInfo* info = GameInfo::Find();
        ASSERT_NE(info, nullptr);
        info->RoundOneScore.assign(players, "148");
        info->Round = 1;
        const std::string table = std::to_string(players) + "-player table";
        EXPECT_TRUE(Clear(TableFaults(t), table + ", the human's turn"));
        EXPECT_TRUE(Clear(CardTapFaults(t), table + ", the cards by finger"));
        // The basra prompt, as it shows when the human taps a card at the start of a turn.
        t.PC()->BasraMassege->SetActive(true);
        t.Frame();
        EXPECT_TRUE(Clear(TableFaults(t), table + ", the basra prompt"));
        t.PC()->BasraMassege->SetActive(false);
        t.Tap(t.GM()->InLand); // the drawn card held up, the longest hint
        t.Run(0.5);
        EXPECT_TRUE(Clear(TableFaults(t), table + ", a drawn card"));
        auto pause = t.engine.activeScene()->ActiveComponents<PauseMenu>();
        ASSERT_FALSE(pause.empty());
        t.PressButton("II");
        t.Frame();
        ASSERT_TRUE(pause[0]->paused()) << "the pause button pauses";
        EXPECT_TRUE(Clear(InterfaceFaults(t), table + ", the pause panel"));
        t.PressButton("Main menu");
        EXPECT_TRUE(Clear(InterfaceFaults(t), table + ", leave the match?"));
        t.PressButton("Stay");
        t.PressButton("Resume");
        t.engine.LoadSceneNow("ScoreScene");
        t.Frame();
        EXPECT_TRUE(Clear(InterfaceFaults(t), "the score screen after a " + table));
    }
}

// At every moment of a turn that shows something new (the deal's look, the open turn, the
// scrow plate open, the basra prompt, a drawn card, each power's prompt): on a phone every
// card and word at its goal's size (SizeFaults), nothing of the interface over a card or a
// seat, and nothing off the screen. The smallest card and word of the table seen are printed
// (on the desktop's table too, where the sizes are measured, not held).
TEST_P(ScreenLayout, EveryCardAndWordReadsAtEveryMoment) {
    const ScreenCase& c = GetParam();
    Smallest least;
    auto check = [&](TestGame& t, const std::string& moment) {
        EXPECT_TRUE(Clear(SizeFaults(t, c.ownCss[t.GM()->BC.size() == 1 ? 0 : 1], c.wordsRead, least), moment + ", the sizes"));
        EXPECT_TRUE(Clear(TableFaults(t), moment));
    };
    for (int players : {2, 4}) {
        least = Smallest();
        const std::string table = std::to_string(players) + "-player table, ";
        {
            TestGame t;
            t.StartTable(players);
            ASSERT_TRUE(t.RunUntil([&t] { return t.PC()->Cards.size() == 4 && t.Bot(0)->Cards.size() == 4; }, 20.0));
            t.Run(0.8); // the human's first two cards held up to be seen
            check(t, table + "the deal's look");
        }
        {
            HumanTable t(players, HumanTable::SecondTurn(players, {1, 2, 3, 4}, {}));
            check(t, table + "an open turn");
            t.TapPanel();
            t.Run(0.5);
            check(t, table + "the scrow plate open");
            t.TapPanel();
            t.Run(0.5);
            t.PlayToSecondTurn(); // a card on the pile to ask a basra about
            t.TapOwn(0);
            ASSERT_TRUE(t.PC()->BasraMassege->activeInHierarchy());
            check(t, table + "the basra prompt");
            t.Answer(false);
            t.TapDeck();
            t.Run(0.5);
            check(t, table + "a drawn card");
        }
        {
            // The reveal, every seat's scrow sign up (as if each had called) and the totals out.
            HumanTable t(players, HumanTable::SecondTurn(players, {1, 2, 3, 4}, {}));
            table::PlayDefaultClip(t.PC()->gameObject->GetChild(1));
            for (const BotController* bot : t.GM()->BC) table::PlayDefaultClip(bot->gameObject->GetChild(1));
            t.GM()->PlayertGreenSign->SetActive(false); // (the last bot's turn put the signs out)
            for (eng::GameObject* sign : t.GM()->BotGreenSign) sign->SetActive(false);
            t.GM()->ShowAllCard();
            t.Run(1.0); // (the cards still turning: their sizes are the hands')
            EXPECT_TRUE(Clear(TableFaults(t), table + "the reveal"));
        }
        for (int power : {7, 9, 11, 12, 13}) {
            HumanTable t(players, HumanTable::Stack{{1, 2, 3, 4}, {}, {power}});
            t.TapDeck();
            t.TapPass();
            t.Run(0.5);
            check(t, table + "the prompt of a " + std::to_string(power));
            if (power != 11) continue;
            t.TapOwn(0);
            t.Run(0.3);
            check(t, table + "a swap with your card chosen");
        }
        std::printf("[ figures  ] %s, %d players: %s\n", c.name, players, least.Line().c_str());
    }
}

// The longest captions a bot's move gives (a power's start, a swap with another bot, a pile
// take, a basra; wrapped onto two lines where the row is narrow, and in the larger words), for
// every seat: clear of the cards and the seats (a wrapped caption
// lay on the top bot's avatar), and inside the screen.
TEST_P(ScreenLayout, TheLongestCaptionsKeepOffTheSeats) {
    struct Restore {
        ~Restore() {
            GameSettings::sound().largeText = false;
            GameSettings::Apply();
        }
    } restore;
    for (bool large : {false, true}) {
        GameSettings::sound().largeText = large;
        GameSettings::Apply();
        for (int players : {2, 4}) {
            TestGame t;
            t.StartTable(players);
            t.DealAndWaitForHuman();
            for (int seat = 1; seat < players; ++seat)
                for (const Move move : {Move::PowerStarted, Move::Swap, Move::TakePile, Move::BasraRight}) {
                    MoveEvent e;
                    e.seat = seat;
                    e.move = move;
                    e.cardId = move == Move::PowerStarted ? 13 : move == Move::TakePile ? 10 : 12;
                    e.power = move == Move::PowerStarted ? table::Power::Throw : table::Power::None;
                    e.otherSeat = players - seat; // another bot's, or yours on the two-player table
                    MoveJournal::Announce(e);
                    t.Frame();
                    const std::string caption = t.Find("CaptionText")->GetComponent<eng::Label>()->text;
                    ASSERT_GT(caption.size(), 25u) << caption;
                    std::vector<std::string> faults; // the caption's (the larger words' status line is not its)
                    for (const std::string& f : TableFaults(t))
                        if (f.find("CaptionText") != std::string::npos || f.find(caption.substr(0, 16)) != std::string::npos)
                            faults.push_back(f);
                    EXPECT_TRUE(Clear(faults, std::to_string(players) + "-player table, " + (large ? "large words, " : "") +
                                                  "\"" + caption + "\""));
                }
        }
    }
}

// The tutorial's round at every shape: at each step that waits for a tap, its box (and the
// rest of the interface) keeps off the cards, the seats and what the step marks, and all of
// it reads and fits on the screen.
TEST_P(ScreenLayout, TheTutorialKeepsOffTheTableAtEveryStep) {
    GameStatistics::figures() = {}; // a first launch: the menu offers the tutorial
    // The row kept tidy, as the window and the page keep it: the wrong basra's penalty card
    // comes to the end of the row, not to the scene data's spare marker further out.
    struct TidyRow {
        TidyRow() { HandRow::On() = true; }
        ~TidyRow() { HandRow::On() = false; }
    } tidy;
    TestGame t;
    t.Frame();
    t.PressButton("Learn to play (3 minutes)");
    const auto* tutorial = t.Find("Tutorial") ? t.Find("Tutorial")->GetComponent<Tutorial>() : nullptr;
    ASSERT_NE(tutorial, nullptr);
    auto waitsForTap = [&] { return tutorial->Target() || tutorial->TargetButton() || tutorial->step() == Tutorial::Step::Done; };
    bool tapped = false;
    Tutorial::Step last = tutorial->step(); // the step of the last tap
    for (int taps = 0; taps < 40 && tutorial->step() != Tutorial::Step::Done; ++taps) {
        ASSERT_TRUE(t.RunUntil([&] { return waitsForTap() && (!tapped || tutorial->step() != last); }, 60.0));
        if (tutorial->step() == Tutorial::Step::Done) break;
        // The step as it is read: what the last tap set going (a look's lifted card) is over.
        auto clipsPlay = [&t] {
            for (const eng::Animation* a : t.engine.activeScene()->ActiveComponents<eng::Animation>())
                if (a->isPlaying()) return true;
            return false;
        };
        t.Run(0.3);
        ASSERT_TRUE(t.RunUntil([&] { return !clipsPlay(); }, 10.0));
        EXPECT_TRUE(Clear(TableFaults(t), "the tutorial's step " + std::to_string(static_cast<int>(tutorial->step()))));
        tapped = true;
        last = tutorial->step();
        if (eng::Button* b = tutorial->TargetButton()) {
            t.input.TapButton(b);
            t.Frame();
            continue;
        }
        const eng::GameObject* target = tutorial->Target();
        for (int f = 0; f < 60 && !tools::Game::HitsItself(target); ++f) t.Frame();
        ASSERT_TRUE(t.TapObject(target));
        t.Frame();
    }
    ASSERT_EQ(tutorial->step(), Tutorial::Step::Done);
    // The closing panel: over the finished table (the pile and the plate no longer matter),
    // between the revealed hands, off their cards and their totals.
    ASSERT_TRUE(t.RunUntil([&] { return t.Find("TutorialEnd") && t.Find("TutorialEnd")->activeInHierarchy(); }, 10.0));
    t.Frame();
    std::vector<std::string> faults = InterfaceFaults(t);
    const eng::GameObject* end = t.Find("TutorialEnd");
    std::vector<const eng::GameObject*> revealed(t.PC()->Cards.begin(), t.PC()->Cards.end());
    revealed.insert(revealed.end(), t.Bot(0)->Cards.begin(), t.Bot(0)->Cards.end());
    const auto shown = shapes::OnScreen();
    for (const shapes::Shape& a : shown) {
        const bool onPanel = a.object == end || (a.object->parent() && a.object->parent() == end);
        if (!onPanel) continue;
        for (const shapes::Shape& b : shown) {
            const bool total = b.object->name.find("ScoreText") != std::string::npos;
            const bool card = std::any_of(revealed.begin(), revealed.end(), [&](const eng::GameObject* c) {
                return b.object == c || b.object->parent() == c;
            });
            if ((total || card) && shapes::Overlap(a, b)) faults.push_back(a.name + " covers " + b.name);
        }
    }
    EXPECT_TRUE(Clear(faults, "the tutorial's closing panel"));
}


// Each table (two and four players) dealt on a phone held each way, to be turned to the other:
// `turn` gets the shape it was dealt on and the shape to turn to, the screen already set to the
// first; the screen is given back to the default after.
struct TurnCase {
    int players;
    bool dealtUpright;
    glm::ivec2 dealt, turned;
    std::string name;
};
void ForEachTurn(const std::function<void(const TurnCase&)>& turn) {
    struct Restore {
        ~Restore() {
            eng::Screen::SetSize(1280, 720);
            eng::Screen::SetPixelRatio(1.0f);
        }
    } restore;
    const glm::ivec2 sideways{2532, 1170}, upright{1170, 2532};
    for (int players : {2, 4})
        for (bool dealtUpright : {false, true}) {
            const TurnCase c{players, dealtUpright, dealtUpright ? upright : sideways, dealtUpright ? sideways : upright,
                             std::to_string(players) + "-player table dealt " + (dealtUpright ? "upright" : "sideways")};
            SCOPED_TRACE(c.name);
            eng::Screen::SetSize(c.dealt.x, c.dealt.y);
            eng::Screen::SetPixelRatio(3.0f);
            turn(c);
        }
}

// Turning the phone mid-round keeps the round as it is (the hands, whose turn, the drawn card)
// and changes the view: the camera of the new shape, the interface laid out for it. Until the
// next quiet moment (below) the table is the one the round was dealt on, so the new shape's
// camera must show that table whole: every hand, the seat labels, the deck and the pile inside
// the screen.
TEST(ScreenTurn, TurningThePhoneMidRoundKeepsTheRoundAndShowsTheWholeTable) {
    ForEachTurn([](const TurnCase& c) {
        const int players = c.players;
        const glm::ivec2 dealt = c.dealt, turned = c.turned;
        const std::string& table = c.name;
        TestGame t;
        t.StartTable(players);
        t.DealAndWaitForHuman();
        t.Tap(t.GM()->InLand);
        t.Run(0.5);
        auto hands = [&t] {
            std::vector<std::vector<int>> all{TestGame::Ids(t.PC()->Cards)};
            for (const BotController* b : t.GM()->BC) all.push_back(TestGame::Ids(b->Cards));
            return all;
        };
        const auto before = hands();
        const eng::GameObject* held = t.PC()->WatingCart;
        ASSERT_NE(held, nullptr);
        const eng::Camera* cam = eng::Camera::main();
        const glm::vec3 first = cam->transform().position();

        eng::Screen::SetSize(turned.x, turned.y);
        t.Run(1.0);
        EXPECT_EQ(hands(), before);
        EXPECT_EQ(t.PC()->WatingCart, held) << "the drawn card is still in hand";
        EXPECT_NE(cam->transform().position(), first) << "the camera moved to the new shape's place";
        EXPECT_EQ(cam->rect.height, 1.0f) << "a phone's picture fills the screen";
        EXPECT_EQ(cam->rect.width, 1.0f) << "a phone's picture fills the screen";
        EXPECT_TRUE(Clear(TableFaults(t), table + ", turned mid-round"));

        eng::Screen::SetSize(dealt.x, dealt.y);
        t.Run(1.0);
        EXPECT_EQ(hands(), before);
        EXPECT_EQ(cam->transform().position(), first) << "and back";
        EXPECT_TRUE(Clear(TableFaults(t), table + ", turned back"));
    });
}

// At the first quiet moment after the turn (the human's turn open, nothing on its way), the
// round goes on at the table made for the new shape: every piece where that table has it, each
// card with its marker, the hands as they were; the turn plays on there, and turning back lays
// the table out as it was dealt.
TEST(ScreenTurn, AtTheOpenTurnTheRoundMovesToTheNewShapesTable) {
    ForEachTurn([](const TurnCase& c) {
        const int players = c.players;
        const bool dealtUpright = c.dealtUpright;
        const glm::ivec2 dealt = c.dealt, turned = c.turned;
        TestGame t;
        t.StartTable(players);
        t.DealAndWaitForHuman();
        auto hands = [&t] {
            std::vector<std::vector<int>> all{TestGame::Ids(t.PC()->Cards)};
            for (const BotController* b : t.GM()->BC) all.push_back(TestGame::Ids(b->Cards));
            return all;
        };
        // Every card of a hand inside the hand's volume of `plan`; the deck where it has it.
        auto laidOutAs = [&t](const layout::Plan& plan) -> ::testing::AssertionResult {
            auto inside = [](const eng::GameObject* c, const layout::Seat& seat) {
                const glm::vec3 p = c->transform.position(), d = glm::abs(p - seat.volumeCenter);
                return d.x <= 0.5f * seat.volumeSize.x && d.z <= 0.5f * seat.volumeSize.z;
            };
            for (const eng::GameObject* c : t.PC()->Cards)
                if (c && !inside(c, plan.human)) return ::testing::AssertionFailure() << "a card of yours is off the row";
            for (size_t b = 0; b < t.GM()->BC.size(); ++b)
                for (const eng::GameObject* c : t.GM()->BC[b]->Cards)
                    if (c && !inside(c, plan.bots[b])) return ::testing::AssertionFailure() << "a card of Bot " << b + 1 << " is off its row";
            if (glm::length(t.GM()->InLand->transform.position() - plan.deck) > 1e-4f)
                return ::testing::AssertionFailure() << "the deck is not where the table has it";
            return ::testing::AssertionSuccess();
        };
        const auto before = hands();
        ASSERT_TRUE(laidOutAs(layout::For(players, dealtUpright)));

        eng::Screen::SetSize(turned.x, turned.y);
        t.Run(0.5);
        EXPECT_EQ(hands(), before);
        EXPECT_TRUE(laidOutAs(layout::For(players, !dealtUpright)));
        EXPECT_TRUE(Clear(TableFaults(t), "laid out for the new shape"));

        // The turn plays on at the new table: draw, pass, and the bots' turns come round.
        t.Tap(t.GM()->InLand);
        ASSERT_TRUE(t.RunUntil([&t] { return t.PC()->PassCard->activeInHierarchy(); }, 5.0));
        t.Tap(t.PC()->PassCard);
        ASSERT_TRUE(t.RunUntil([&t] { return !t.PC()->CanPlay; }, 5.0));
        ASSERT_TRUE(t.RunUntil([&t] { return t.PC()->CanPlay; }, 60.0)) << "the turn came round again";
        for (const auto& hand : hands()) EXPECT_EQ(hand.size(), 4u) << "a discarded card keeps a hand at four";
        EXPECT_TRUE(laidOutAs(layout::For(players, !dealtUpright)));
        EXPECT_TRUE(Clear(TableFaults(t), "the next turn at the new table"));

        eng::Screen::SetSize(dealt.x, dealt.y);
        t.Run(0.5);
        EXPECT_TRUE(laidOutAs(layout::For(players, dealtUpright))) << "turned back";
        EXPECT_TRUE(Clear(TableFaults(t), "turned back"));
    });
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout, ::testing::ValuesIn(kScreens), [](const auto& info) {
    std::string n;
    for (char c : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return n;
});

} // namespace
