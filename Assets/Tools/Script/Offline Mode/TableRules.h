#pragma once
// The table's shared rules: card value, the deck draw, the discard onto the pile, the glide,
// highlights, sound slots and reading a tap. Every component of the table uses these, so
// each rule is written once.
#include <memory>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/scene/GameObject.h"

class GameMaster;

using SoundClip = std::shared_ptr<const eng::AudioClip>;

namespace table {

// The active object of this name that the scene data must hold; when there is none, null and
// one error line naming it (once a run).
eng::GameObject* FindNamed(const std::string& name);
// The table's controller, the GameMaster on the object named "_GM" (null if there is none).
GameMaster* FindGameMaster();

// Points a card counts at the end of a round: its ID, but 10 for 11, 12 and 13.
int CardValue(int id);

// What discarding a card of this ID lets its player do.
enum class Power {
    None,
    LookOwn,   // 7, 8: look at one of your own cards
    LookOther, // 9, 10: look at one card of another player
    Swap,      // 11: swap one of your cards with one of another player
    LookAll,   // 12: look at one card of every hand
    Throw,     // 13: throw one of your cards onto the pile
};
Power PowerOf(int id);
// The sign a card's face shows for its power ("" for none), and the legend of all signs, one
// line per power, for the rules.
const char* PowerSign(Power power);
const char* PowerLegend();
// Whether a rank reads as another one upside down (6 and 9): its face underlines it.
bool ReadsAsAnotherUpsideDown(int id);
// Whether a pile top of this ID may be picked up: the 11, 12 and 13 may not.
bool TakeableFromPile(int id);
// The ID on a card object's record (0 when the object is not a card).
int IdOf(const eng::GameObject* card);

// Draws a random template from the deck: a copy of it appears at the world origin with the
// template's rotation, and the template leaves the deck. The deck must not be empty.
eng::GameObject* DrawFromDeck(GameMaster& gm);

// Puts `card` on top of the pile: the old top (if any) goes under it, hidden. Returns whether
// there was an old top (the card then lands on another and its sound is played).
bool DiscardOntoPile(GameMaster& gm, eng::GameObject* card);

// One frame of a glide toward `target` at `speed` units per second, then the rotation is set
// to `euler`. Nothing moves (and the rotation is left alone) when the card is already there.
// Returns true when the card has arrived (tested after this frame's move).
bool Glide(eng::GameObject* card, const glm::vec3& target, const glm::vec3& euler, float speed);
// The same toward a marker object, taking its position and rotation.
bool GlideTo(eng::GameObject* card, const eng::GameObject* marker, float speed);
bool Arrived(const eng::GameObject* card, const glm::vec3& target);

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

// The first object the pointer ray hits when the pointer went down this frame, else null.
eng::GameObject* TappedObject();

// A player's name as its seat label (child 0) shows it, "Bot 2"; else its object's name.
std::string SeatName(const eng::GameObject* player);

// Index of `card` in `list`, or -1.
int IndexIn(const std::vector<eng::GameObject*>& list, const eng::GameObject* card);

} // namespace table
