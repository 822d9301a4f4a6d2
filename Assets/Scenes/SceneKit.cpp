// Building blocks for the scene data (SceneKit.h).
//
// Sections: sounds; clips; objects; interface.
#include "SceneKit.h"

#include <cmath>

#include "CardID.h"
#include "ResolutionManager.h"
#include "TableLayout.h"
#include "TablePlumbing.h"
#include "TableRules.h"
#include "DeckSetup.h"
#include "SceneNames.h"
#include "TableLooks.h"
#include "platform/scene/Camera.h"

namespace kit {

// ---- sounds -----------------------------------------------------------------------------
namespace {
constexpr int kRate = 44100;
constexpr float kPi = 3.14159265f;

// A small deterministic noise source, so the clips are the same on every machine.
float Noise(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
}

SoundClip Swish() {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = "Card Off Deck";
    const int n = kRate * 14 / 100;
    uint32_t st = 7;
    float lp = 0.0f;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / n;
        lp += (Noise(st) - lp) * (0.15f + 0.5f * t);
        float env = std::sin(kPi * t) * (1.0f - t);
        c->samples.push_back(lp * env * 1.6f);
    }
    return c;
}

SoundClip Thump() {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = "Card On Pile";
    const int n = kRate * 9 / 100;
    uint32_t st = 11;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float env = std::exp(-t * 45.0f);
        float tone = std::sin(2.0f * kPi * 170.0f * t) * 0.7f;
        float click = i < 120 ? Noise(st) * 0.6f : 0.0f;
        c->samples.push_back((tone + click) * env);
    }
    return c;
}

SoundClip Chime() {
    auto c = std::make_shared<eng::AudioClip>();
    c->name = "Round End";
    const float notes[3] = {523.25f, 659.25f, 783.99f};
    const int n = kRate * 9 / 10;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float v = 0.0f;
        for (int k = 0; k < 3; ++k) {
            float start = 0.12f * k;
            if (t < start) continue;
            float u = t - start;
            v += std::sin(2.0f * kPi * notes[k] * u) * std::exp(-u * 4.0f) * 0.3f;
        }
        c->samples.push_back(v);
    }
    return c;
}
} // namespace

const Sounds& GameSounds() {
    static const Sounds s{Swish(), Thump(), Chime()};
    return s;
}

// ---- clips ------------------------------------------------------------------------------

ClipPtr RelativeClip(const std::string& name, std::vector<eng::Keyframe> keys, int child) {
    auto c = std::make_shared<eng::AnimationClip>();
    c->name = name;
    c->child = child;
    c->length = keys.empty() ? 0.0f : keys.back().time;
    c->keys = std::move(keys);
    return c;
}

ClipPtr ToPoseClip(const std::string& name, float length, const glm::vec3& pos, const glm::vec3& euler,
                   std::vector<eng::Keyframe> keys) {
    auto c = std::make_shared<eng::AnimationClip>();
    c->name = name;
    c->length = length;
    c->keys = std::move(keys);
    c->endPose = eng::Pose{pos, euler, glm::vec3(1.0f)};
    return c;
}

namespace {
eng::Keyframe K(float t, glm::vec3 p = glm::vec3(0.0f), glm::vec3 e = glm::vec3(0.0f)) {
    eng::Keyframe k;
    k.time = t;
    k.position = p;
    k.euler = e;
    return k;
}
// A little hop on the way, for clips that lay a card down.
std::vector<eng::Keyframe> Arc(float length, float height) {
    return {K(0.0f), K(length * 0.5f, {0.0f, height, 0.0f}), K(length)};
}
// A look: up and face up, held, and back down. While up, the face lies as the human reads
// it, whichever seat the card lies at; the key's own angles say which way it turns over.
std::vector<eng::Keyframe> LookKeys(float lift, float shift) {
    eng::Keyframe up = K(0.25f, {0, lift, shift}, {0, 0, -180});
    up.worldEuler = glm::vec3(0.0f);
    eng::Keyframe held = up;
    held.time = 2.45f;
    return {K(0.0f), up, held, K(2.7f)};
}
// The reveal: a little smaller at the end, so that the faces of a row at the side, turned to
// the human, do not lie over each other.
ClipPtr RevealClip() {
    eng::Keyframe end = K(0.6f, {0, 0, 0}, {0, 0, -180});
    end.scale = glm::vec3(-0.22f, 0.0f, -0.22f);
    auto c = std::make_shared<eng::AnimationClip>(
        *RelativeClip(names::clip::kReveal, {K(0.0f), K(0.3f, {0, -0.35f, 0}, {0, 0, -90}), end}, 0));
    c->endWorldEuler = glm::vec3(0.0f);
    return c;
}
} // namespace

std::vector<ClipPtr> CardClips(const layout::Plan& t) {
    const glm::vec3 pileUp{0.0f, 0.0f, 0.0f};
    // The looks and the reveal only show a face: they turn the card's visual (child 0) and
    // leave the card itself in its slot, so the hand, the colliders and the places that a
    // swap stores never see a lifted card. A hand card lies face down (turned over about its
    // Z axis), so in its own frame "up from the table" is -Y.
    const int kBody = 0;
    const float up = -1.0f;
    std::vector<ClipPtr> clips = {
        // A look: the card lifts, shows its face, and lies down again as it was. The face
        // stays up long enough to read: at the deal, for most of the wait before the turn.
        // It moves a little toward the middle of the table (local -Z at every seat), off the
        // row, so that the lifted card covers no neighbour, and its face turns to the human
        // (a bot's 6 reads as a 6 from every seat).
        RelativeClip(names::clip::kLook, LookKeys(up * t.kLookLift, -t.kLookShift), kBody),
        // The reveal: every hand card turns face up and stays so, its face turned to the
        // human whichever seat it lies at.
        RevealClip(),
        // The human's drawn card rises beside the pile, face up and turned to the human.
        ToPoseClip(names::clip::kShowDrawn, 0.35f, t.drawnPose, t.drawnEuler),
        // The picked pile top lifts toward the human.
        ToPoseClip(names::clip::kPickUp, 0.3f, t.pickedPose, t.pickedEuler),
        // The card in play is laid on the pile, face up.
        ToPoseClip(names::clip::kPutDown, 0.4f, t.pile, pileUp, Arc(0.4f, 0.25f)),
        // A bot looks at a card: it tips up toward the bot and settles back.
        RelativeClip(names::clip::kBotLook,
                     {K(0.0f), K(0.3f, {0, up * 0.35f, 0}, {25, 0, 0}), K(1.0f, {0, up * 0.35f, 0}, {25, 0, 0}),
                      K(1.3f)},
                     kBody),
    };
    for (size_t i = 0; i < t.bots.size(); ++i) {
        const layout::Seat& b = t.bots[i];
        const std::string n = std::to_string(i + 1);
        clips.push_back(ToPoseClip("Bot Draw " + n, 0.5f, b.hold, b.FaceDown()));
        clips.push_back(ToPoseClip("Bot Discard " + n, 0.5f, t.pile, pileUp, Arc(0.5f, 0.4f)));
    }
    return clips;
}

// ---- objects ----------------------------------------------------------------------------

eng::GameObject* Make(eng::Scene& s, const std::string& name, const glm::vec3& pos, const glm::vec3& euler,
                      eng::GameObject* parent) {
    eng::GameObject* o = s.CreateObject(name, parent);
    o->transform.localPosition = pos;
    o->transform.localEulerAngles = euler;
    return o;
}

eng::BoxCollider* AddBox(eng::GameObject* o, const glm::vec3& size, bool trigger, const glm::vec3& center) {
    auto* b = o->AddComponent<eng::BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    b->center = center;
    return b;
}

eng::MeshRenderer* AddMesh(eng::GameObject* o, const glm::vec3& size, const eng::Color& color) {
    auto* m = o->AddComponent<eng::MeshRenderer>();
    m->size = size;
    m->color = color;
    m->top.color = color;
    m->bottom.color = color;
    return m;
}

eng::TextMesh* AddText(eng::GameObject* o, const std::string& text, float size, const eng::Color& color) {
    auto* t = o->AddComponent<eng::TextMesh>();
    t->text = text;
    t->characterSize = size;
    t->color = color;
    return t;
}

// The value's colour, in four steps from cool to warm, so that a glance tells a low card from
// a high one: blue (1-3), bluish green (4-6), orange (7-9), vermilion (10). The four are the
// Okabe-Ito colours picked to stay apart for red-green and blue-yellow colour blindness, and
// they also step in lightness.
eng::Color ValueBand(int value) {
    if (value <= 3) return {0.0f, 0.45f, 0.70f, 1.0f};
    if (value <= 6) return {0.0f, 0.62f, 0.45f, 1.0f};
    if (value <= 9) return {0.90f, 0.62f, 0.0f, 1.0f};
    return {0.84f, 0.37f, 0.0f, 1.0f};
}

void PrintFace(eng::MeshRenderer& mesh, int id) {
    if (id == 0) { // a card whose value the player was never shown: a blank face
        mesh.top.band = mesh.top.color;
        mesh.top.text.clear();
        mesh.top.sign = table::PowerSign(table::Power::None);
        mesh.top.underline = false;
        return;
    }
    mesh.top.band = ValueBand(table::CardValue(id));
    mesh.top.text = std::to_string(id);
    mesh.top.sign = table::PowerSign(table::PowerOf(id));
    mesh.top.underline = table::ReadsAsAnotherUpsideDown(id);
    // The cards that may not be taken back from the pile are printed red.
    mesh.top.textColor = !table::TakeableFromPile(id) ? eng::Color{0.65f, 0.1f, 0.12f, 1.0f} : eng::Color{0.1f, 0.1f, 0.15f, 1.0f};
}

void SetCardValue(eng::GameObject* card, int id) {
    if (!card) return;
    if (auto* rec = card->GetComponent<CardID>()) rec->ID = id;
    if (eng::GameObject* body = card->GetChild(0))
        if (auto* mesh = body->GetComponent<eng::MeshRenderer>()) PrintFace(*mesh, id);
}

namespace {
eng::GameObject* MakeCardTemplate(eng::Scene& s, int id, const std::vector<ClipPtr>& clips, float index) {
    eng::GameObject* card = s.CreateTemplate("Card " + std::to_string(id));
    card->tag = names::tag::kCard;
    card->transform.localEulerAngles = {0.0f, 0.0f, 180.0f};
    AddBox(card, {layout::kCardWidth, 0.04f, layout::kCardDepth})->fingerTarget = true;
    card->AddComponent<CardID>()->ID = id;
    auto* anim = card->AddComponent<eng::Animation>();
    for (auto& c : clips) anim->AddClip(c);
    anim->defaultClip.clear();

    eng::GameObject* body = s.CreateObject("Body", card); // child 0: the card itself
    auto* mesh = AddMesh(body, {layout::kCardWidth, layout::kCardThickness, layout::kCardDepth},
                         {0.93f, 0.92f, 0.88f, 1.0f});
    mesh->top.color = {0.98f, 0.97f, 0.93f, 1.0f};
    mesh->top.paper = true;
    PrintFace(*mesh, id);
    mesh->top.index = index;
    mesh->bottom.color = kBackColor;
    mesh->bottom.pattern = true;
    mesh->bottom.mark = kBackMark;

    card->AddComponent<CardFlight>()->Body = mesh;

    eng::GameObject* glow = s.CreateObject("Highlight", card); // child 1: the highlight
    auto* sprite = glow->AddComponent<eng::SpriteRenderer>();
    sprite->size = {layout::kCardWidth + 0.14f, layout::kCardDepth + 0.14f};
    sprite->color = eng::Colors::white;
    return card;
}
} // namespace

std::vector<eng::GameObject*> MakeDeck(eng::Scene& s, const layout::Plan& table) {
    const auto clips = CardClips(table);
    std::vector<int> ids = DeckSetup::Deck().empty() ? DeckSetup::StandardDeck() : DeckSetup::Deck();
    std::vector<eng::GameObject*> deck;
    for (int id : ids) deck.push_back(MakeCardTemplate(s, id, clips, layout::CardIndexOnScreen(table)));
    return deck;
}

// ---- interface --------------------------------------------------------------------------

eng::Panel* AddPanel(eng::Scene& s, const std::string& name, eng::CanvasRect r, eng::GameObject* parent) {
    auto* p = s.CreateObject(name, parent)->AddComponent<eng::Panel>();
    p->rect = r;
    return p;
}

eng::Label* AddLabel(eng::Scene& s, const std::string& name, eng::CanvasRect r, const std::string& text,
                     float fontSize, eng::GameObject* parent) {
    auto* l = s.CreateObject(name, parent)->AddComponent<eng::Label>();
    l->rect = r;
    l->text = text;
    l->fontSize = fontSize;
    return l;
}

eng::Button* AddButton(eng::Scene& s, const std::string& name, eng::CanvasRect r, const std::string& label,
                       std::function<void()> onClick, eng::GameObject* parent) {
    auto* b = s.CreateObject(name, parent)->AddComponent<eng::Button>();
    b->rect = r;
    b->label = label;
    b->onClick = std::move(onClick);
    return b;
}

eng::GameObject* AddCamera(eng::Scene& s, const glm::vec3& pos, const glm::vec3& euler, float fov) {
    ScreenShapeCamera::View landscape;
    landscape.position = pos;
    landscape.euler = euler;
    landscape.fieldOfView = fov;
    landscape.fitWhole = true;
    ScreenShapeCamera::View portrait = landscape;
    portrait.targetAspectRatio = kPortraitRatio;
    return AddCamera(s, landscape, portrait);
}

eng::GameObject* AddCamera(eng::Scene& s, const ScreenShapeCamera::View& landscape, const ScreenShapeCamera::View& portrait) {
    eng::GameObject* cam = Make(s, "Main Camera", landscape.position, landscape.euler);
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>()->fieldOfView = landscape.fieldOfView;
    // Before the fitting, so it fits with the settings of the screen's shape.
    auto* shape = cam->AddComponent<ScreenShapeCamera>();
    shape->landscape = landscape;
    shape->portrait = portrait;
    cam->AddComponent<ResolutionManager>();
    return cam;
}

} // namespace kit
