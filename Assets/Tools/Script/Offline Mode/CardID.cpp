/*
 * Turns a card's highlight off as the card wakes.
 */
#include "CardID.h"

#include "TablePlumbing.h"

void CardID::Awake() { table::SetHighlight(gameObject, false); }
