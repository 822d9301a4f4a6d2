#include "TableHint.h"

#include "BotController.h"
#include "GameMaster.h"
#include "PlayerControl.h"
#include "PlayerInfo.h"
#include "TableJournal.h"
#include "platform/input/Input.h"
#include "platform/app/Engine.h"
#include "platform/time/Time.h"

const char* TableHint::HintFor(const GameMaster& gm, const PlayerControl& pc) {
    if (!gm.GameStart) return "Dealing... look at your first two cards.";
    if (!gm.ScoreText.empty() && gm.ScoreText[0]->gameObject->activeSelf())
        return "Round over: the lowest hand (in green) scores 0, the others score their total.";
    // The powers: the table's prompt says what to do, so the bar says nothing more, but for
    // the swap's second step.
    const bool prompt = pc.CardInfo && pc.CardInfo->gameObject->activeSelf();
    switch (HumanTurnOf(pc)) {
    case HumanTurn::Prompt: return "Basra: is the marked card the same as the pile top?";
    case HumanTurn::Open:
        return gm.LastCard ? "Your turn: tap the deck, take the pile top, or tap your card for a basra."
                           : "Your turn: tap the deck to draw a card.";
    case HumanTurn::Drawn: return "Tap one of your cards to keep the new card, or PASS to discard it.";
    case HumanTurn::Picked: return "Tap one of your cards to swap in the pile card, or the table to put it back.";
    case HumanTurn::LookOwn: return prompt ? "" : "Tap one of your cards to look at it.";
    case HumanTurn::LookOther: return prompt ? "" : "Tap a card of another player to look at it.";
    case HumanTurn::Swap:
        if (pc.FirstCard && !pc.ScondCard) return "Your card is marked red: now tap a card of another player.";
        return prompt ? "" : "Tap the card of yours you want to give away.";
    case HumanTurn::LookAll: return prompt ? "" : "Tap one card in each hand to look at it.";
    case HumanTurn::Throw:
        if (!pc.removedCard) return prompt ? "" : "Tap the card of yours to throw away.";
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

void TableHint::Start() {
    moves_ = MoveJournal::Subscribe([this](const MoveEvent& e) {
        if (e.seat == 0) humanMoves_ += 1;
    });
}

TableHint::Turn TableHint::TurnOf(const GameMaster& gm, const PlayerControl& pc) const {
    Turn t;
    t.moves = humanMoves_;
    t.state = HumanTurnOf(pc);
    t.panel = pc.playerInfo && pc.playerInfo->open;
    t.dealt = gm.GameStart;
    t.chosen = pc.FirstCard;
    return t;
}

bool TableHint::blinking() const { return eng::Time::time() < blinkUntil_; }

void TableHint::Update() {
    if (!Text || !GM || !PC) return;
    // The handlers that read taps have all run this frame: a tap that left the turn as it
    // was did nothing.
    const Turn now = TurnOf(*GM, *PC);
    const double t = eng::Time::time();
    if (seen_ && eng::Input::GetMouseButtonDown(0) && now == last_) blinkUntil_ = t + blinkFor;
    last_ = now;
    seen_ = true;

    Text->text = HintFor(*GM, *PC);
    // The ring comes and goes in the frames of the taps that open and answer the prompt.
    if (Mark) {
        eng::GameObject* asked = HumanTurnOf(*PC) == HumanTurn::Prompt ? PC->BasraCardRemove : nullptr;
        if (asked && !Mark->activeSelf()) {
            Mark->transform.SetPosition(asked->transform.position() + glm::vec3(0.0f, 0.04f, 0.0f));
            Mark->transform.SetEulerAngles(asked->transform.eulerAngles() * glm::vec3(0.0f, 1.0f, 0.0f));
            Mark->SetActive(true);
        } else if (!asked && Mark->activeSelf()) {
            Mark->SetActive(false);
        }
    }
    // Two flashes over the blink's time, on the game clock (quiet frames may be skipped).
    const double left = blinkUntil_ - t;
    const int step = left > 0.0 ? static_cast<int>(left / blinkFor * 4.0) : -1;
    Text->color = step % 2 == 1 ? blinkColor : color;
    // A window that sleeps through quiet frames wakes for the next flash.
    if (step >= 0)
        eng::Engine::Current()->WakePictureAt(eng::Time::ToMicros(blinkUntil_ - step * blinkFor / 4.0));
}
