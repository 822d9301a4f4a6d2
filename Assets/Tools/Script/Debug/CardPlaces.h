#pragma once
// The card-place check: every card made this round is in exactly one place at a time.
//
// The places of a card:
//   a hand entry      an entry of the human's `Cards` or of some bot's `Cards`;
//   the pile top      `GameMaster.LastCard`;
//   under the pile    an entry of `GameMaster.RemovedCard`, and then inactive (hidden);
//   moving            referenced by a move that is under way (below): held, or gliding.
//
// A reference counts as a move under way only while its owner's mode says so; the other
// times the field merely remembers an old card and is no place at all:
//   the human   `WatingCart`      while `PassOrNot`, `TakeInGround`, `TakeIt` or `TakeItFromGround`
//                                 (after a discarded 11, 12 or 13 it keeps naming the pile top);
//               `oldCard`         while `TakeIt` or `TakeItFromGround`;
//               `removedCard`     while set (a throw or a correct basra, gliding to the pile);
//               `GetLastCardBasra` while set (the penalty card gliding into the hand);
//               `FirstCard`, `ScondCard` while `change` (the swap);
//   a bot       `WatingCart`      while the bot's move is under way (a timed sequence of the bot
//                                 runs, or its keep or discard mode is set);
//               `oldCard`         while `TakeIt`;
//               `removedCard`, `FirstCard`, `ScondCard` while set;
//   the table   `StartCard`       while set (the card being dealt).
//
// The rules, card by card:
//   - with no move under way, a card is in exactly one of: one hand entry, the pile top,
//     under the pile;
//   - a card can be named by at most one move under way, and such a card is never under the
//     pile. Where else it may be depends on the move:
//       held, no place at all:   the human's drawn card waiting for pass or keep; a thrown card
//                                (throw, correct basra) and a penalty card on their way (they
//                                left the lists before setting off, and join them on arrival);
//       at most one hand entry:  a kept card that has reached its hand volume, a replaced card
//                                that has not left it yet, a swapped card between two hands,
//                                the card being dealt, a bot's held card;
//       the pile top:            the human's picked pile top while it waits (it stays the top
//                                until the keep completes) -- and while it glides into the
//                                hand it is the pile top and, once it has reached the volume,
//                                a hand entry as well: the one legitimate double place; a bot's
//                                pile take likewise may be the top and one hand entry;
//   - a card is inactive exactly when it is under the pile (nothing else hides a card).
// And of the lists: every entry of a hand, of the pile and of a move names a live card of
// this round (an object tagged "Card" of the loaded scene, not a deck template); a card
// stands at most once in one list; there is no card under the pile without a pile top; a hand
// has a slot marker for every entry; and while the human's turn is open (`CanPlay`) the
// human's hand has no empty entry.
//
// Deterministic: one pass over the state's cards and lists; the first violation found, in the
// order the cards were made (scene order), is described.
#include <string>

class GameMaster;
struct TableState;

// "" when every card is in its place, otherwise one line naming the card and its places.
// The check reads the table's state (TableState.h), made from the live table.
std::string CheckCardPlaces(const GameMaster& gm);
std::string CheckCardPlaces(const TableState& state);
