#pragma once
// What every component of the table does the same way, with no rule in it: finding the
// scene's named objects, reading a tap, gliding a card, lighting its highlight, playing a
// clip or a sound slot. (The rules themselves are in TableRules.h.)
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"

using SoundClip = std::shared_ptr<const eng::AudioClip>;

namespace table {

// The active object of this name that the scene data must hold; when there is none, null and
// one error line naming it (once a run).
eng::GameObject* FindNamed(const std::string& name);

// One frame of a glide toward `target` at `speed` units per second, then the rotation is set
// to `euler`. Nothing moves (and the rotation is left alone) when the card is already there.
// Returns true when the card has arrived (tested after this frame's move).
bool Glide(eng::GameObject* card, const glm::vec3& target, const glm::vec3& euler, float speed);
// The same toward a marker object, taking its position and rotation.
bool GlideTo(eng::GameObject* card, const eng::GameObject* marker, float speed);
bool Arrived(const eng::GameObject* card, const glm::vec3& target);
// The swap's exchange: one frame of both cards gliding, each to the place (and rotation) the
// other had when they were chosen. True when both have arrived.
bool Exchange(eng::GameObject* first, const glm::vec3& firstTo, const glm::vec3& firstEuler, eng::GameObject* second,
              const glm::vec3& secondTo, const glm::vec3& secondEuler, float speed);

// The highlight child (child 1) of a card.
eng::GameObject* HighlightOf(const eng::GameObject* card);
void SetHighlight(const eng::GameObject* card, bool on);
void SetHighlights(const std::vector<eng::GameObject*>& cards, bool on);
void SetHighlightColor(const eng::GameObject* card, const glm::vec4& color);

// Plays element `slot` of a component's sound array once through its audio source.
void PlaySound(const eng::AudioSource* source, const std::vector<SoundClip>& sounds, size_t slot);

// Plays a named clip on an object's animation (nothing if it has none). A clip the animation
// does not have is reported once a run on the error log.
void PlayClip(eng::GameObject* object, const std::string& clip);
void PlayDefaultClip(eng::GameObject* object);

// What a tap at a window point picks on the table: the first object the ray hits; on a
// touch screen a card's tap area is at least a finger's size (a tap near a small card, on
// the felt, picks it).
bool PickAt(const glm::vec2& screenPoint, eng::RaycastHit& hit);
// What the pointer picks (PickAt) when it went down this frame, else null.
eng::GameObject* TappedObject();
// A seat played from afar (an online table whose server played the player's turn): while
// on, the pointer's taps are not the table's, and TappedObject gives `object` in the next
// frame only (null: no tap).
void TapFromAfar(bool on, eng::GameObject* object = nullptr);

// Index of `card` in `list`, or -1.
int IndexIn(const std::vector<eng::GameObject*>& list, const eng::GameObject* card);

} // namespace table
