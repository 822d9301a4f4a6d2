/*
 * Carries out the small mechanics of the table: moving cards frame by frame, switching highlights,
 * playing clips and sounds, and turning a tap into an object. A glide call makes one frame's step
 * and reports arrival, so a caller repeats it each frame until it returns true; GlideTo and
 * Exchange both rest on Glide. A tap normally goes from the pointer through PickAt to the object
 * hit. While TapFromAfar is on, its file-wide state replaces that path and the pointer is not
 * read.
 */
#include "TablePlumbing.h"

#include <algorithm>

#include "SceneNames.h"
#include "platform/animation/Animation.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/VectorMath.h"
#include "platform/time/Time.h"
#include "platform/ui/UI.h"

namespace table {

eng::GameObject* FindNamed(const std::string& name) {
    eng::GameObject* o = eng::GameObject::Find(name);
    if (!o)
        eng::Log::ErrorOnce("object " + name, "No object named \"" + name +
                                                  "\" in the scene: add it to the scene data, or fix the name.");
    return o;
}

bool Arrived(const eng::GameObject* card, const glm::vec3& target) {
    return eng::SamePoint(card->transform.position(), target);
}

bool Glide(eng::GameObject* card, const glm::vec3& target, const glm::vec3& euler, float speed) {
    // Only the position decides arrival: a card already at the target with another rotation keeps
    // that rotation.
    if (Arrived(card, target)) return true;
    // The step is scaled by the frame's time, so the pace does not depend on the frame rate: at
    // speed 7 a frame of 0.02 s moves the card by 0.14 units.
    card->transform.SetPosition(eng::MoveTowards(card->transform.position(), target, speed * eng::Time::deltaTime()));
    card->transform.SetEulerAngles(euler);
    return Arrived(card, target);
}

bool Exchange(eng::GameObject* first, const glm::vec3& firstTo, const glm::vec3& firstEuler, eng::GameObject* second,
              const glm::vec3& secondTo, const glm::vec3& secondEuler, float speed) {
    // Both calls are made before the results are joined, so the two cards move in the same frame.
    const bool firstThere = Glide(first, firstTo, firstEuler, speed);
    const bool secondThere = Glide(second, secondTo, secondEuler, speed);
    return firstThere && secondThere;
}

bool GlideTo(eng::GameObject* card, const eng::GameObject* marker, float speed) {
    return Glide(card, marker->transform.position(), marker->transform.eulerAngles(), speed);
}

eng::GameObject* HighlightOf(const eng::GameObject* card) { return card ? card->GetChild(1) : nullptr; }

void SetHighlight(const eng::GameObject* card, bool on) {
    if (eng::GameObject* h = HighlightOf(card)) h->SetActive(on);
}

void SetHighlights(const std::vector<eng::GameObject*>& cards, bool on) {
    for (auto* c : cards) SetHighlight(c, on);
}

void SetHighlightColor(const eng::GameObject* card, const glm::vec4& color) {
    if (eng::GameObject* h = HighlightOf(card))
        if (auto* s = h->GetComponent<eng::SpriteRenderer>()) s->color = color;
}

void PlaySound(const eng::AudioSource* source, const std::vector<SoundClip>& sounds, size_t slot) {
    // A null source or a slot beyond the array is passed over in silence.
    if (source && slot < sounds.size()) source->PlayOneShot(sounds[slot]);
}

void PlayClip(eng::GameObject* object, const std::string& clip) {
    if (!object) return;
    auto* a = object->GetComponent<eng::Animation>();
    // An object without an animation is skipped quietly; only a clip its animation refuses is
    // logged.
    if (a && !a->Play(clip))
        eng::Log::ErrorOnce("clip " + clip, "No clip \"" + clip + "\" on \"" + object->name +
                                                "\": add it to the object's animation in the scene data, or fix the name.");
}

void PlayDefaultClip(eng::GameObject* object) {
    if (!object) return;
    if (auto* a = object->GetComponent<eng::Animation>()) a->Play();
}

bool PickAt(const glm::vec2& screenPoint, eng::RaycastHit& hit) {
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return false;
    // The headless tools and tests tap exact points; a person's finger needs room.
    const float finger = eng::Application::touchControls() ? eng::Canvas::kFingerCss * eng::Screen::pixelRatio() : 0.0f;
    return eng::Physics::Pick(*cam, screenPoint, finger, hit);
}

namespace {
bool afar = false;
eng::GameObject* afarTap = nullptr;
int64_t afarFrame = -1;
} // namespace

void TapFromAfar(bool on, eng::GameObject* object) {
    afar = on;
    afarTap = on ? object : nullptr;
    // Set in frame 100, the tap is given in frame 101 to every call of TappedObject, and from 102
    // on the answer is null until the next TapFromAfar.
    afarFrame = eng::Time::frameCount() + 1;
}

eng::GameObject* TappedObject() {
    if (afar) return eng::Time::frameCount() == afarFrame ? afarTap : nullptr;
    if (!eng::Input::GetMouseButtonDown(0)) return nullptr;
    eng::RaycastHit hit;
    if (!PickAt(eng::Input::mousePosition(), hit)) return nullptr;
    return hit.gameObject;
}

// Gives the first match; a null `card` finds the first empty entry of a hand.
int IndexIn(const std::vector<eng::GameObject*>& list, const eng::GameObject* card) {
    auto it = std::find(list.begin(), list.end(), card);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

} // namespace table
