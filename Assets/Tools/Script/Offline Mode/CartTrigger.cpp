#include "CartTrigger.h"

#include "BotController.h"
#include "GameMaster.h"
#include "PlayerControl.h"
#include "SceneNames.h"
#include "TableMoves.h"
#include "TablePlumbing.h"

void CartTrigger::Start() {
    GM = table::FindGameMaster();
}

std::vector<eng::GameObject*>& CartTrigger::Hand() const { return ForPlayer ? PC->Cards : BC->Cards; }

// While the deal runs a card is appended as it lands; in play it takes the first empty slot,
// so the slot index keeps matching the marker index. A full hand does not take the card.
void CartTrigger::OnTriggerEnter(eng::BoxCollider* other) {
    eng::GameObject* c = other->gameObject;
    if (!c->CompareTag(names::tag::kCard)) return;
    if (!GM || !GM->GameStart)
        table::DealtIn(Hand(), c);
    else
        table::EntryFilled(Hand(), c);
}

// While the deal runs a leaving card is removed from the list; in play its entry is emptied
// in place and the list keeps its length.
void CartTrigger::OnTriggerExit(eng::BoxCollider* other) {
    eng::GameObject* c = other->gameObject;
    if (!c->CompareTag(names::tag::kCard)) return;
    if (!GM || !GM->GameStart)
        table::DealtOut(Hand(), c);
    else
        table::EntryEmptied(Hand(), c);
}
