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
// so the slot index keeps matching the marker index. A full hand does not take the card at
// once: it takes it into the entry the next leaving card empties, if it is still inside then.
void CartTrigger::OnTriggerEnter(eng::BoxCollider* other) {
    eng::GameObject* c = other->gameObject;
    if (!c->CompareTag(names::tag::kCard)) return;
    if (!GM || !GM->GameStart) {
        table::DealtIn(Hand(), c);
        return;
    }
    auto& hand = Hand();
    if (table::IndexIn(hand, c) >= 0) return;
    table::EntryFilled(hand, c);
    if (table::IndexIn(hand, c) < 0 && table::IndexIn(waiting_, c) < 0) waiting_.push_back(c);
}

// While the deal runs a leaving card is removed from the list; in play its entry is emptied
// in place and the list keeps its length.
void CartTrigger::OnTriggerExit(eng::BoxCollider* other) {
    eng::GameObject* c = other->gameObject;
    if (!c->CompareTag(names::tag::kCard)) return;
    if (!GM || !GM->GameStart) {
        table::DealtOut(Hand(), c);
        return;
    }
    if (const int w = table::IndexIn(waiting_, c); w >= 0) waiting_.erase(waiting_.begin() + w);
    auto& hand = Hand();
    const bool held = table::IndexIn(hand, c) >= 0;
    table::EntryEmptied(hand, c);
    // (a waiting card the owner has put in its list itself since is no longer waiting)
    std::erase_if(waiting_, [&hand](const eng::GameObject* w) { return table::IndexIn(hand, w) >= 0; });
    if (held && !waiting_.empty()) {
        table::EntryFilled(hand, waiting_.front());
        waiting_.erase(waiting_.begin());
    }
}
