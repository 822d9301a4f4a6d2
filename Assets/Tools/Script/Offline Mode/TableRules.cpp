#include "TableRules.h"

#include <algorithm>

#include "CardID.h"
#include "GameMaster.h"
#include "SceneNames.h"
#include "platform/animation/Animation.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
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

GameMaster* FindGameMaster() {
    eng::GameObject* o = FindNamed(names::object::kGameMaster);
    return o ? o->GetComponent<GameMaster>() : nullptr;
}

int CardValue(int id) { return id >= 11 && id <= 13 ? 10 : id; }

Power PowerOf(int id) {
    switch (id) {
    case 7:
    case 8: return Power::LookOwn;
    case 9:
    case 10: return Power::LookOther;
    case 11: return Power::Swap;
    case 12: return Power::LookAll;
    case 13: return Power::Throw;
    default: return Power::None;
    }
}

bool TakeableFromPile(int id) { return id < 11 || id > 13; }

const char* PowerSign(Power power) {
    switch (power) {
    case Power::LookOwn: return "\u25c9";   // a fisheye
    case Power::LookOther: return "\u25ce"; // a bullseye
    case Power::Swap: return "\u21c4";      // two arrows
    case Power::LookAll: return "\u2605";   // a star
    case Power::Throw: return "\u2715";     // a cross
    case Power::None: break;
    }
    return "";
}

const char* PowerLegend() {
    return "\u25c9  7, 8: look at one of your cards\n"
           "\u25ce  9, 10: look at one card of another player\n"
           "\u21c4  11: swap one of your cards with one of another player\n"
           "\u2605  12: look at one card of every hand\n"
           "\u2715  13: throw one of your cards onto the pile";
}

bool ReadsAsAnotherUpsideDown(int id) { return id == 6 || id == 9; }

int IdOf(const eng::GameObject* card) {
    const CardID* rec = card ? card->GetComponent<CardID>() : nullptr;
    return rec ? rec->ID : 0;
}

eng::GameObject* DrawFromDeck(GameMaster& gm) {
    const int i = eng::Random::Range(0, static_cast<int>(gm.Cards.size()));
    eng::GameObject* tpl = gm.Cards[static_cast<size_t>(i)];
    eng::GameObject* card = eng::Instantiate(tpl, glm::vec3(0.0f), tpl->transform.eulerAngles());
    gm.Cards.erase(gm.Cards.begin() + i);
    return card;
}

bool DiscardOntoPile(GameMaster& gm, eng::GameObject* card) {
    const bool hadTop = gm.LastCard != nullptr;
    if (hadTop) {
        gm.RemovedCard.push_back(gm.LastCard);
        gm.LastCard->SetActive(false);
    }
    gm.LastCard = card;
    return hadTop;
}

bool Arrived(const eng::GameObject* card, const glm::vec3& target) {
    return eng::SamePoint(card->transform.position(), target);
}

bool Glide(eng::GameObject* card, const glm::vec3& target, const glm::vec3& euler, float speed) {
    if (Arrived(card, target)) return true;
    card->transform.SetPosition(eng::MoveTowards(card->transform.position(), target, speed * eng::Time::deltaTime()));
    card->transform.SetEulerAngles(euler);
    return Arrived(card, target);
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
    if (source && slot < sounds.size()) source->PlayOneShot(sounds[slot]);
}

void PlayClip(eng::GameObject* object, const std::string& clip) {
    if (!object) return;
    auto* a = object->GetComponent<eng::Animation>();
    if (a && !a->Play(clip))
        eng::Log::ErrorOnce("clip " + clip, "No clip \"" + clip + "\" on \"" + object->name +
                                                "\": add it to the object's animation in the scene data, or fix the name.");
}

void PlayDefaultClip(eng::GameObject* object) {
    if (!object) return;
    if (auto* a = object->GetComponent<eng::Animation>()) a->Play();
}

eng::GameObject* TappedObject() {
    if (!eng::Input::GetMouseButtonDown(0)) return nullptr;
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return nullptr;
    eng::RaycastHit hit;
    if (!eng::Physics::Raycast(cam->ScreenPointToRay(eng::Input::mousePosition()), hit)) return nullptr;
    return hit.gameObject;
}

std::string SeatName(const eng::GameObject* player) {
    if (!player) return {};
    if (const eng::GameObject* seat = player->GetChild(0))
        if (const auto* label = seat->GetComponent<eng::TextMesh>(); label && !label->text.empty()) return label->text;
    return player->name;
}

int IndexIn(const std::vector<eng::GameObject*>& list, const eng::GameObject* card) {
    auto it = std::find(list.begin(), list.end(), card);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

} // namespace table
