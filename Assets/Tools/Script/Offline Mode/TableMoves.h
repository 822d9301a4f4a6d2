#pragma once
// Every move at the table, carried out once for every seat. The human's taps (PlayerControl)
// and a bot's decisions (BotController) choose a move; the functions here carry it out: its
// clip, its sound, its journal entry and the cards' bookkeeping. A move that takes time has a
// step for each of its moments (the choice, a frame of its glide, the landing), called by the
// component when that moment comes, so each seat keeps its own pace.
//
// Whoever drives a seat (the human's handlers, a bot's timed sequences, a remote player) needs
// only a `Mover` for the seat and the move.
//
// The pile's top and the hands' lists are written here and nowhere else: the deck and pile
// section writes the pile, the hand section the hands (the hand volume, CartTrigger, goes
// through it too).
//
// Sections:
//   the seat          Mover, MoveStyle
//   the deck and pile DrawFromDeck, DiscardOntoPile, PileTopKept, LiftPileTop
//   the hand          DealtIn/DealtOut, EntryFilled/EntryEmptied, TakeOut, AddToHand
//   the moves         draw, take the pile, keep, discard, look, swap, throw, basra, scrow call
#include <string>
#include <vector>

#include "TableJournal.h"
#include "TablePlumbing.h"
#include "platform/audio/Audio.h"
#include "platform/scene/GameObject.h"

class GameMaster;

namespace table {

// ---- the seat -----------------------------------------------------------------------------

// How a seat shows its moves: the clips its cards play and the speed of its glides.
struct MoveStyle {
    std::string drawn;     // on a card just drawn
    std::string laid;      // on a card laid on the pile from the hold
    std::string look;      // on a card looked at
    std::string lifted;    // on the pile top taken ("" for none: then it is taken quietly)
    float keepSpeed = 7.0f;
    float swapSpeed = 7.0f;
    float throwSpeed = 7.0f;
    float penaltySpeed = 7.0f;
};
// The human's: the table's own clips, its swap, throw and penalty glides at speed 10.
MoveStyle HumanStyle();
// A bot's: its two clips for a drawn and a discarded card, every glide at speed 7.
MoveStyle BotStyle(const std::vector<std::string>& botAnimation);

// One player at the table, as a move needs it.
struct Mover {
    GameMaster* gm = nullptr;
    eng::GameObject* self = nullptr;                // the player's own object
    std::vector<eng::GameObject*>* cards = nullptr; // the hand, parallel to `slots`
    std::vector<eng::GameObject*>* slots = nullptr;
    const eng::AudioSource* sound = nullptr;
    const std::vector<SoundClip>* sounds = nullptr; // 0: draw, 1: pile / exchange
    eng::GameObject* pile = nullptr;                // the seat's pile marker
    const MoveStyle* style = nullptr;

    void Announce(Move move, const eng::GameObject* card = nullptr, const eng::GameObject* other = nullptr,
                  bool fromPile = false) const;
    void PlaySound(size_t slot) const;
};

// ---- the deck and the pile ----------------------------------------------------------------

// Draws a random template from the deck: a copy of it appears at the world origin with the
// template's rotation, and the template leaves the deck. The deck must not be empty.
eng::GameObject* DrawFromDeck(GameMaster& gm);
// Puts `card` on top of the pile: the old top (if any) goes under it, hidden. Returns whether
// there was an old top (the card then lands on another and its sound is played).
bool DiscardOntoPile(GameMaster& gm, eng::GameObject* card);
// The top was kept in a hand and the card it replaced takes its place: nothing goes under.
void PileTopKept(GameMaster& gm, eng::GameObject* replaced);
// The top leaves the pile (a wrong basra's penalty): the card under it, if any, is the top
// again; a pile of one card is left empty. Returns the card that left.
eng::GameObject* LiftPileTop(GameMaster& gm);

// ---- the hand -----------------------------------------------------------------------------

// While the deal runs a hand grows and shrinks at its end as cards land and leave.
void DealtIn(std::vector<eng::GameObject*>& hand, eng::GameObject* card);
void DealtOut(std::vector<eng::GameObject*>& hand, const eng::GameObject* card);
// In play a card takes the first empty entry (none when the hand is full) and a leaving card
// empties its entry in place, so entry i keeps matching slot marker i.
void EntryFilled(std::vector<eng::GameObject*>& hand, eng::GameObject* card);
void EntryEmptied(std::vector<eng::GameObject*>& hand, const eng::GameObject* card);
// The card of entry `slot` leaves the hand with its marker (a throw, a right basra).
eng::GameObject* TakeOut(const Mover& m, int slot);
// A penalty card joins the hand at its end.
void AddToHand(const Mover& m, eng::GameObject* card);

// ---- the moves ----------------------------------------------------------------------------

// Draw: a card off the deck, with the draw sound and the seat's clip. Returns it.
eng::GameObject* Draw(const Mover& m);
// Take the pile: the top is lifted to keep (with the seat's clip and sound, if it has one).
eng::GameObject* TakePile(const Mover& m);
// The human's cancel of a pile pick: the lifted top lies down again.
void PutBack(const Mover& m, eng::GameObject* card);

// Keep: `held` will take entry `slot`; returns the card it replaces.
eng::GameObject* ChooseKeep(const Mover& m, eng::GameObject* held, int slot, bool fromPile);
// One frame of the keep's two glides: the held card to its slot, the replaced to the pile.
// True when both have landed.
bool GlideKeep(const Mover& m, eng::GameObject* held, eng::GameObject* replaced, int slot);
// Both have landed: the replaced card is the new pile top (after a pile pick the old top is
// the card kept, so nothing goes under).
void LandKeep(const Mover& m, eng::GameObject* replaced, bool fromPile);

// How a card laid on the pile sounds: once (a plain discard, thrown down), twice (the human's
// pass), only when it lands on another card (a power's card), or not at all (a bot's 11,
// laid down quietly while it chooses).
enum class PileSound { Always, Twice, OnAnotherCard, Silent };
// Discard: the held card goes on the pile with the seat's clip.
void Discard(const Mover& m, eng::GameObject* held, PileSound sound);
// A card's power starts (after its discard) and ends.
void StartPower(const Mover& m, const eng::GameObject* card);
void EndPower(const Mover& m, const eng::GameObject*& card); // nothing if none is in use

// Look: the card turns up for the mover alone.
void Look(const Mover& m, eng::GameObject* card);

// Swap: `given` (the mover's) and `taken` (another's) are chosen.
void ChooseSwap(const Mover& m, const eng::GameObject* given, const eng::GameObject* taken);
// One frame of the exchange: each card glides to where the other lay when they were chosen.
bool GlideSwap(const Mover& m, eng::GameObject* given, const glm::vec3& givenTo, const glm::vec3& givenEuler,
               eng::GameObject* taken, const glm::vec3& takenTo, const glm::vec3& takenEuler);
void LandSwap(const Mover& m);

// Throw: `card` is thrown onto the pile. The human picks it and it leaves the hand at once
// (ChooseThrow); a bot sets it aside when it decides (TakeOut) and throws it later (Throw).
eng::GameObject* ChooseThrow(const Mover& m, int slot);
void Throw(const Mover& m, const eng::GameObject* card);
// One frame of a thrown card's glide to the pile (a right basra's card goes the same way);
// true when it has landed. Then it is the pile top, with its sound if it lands on another.
bool GlideThrow(const Mover& m, eng::GameObject* card);
void LandThrow(const Mover& m, eng::GameObject* card);

// Basra: `own` (entry `slot`) matches the pile top and is thrown (GlideThrow carries it on).
void RightBasra(const Mover& m, eng::GameObject* own, int slot);
// `own` does not match: it turns up, and the pile top leaves the pile as the penalty. Returns
// the penalty card.
eng::GameObject* WrongBasra(const Mover& m, eng::GameObject* own);
// One frame of the penalty's glide to marker `slot`; true when it has landed (it then joins the
// hand: AddToHand).
bool GlidePenalty(const Mover& m, eng::GameObject* penalty, int slot);

// The scrow call: the mover's scrow sign shows.
void CallScrow(const Mover& m);

} // namespace table
