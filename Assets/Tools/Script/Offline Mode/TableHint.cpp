#include "TableHint.h"

#include "BotController.h"
#include "GameMaster.h"
#include "PlayerControl.h"
#include "PlayerInfo.h"
#include "MatchResult.h"
#include "TableJournal.h"
#include "TablePlumbing.h"
#include "platform/input/Input.h"
#include "platform/app/Engine.h"
#include "platform/time/Time.h"

namespace {

// The bot that has made the scrow call, by its seat's name ("Bot 2"); "" for none.
std::string Caller(const GameMaster& gm) {
    for (size_t b = 0; b < gm.BC.size(); ++b)
        if (gm.BC[b]->winner) return match::SeatName(static_cast<int>(b) + 1);
    return "";
}

// The bot whose move it is (its turn sign is lit); "" when no bot's is.
std::string Mover(const GameMaster& gm) {
    for (size_t b = 0; b < gm.BotGreenSign.size() && b < gm.BC.size(); ++b)
        if (gm.BotGreenSign[b] && gm.BotGreenSign[b]->activeSelf()) return match::SeatName(static_cast<int>(b) + 1);
    return "";
}

// "Bot 1's" for a card a bot holds, "the other player's" otherwise.
std::string WhoseCard(const GameMaster& gm, const eng::GameObject* card) {
    for (size_t b = 0; b < gm.BC.size(); ++b)
        if (table::IndexIn(gm.BC[b]->Cards, card) >= 0) return match::SeatName(static_cast<int>(b) + 1) + "'s";
    return "the other player's";
}

} // namespace

std::string TableHint::HintFor(const GameMaster& gm, const PlayerControl& pc) {
    std::string out;
    HintFor(gm, pc, out);
    return out;
}

// Written into `out` piece by piece, so that the bar's text is made every frame without
// taking memory once `out` has grown.
void TableHint::HintFor(const GameMaster& gm, const PlayerControl& pc, std::string& out) {
    out.clear();
    if (!gm.GameStart) {
        out = "Dealing... look at your first two cards.";
        return;
    }
    if (!gm.ScoreText.empty() && gm.ScoreText[0]->gameObject->activeSelf()) {
        out = "Round over: the lowest hand (in green) scores 0, the others score their total.";
        return;
    }
    const std::string caller = Caller(gm);
    const bool panel = pc.playerInfo && pc.playerInfo->open;
    switch (HumanTurnOf(pc)) {
    case HumanTurn::Prompt: out = "Basra: is the marked card the same as the pile top? Yes or No."; return;
    case HumanTurn::Open:
        if (panel && caller.empty()) {
            out = "Tap SCROW! to end the round: every bot then plays once more.";
            return;
        }
        if (panel) {
            // The human may call too; the round still ends at the caller's next turn.
            out = caller;
            out += " called scrow: the round ends when the turn comes back to ";
            out += caller;
            out += ". SCROW! adds your call to it.";
            return;
        }
        if (caller.empty()) {
            out = "Your turn: ";
        } else {
            out = "Last turn: ";
            out += caller;
            out += " called scrow. Now ";
        }
        out += !gm.LastCard       ? "tap the deck to draw a card."
               : pc.BasraOffered ? "tap the deck, take the pile top, or tap your card for a basra."
                                 : "tap the deck or take the pile top.";
        return;
    case HumanTurn::Drawn: out = "Tap one of your cards to keep the new card, or PASS to discard it."; return;
    case HumanTurn::Picked: out = "Tap one of your cards to swap in the pile card, or the table to put it back."; return;
    case HumanTurn::Keeping: out = "The new card goes into your hand, and yours onto the pile."; return;
    case HumanTurn::KeepingFromPile: out = "The pile's card goes into your hand, and yours onto the pile."; return;
    case HumanTurn::LookOwn: out = "Tap one of your cards to look at it."; return;
    case HumanTurn::LookOther: out = "Tap a card of another player to look at it."; return;
    case HumanTurn::Swap:
        if (pc.FirstCard && pc.ScondCard) {
            out = "Swapping: your card and ";
            out += WhoseCard(gm, pc.ScondCard);
            out += " card change places.";
        } else if (pc.FirstCard) {
            out = "Your card is marked red: now tap a card of another player to swap with.";
        } else {
            out = "Swap: tap the card of yours you want to give away.";
        }
        return;
    case HumanTurn::LookAll:
        out = "Tap one card of each hand, yours too, to look at it (";
        out += std::to_string(pc.DoneCardLooking);
        out += " of ";
        out += std::to_string(gm.BC.size() + 1);
        out += " done).";
        return;
    case HumanTurn::Throw:
        out = pc.removedCard ? "Your card goes onto the pile." : "Tap the card of yours to throw away.";
        return;
    case HumanTurn::Penalty: out = "Wrong basra: the pile's top card comes into your hand."; return;
    case HumanTurn::Waiting:
    case HumanTurn::Invalid: break;
    }
    if (!caller.empty()) {
        out = caller;
        out += " called scrow: the round ends when the turn comes back to ";
        out += caller;
        out += ". ";
    } else if (pc.PlayerScrowed) {
        out = "You called scrow: every bot plays once more. ";
    } else if (panel) {
        out = "The scrow call is made at the start of your turn. ";
    }
    const std::string mover = Mover(gm);
    if (mover.empty() && pc.FirstCard && pc.ScondCard) {
        out += "Swapping: your card and ";
        out += WhoseCard(gm, pc.ScondCard);
        out += " card change places.";
    } else if (mover.empty() && gm.BC.size() == 1) {
        out += "Wait for ";
        out += match::SeatName(1);
        out += "...";
    } else if (mover.empty()) {
        out += "Wait for the others...";
    } else {
        out += "Wait for ";
        out += mover;
        out += "...";
    }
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
    const bool drawn = eng::Engine::CurrentIsDrawn(); // else only the ring is kept up
    const Turn now = drawn ? TurnOf(*GM, *PC) : Turn{};
    const double t = eng::Time::time();
    if (seen_ && eng::Input::GetMouseButtonDown(0) && now == last_) blinkUntil_ = t + blinkFor;
    last_ = now;
    seen_ = true;

    if (drawn) HintFor(*GM, *PC, hint_);
    if (Text->text != hint_) Text->text = hint_;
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
    if (!drawn) return;
    // Two flashes over the blink's time, on the game clock (quiet frames may be skipped).
    const double left = blinkUntil_ - t;
    const int step = left > 0.0 ? static_cast<int>(left / blinkFor * 4.0) : -1;
    Text->color = step % 2 == 1 ? blinkColor : color;
    // A window that sleeps through quiet frames wakes for the next flash.
    if (step >= 0)
        eng::Engine::Current()->WakePictureAt(eng::Time::ToMicros(blinkUntil_ - step * blinkFor / 4.0));
}
