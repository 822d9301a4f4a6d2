#include "CardID.h"

#include "TableRules.h"

void CardID::Awake() { table::SetHighlight(gameObject, false); }
