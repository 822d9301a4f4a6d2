#pragma once
// A remote player's move, in the words the table's journal uses, read and judged against what
// the seat may do now. Pure: no table, no socket. The table of a room (RoomTable) asks it when
// a remote seat is due to decide.
//
// Before drawing:   "draw" | "take-pile SLOT" | "scrow" | "basra SLOT" (the first seat: try a
//                   basra on that card; the prompt then asks, and "basra yes" | "basra no" answers)
// After drawing:    "keep SLOT" | "pass" | "look SLOT" (7, 8) | "look SEAT SLOT" (9, 10) |
//                   "swap SLOT SEAT SLOT" (11) | "look-all [SLOT...]" (12) | "throw SLOT" (13)
// ("pass" lays the card down unused, but a 12 looks all the same; an 11 or 13 must be used.
// "look-all" names one slot for each seat in seat order, its own included, or "-" for a card
// by chance; with none named every card is by chance.)
// A slot named must hold a card. A basra is tried from the first seat only: it is the table's
// human place, whose rules have the prompt and the penalty card (the others' refuse it).
//
// SEAT is a table seat (0 the first seat, 1... the others in turn order); SLOT counts from 0.
#include <string>
#include <vector>

#include "BotPolicy.h"
#include "OnlineWords.h"

namespace room {

// Whose turn it is and what the seat may know when it decides (a BotView, with the seat's own
// number, so that SEAT in a swap can be turned into the view's list of other hands).
struct Ask {
    int seat = 1;
    BotView view;
    // The other hands (in the order of view.otherHands), entry by entry: whether it holds a
    // card (empty: not checked).
    std::vector<std::vector<bool>> othersHeld;
    bool basra = false; // the seat may try a basra (the first seat)
    int prompt = -1;    // the basra prompt stands on this slot: only "basra yes" | "basra no"
};

// At the basra prompt, the answer: yes is a Basra on the slot, no is this act.
inline constexpr Decision::Act kBasraNo = Decision::Act::Discard;

// Reads `words` as the seat's next decision. On success fills `out` and returns ""; otherwise
// returns one line saying why it is refused (and `out` is untouched).
std::string Judge(const Ask& ask, const std::string& words, Decision& out);

// The other hands of a view are listed seat by seat without the mover: the index of `seat`
// in that list (-1: the mover itself or no such seat).
int OtherIndex(int mover, int seat, int seats);

// A line's words, split at spaces.
using online::Words;

// A player's name as the room shows it: at most 20 characters (UTF-8 sequences kept whole),
// control characters dropped, surrounding spaces trimmed; "" when nothing is left.
std::string CleanName(const std::string& raw);

} // namespace room
