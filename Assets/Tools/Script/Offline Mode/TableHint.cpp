#include "TableHint.h"

#include "BotController.h"
#include "GameMaster.h"
#include "PlayerControl.h"

const char* TableHint::HintFor(const GameMaster& gm, const PlayerControl& pc) {
    if (!gm.GameStart) return "Dealing... look at your first two cards.";
    if (!gm.ScoreText.empty() && gm.ScoreText[0]->gameObject->activeSelf())
        return "Round over: the lowest hand (in green) scores 0, the others score their total.";
    if (pc.BasraMassege && pc.BasraMassege->activeSelf()) return "Basra: is your card the same as the pile top?";
    if (pc.CanPlay)
        return gm.LastCard ? "Your turn: tap the deck, take the pile top, or tap your card for a basra."
                           : "Your turn: tap the deck to draw a card.";
    if (pc.PassOrNot) return "Tap one of your cards to keep the new card, or PASS to discard it.";
    if (pc.TakeInGround) return "Tap one of your cards to swap in the pile card, or the table to put it back.";
    if (pc.lookInYourCart) return "Tap one of your cards to look at it.";
    if (pc.lookInAnotherCard) return "Tap a card of another player to look at it.";
    if (pc.change) return pc.FirstCard ? "Now tap a card of another player to swap with it."
                                       : "Tap the card of yours you want to give away.";
    if (pc.look) return "Tap one card in each hand to look at it.";
    if (pc.remove) return "Tap the card of yours to throw away.";
    if (pc.PlayerScrowed) return "Scrow! Everyone else has one more turn.";
    return "Wait for the others...";
}

void TableHint::Update() {
    if (Text && GM && PC) Text->text = HintFor(*GM, *PC);
}
