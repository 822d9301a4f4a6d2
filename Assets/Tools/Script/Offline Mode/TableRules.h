#pragma once
// The table's rules that every component shares: what a card counts, what its power is,
// whether it may be taken from the pile. They know no component: the moves that change the
// table are carried out in TableMoves.h, and how a component taps, glides, lights a card or
// plays a clip or a sound is in TablePlumbing.h.
#include <vector>

#include "platform/scene/GameObject.h"

namespace table {

// Points a card counts at the end of a round: its ID, but 10 for 11, 12 and 13.
int CardValue(int id);
// A hand's total as the round's end counts it: the cards' values (empty entries count nothing).
int HandTotal(const std::vector<eng::GameObject*>& cards);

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

} // namespace table
