#include "CardID.h"

#include "TableRules.h"

void CardID::Start() { table::SetHighlight(gameObject, false); }
