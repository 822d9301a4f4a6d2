// The scrow panel. A tap on the closed panel opens it and reveals the scrow button; while it
// is open, any tap that hits something closes it (that tap still plays in the human's turn).
// A tap on the scrow button while the human's turn is open makes the scrow call: the human
// gives up this turn, every bot moves once more, and then the round ends.
#include "PlayerInfo.h"

#include "GameMaster.h"
#include "PlayerControl.h"
#include "TableMoves.h"
#include "TablePlumbing.h"
#include "SceneNames.h"
#include "platform/render/Renderer.h"

void PlayerInfo::Start() {
    GM = table::FindGameMaster();
}

void PlayerInfo::Update() {
    eng::GameObject* hit = table::TappedObject();
    if (!hit) return;

    // Open or close the panel.
    if (hit->CompareTag(names::tag::kScrowPanel) && !PC->PlayerScrowed && !open) {
        table::PlayClip(hit, names::clip::kScrowOpen);
        open = true;
    } else if (open) {
        table::PlayClip(gameObject, names::clip::kScrowClose);
        open = false;
    }

    // The scrow call, only at the start of a turn.
    if (hit->CompareTag(names::tag::kScrowButton) && PC->CanPlay) {
        open = false;
        PC->CanPlay = false;
        MarkCall();
        table::SetHighlights(PC->Cards, false);
        GM->BotTurn(gameObject);
    }
}

// The call made for the human when a throw has emptied the hand; the throw has already
// handed the turn over and put the highlights out.
void PlayerInfo::GetScrow() { MarkCall(); }

// Both calls: the panel closes, the human's scrow sign shows, the pile top and the deck go dark.
void PlayerInfo::MarkCall() {
    table::PlayClip(gameObject, names::clip::kScrowClose);
    PC->PlayerScrowed = true;
    table::CallScrow(PC->AsMover());
    if (GM->LastCard) table::SetHighlight(GM->LastCard, false);
    GM->InLand->GetChild(0)->SetActive(false);
}

const char* ScrowPlate::NoteFor(const PlayerInfo& panel) {
    if (panel.PC && panel.PC->PlayerScrowed) return "called";
    return panel.open ? "tap to close" : "tap to open";
}

void ScrowPlate::Update() {
    if (Panel && Face && Notes) Face->top.note = NoteFor(*Panel);
}
