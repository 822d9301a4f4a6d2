#include "TableHint.h"

#include "BotController.h"
#include "GameMaster.h"
#include "PlayerControl.h"

const char* TableHint::HintFor(const GameMaster& gm, const PlayerControl& pc) {
    if (!gm.GameStart) return "Dealing... look at your first two cards.";
    if (!gm.ScoreText.empty() && gm.ScoreText[0]->gameObject->activeSelf())
        return "Round over: the lowest hand (in green) scores 0, the others score their total.";
    switch (HumanTurnOf(pc)) {
    case HumanTurn::Prompt: return "Basra: is your card the same as the pile top?";
    case HumanTurn::Open:
        return gm.LastCard ? "Your turn: tap the deck, take the pile top, or tap your card for a basra."
                           : "Your turn: tap the deck to draw a card.";
    case HumanTurn::Drawn: return "Tap one of your cards to keep the new card, or PASS to discard it.";
    case HumanTurn::Picked: return "Tap one of your cards to swap in the pile card, or the table to put it back.";
    case HumanTurn::LookOwn: return "Tap one of your cards to look at it.";
    case HumanTurn::LookOther: return "Tap a card of another player to look at it.";
    case HumanTurn::Swap:
        return pc.FirstCard ? "Now tap a card of another player to swap with it."
                            : "Tap the card of yours you want to give away.";
    case HumanTurn::LookAll: return "Tap one card in each hand to look at it.";
    case HumanTurn::Throw:
        if (!pc.removedCard) return "Tap the card of yours to throw away.";
        break; // the thrown card is on its way to the pile
    case HumanTurn::Waiting:
    case HumanTurn::Keeping:
    case HumanTurn::KeepingFromPile:
    case HumanTurn::Penalty:
    case HumanTurn::Invalid: break;
    }
    if (pc.PlayerScrowed) return "Scrow! Everyone else has one more turn.";
    return "Wait for the others...";
}

void TableHint::Update() {
    if (Text && GM && PC) Text->text = HintFor(*GM, *PC);
}
