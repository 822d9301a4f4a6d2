// The carry-out of every move (see TableMoves.h).
//
// Sections: the seat; the deck and the pile; the hand; the moves.
#include "TableMoves.h"

#include <algorithm>

#include "CardID.h"
#include "GameMaster.h"
#include "SceneNames.h"
#include "TableRules.h"
#include "platform/random/Random.h"

namespace table {

// ---- the seat -----------------------------------------------------------------------------

MoveStyle HumanStyle() {
    MoveStyle s;
    s.drawn = names::clip::kShowDrawn;
    s.laid = names::clip::kPutDown;
    s.look = names::clip::kLook;
    s.lifted = names::clip::kPickUp;
    s.keepSpeed = 7.0f;
    s.swapSpeed = 10.0f;
    s.throwSpeed = 10.0f;
    s.penaltySpeed = 10.0f;
    return s;
}

MoveStyle BotStyle(const std::vector<std::string>& botAnimation) {
    MoveStyle s;
    // A list shorter than two leaves the clip name empty instead of reading past the end. `lifted`
    // is not set here, so a bot takes the pile top without clip or sound (see TakePile), and the
    // speeds keep the defaults of MoveStyle.
    s.drawn = botAnimation.size() > 0 ? botAnimation[0] : std::string();
    s.laid = botAnimation.size() > 1 ? botAnimation[1] : std::string();
    s.look = names::clip::kBotLook;
    return s;
}

void Mover::Announce(Move move, const eng::GameObject* card, const eng::GameObject* other, bool fromPile) const {
    gm->Announce(self, move, card, other, fromPile);
}

void Mover::PlaySound(size_t slot) const {
    // The `table::` is needed: inside Mover the member of the same name hides the free function.
    if (sounds) table::PlaySound(sound, *sounds, slot);
}

// ---- the deck and the pile ----------------------------------------------------------------

eng::GameObject* DrawFromDeck(GameMaster& gm) {
    const int i = eng::Random::Range(0, static_cast<int>(gm.Cards.size()));
    eng::GameObject* tpl = gm.Cards[static_cast<size_t>(i)];
    eng::GameObject* card = eng::Instantiate(tpl, glm::vec3(0.0f), tpl->transform.eulerAngles());
    // Only the pointer leaves the deck, so each entry can be drawn once. The copy is in no hand
    // and not on the pile yet; the caller has to place it.
    gm.Cards.erase(gm.Cards.begin() + i);
    return card;
}

// With A on top of [X], discarding B hides A, makes the list under the pile [X, A] and B the top,
// and returns true. On an empty pile the card just becomes the top and the result is false.
bool DiscardOntoPile(GameMaster& gm, eng::GameObject* card) {
    const bool hadTop = gm.LastCard != nullptr;
    if (hadTop) {
        gm.RemovedCard.push_back(gm.LastCard);
        gm.LastCard->SetActive(false);
    }
    gm.LastCard = card;
    return hadTop;
}

// The old top now lies in a hand. Going through DiscardOntoPile instead would hide that card and
// list it under the pile as well.
void PileTopKept(GameMaster& gm, eng::GameObject* replaced) { gm.LastCard = replaced; }

eng::GameObject* LiftPileTop(GameMaster& gm) {
    eng::GameObject* top = gm.LastCard;
    // The last entry is the card covered most recently, so this undoes one DiscardOntoPile: with B
    // on [X, A], A is shown and becomes the top, [X] remains and B is returned. On an empty pile
    // the result is null.
    if (!gm.RemovedCard.empty()) {
        eng::GameObject* under = gm.RemovedCard.back();
        under->SetActive(true);
        gm.LastCard = under;
        gm.RemovedCard.pop_back();
    } else {
        gm.LastCard = nullptr; // the pile had only its top: it is empty now
    }
    return top;
}

// ---- the hand -----------------------------------------------------------------------------

void DealtIn(std::vector<eng::GameObject*>& hand, eng::GameObject* card) { hand.push_back(card); }

void DealtOut(std::vector<eng::GameObject*>& hand, const eng::GameObject* card) {
    if (auto it = std::find(hand.begin(), hand.end(), card); it != hand.end()) hand.erase(it);
}

void EntryFilled(std::vector<eng::GameObject*>& hand, eng::GameObject* card) {
    for (auto& entry : hand)
        if (!entry) {
            // Stops at the first empty entry, or the same card would fill every gap. With no gap
            // the hand is left as it was.
            entry = card;
            return;
        }
}

void EntryEmptied(std::vector<eng::GameObject*>& hand, const eng::GameObject* card) {
    for (auto& entry : hand)
        if (entry && entry == card) {
            entry = nullptr;
            return;
        }
}

// Erases the same index from both lists, so the later cards and markers move down together: taking
// slot 1 of 4 makes old entry 2 the new entry 1 in each. Slot numbers kept from before the call
// are therefore stale. `slot` must be a valid index.
eng::GameObject* TakeOut(const Mover& m, int slot) {
    eng::GameObject* card = (*m.cards)[static_cast<size_t>(slot)];
    m.cards->erase(m.cards->begin() + slot);
    m.slots->erase(m.slots->begin() + slot);
    return card;
}

// Only the card list grows; no marker is added with it.
void AddToHand(const Mover& m, eng::GameObject* card) { m.cards->push_back(card); }

// ---- the moves ----------------------------------------------------------------------------

eng::GameObject* Draw(const Mover& m) {
    m.PlaySound(0);
    eng::GameObject* card = DrawFromDeck(*m.gm);
    PlayClip(card, m.style->drawn);
    m.Announce(Move::Draw, card);
    return card;
}

// The top stays in `LastCard` while it is held. That is why PutBack has no pile to restore and why
// LandKeep must know that the card came from the pile.
eng::GameObject* TakePile(const Mover& m) {
    eng::GameObject* top = m.gm->LastCard;
    if (!m.style->lifted.empty()) {
        PlayClip(top, m.style->lifted);
        m.PlaySound(1);
    }
    m.Announce(Move::TakePile, top);
    return top;
}

void PutBack(const Mover& m, eng::GameObject* card) {
    m.Announce(Move::PutBack, card);
    PlayClip(card, m.style->laid);
}

eng::GameObject* ChooseKeep(const Mover& m, eng::GameObject* held, int slot, bool fromPile) {
    // Reads the entry without changing it; none of the three keep steps writes the hand's list.
    eng::GameObject* replaced = (*m.cards)[static_cast<size_t>(slot)];
    m.Announce(Move::Keep, held, replaced, fromPile);
    return replaced;
}

bool GlideKeep(const Mover& m, eng::GameObject* held, eng::GameObject* replaced, int slot) {
    // Both glides run before the results are combined. Joined directly with `&&`, the replaced
    // card would wait until the held one had landed.
    const bool inSlot = GlideTo(held, (*m.slots)[static_cast<size_t>(slot)], m.style->keepSpeed);
    const bool onPile = GlideTo(replaced, m.pile, m.style->keepSpeed);
    return inSlot && onPile;
}

void LandKeep(const Mover& m, eng::GameObject* replaced, bool fromPile) {
    if (!fromPile) {
        if (DiscardOntoPile(*m.gm, replaced)) m.PlaySound(1);
        return;
    }
    // After a pile pick `LastCard` is still the card just kept, so this test has to come before
    // PileTopKept overwrites it.
    if (m.gm->LastCard) m.PlaySound(1);
    PileTopKept(*m.gm, replaced);
}

// The journal entry is made while the old top is still in place. The OnAnotherCard sound has to
// wait for the result of DiscardOntoPile, the one step that tells whether a card lay there. Silent
// matches none of the tests, so it gets the clip alone.
void Discard(const Mover& m, eng::GameObject* held, PileSound sound) {
    if (sound == PileSound::Twice) {
        m.PlaySound(1);
        m.PlaySound(1);
    }
    m.Announce(Move::Discard, held);
    if (sound == PileSound::Always) m.PlaySound(1);
    PlayClip(held, m.style->laid);
    const bool onAnother = DiscardOntoPile(*m.gm, held);
    if (sound == PileSound::OnAnotherCard && onAnother) m.PlaySound(1);
}

void StartPower(const Mover& m, const eng::GameObject* card) { m.Announce(Move::PowerStarted, card); }

void EndPower(const Mover& m, const eng::GameObject*& card) {
    if (!card) return;
    m.Announce(Move::PowerEnded, card);
    // `card` is the caller's own pointer, passed by reference. Clearing it makes a second call
    // return early, so one power is not announced as ended twice.
    card = nullptr;
}

void Look(const Mover& m, eng::GameObject* card) {
    m.Announce(Move::Look, card);
    PlayClip(card, m.style->look);
}

void ChooseSwap(const Mover& m, const eng::GameObject* given, const eng::GameObject* taken) {
    m.Announce(Move::Swap, given, taken);
}

bool GlideSwap(const Mover& m, eng::GameObject* given, const glm::vec3& givenTo, const glm::vec3& givenEuler,
               eng::GameObject* taken, const glm::vec3& takenTo, const glm::vec3& takenEuler) {
    return Exchange(given, givenTo, givenEuler, taken, takenTo, takenEuler, m.style->swapSpeed);
}

// Plays the sound and nothing else: the hands' entries are not exchanged by the swap steps here.
void LandSwap(const Mover& m) { m.PlaySound(1); }

eng::GameObject* ChooseThrow(const Mover& m, int slot) {
    // Announced first, while the card is still in the hand; TakeOut then shifts the later entries.
    Throw(m, (*m.cards)[static_cast<size_t>(slot)]);
    return TakeOut(m, slot);
}

void Throw(const Mover& m, const eng::GameObject* card) { m.Announce(Move::Throw, card); }

bool GlideThrow(const Mover& m, eng::GameObject* card) { return GlideTo(card, m.pile, m.style->throwSpeed); }

void LandThrow(const Mover& m, eng::GameObject* card) {
    if (DiscardOntoPile(*m.gm, card)) m.PlaySound(1);
}

// The entry is announced against the pile top before the hand changes. From here the caller's
// `own` is what leads to the card, until LandThrow makes it the pile top.
void RightBasra(const Mover& m, eng::GameObject* own, int slot) {
    m.Announce(Move::BasraRight, own, m.gm->LastCard);
    TakeOut(m, slot);
}

eng::GameObject* WrongBasra(const Mover& m, eng::GameObject* own) {
    // Must come before LiftPileTop, which changes `LastCard`: the journal has to name the top that
    // `own` failed to match. `own` stays in its hand entry.
    m.Announce(Move::BasraWrong, own, m.gm->LastCard);
    eng::GameObject* penalty = LiftPileTop(*m.gm);
    PlayClip(own, m.style->look);
    return penalty;
}

bool GlidePenalty(const Mover& m, eng::GameObject* penalty, int slot) {
    return GlideTo(penalty, (*m.slots)[static_cast<size_t>(slot)], m.style->penaltySpeed);
}

void CallScrow(const Mover& m) {
    m.Announce(Move::ScrowCall);
    PlayDefaultClip(m.self->GetChild(1));
}

} // namespace table
