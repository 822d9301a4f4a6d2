#include "TableCaption.h"

#include "BotController.h"
#include "GameMaster.h"
#include "PlayerControl.h"
#include "TablePlumbing.h"
#include "TableRules.h"
#include "platform/app/Engine.h"
#include "platform/time/Time.h"

namespace {

std::string TheCard(int id) { return "the " + std::to_string(id); }

} // namespace

void TableCaption::Say(std::string text) {
    if (!watching_) return; // the first frame only learns what is there
    shown_ = std::move(text);
    until_ = eng::Time::time() + showFor;
}

// A bot's move, read from the fields its decision and its paced steps set:
//   the decision draws       -> WatingCart is a new card that is not the pile top
//   the keep starts          -> TakeIt (with TakeInGround when the card is the pile top)
//   the held card is laid down -> WatingCart empties and that card is the pile top
//   the throw starts         -> remove, with removedCard set
//   the swap's target chosen -> ScondCard
//   the scrow call           -> winner
void TableCaption::WatchBot(const BotController& bot, BotSeen& seen) {
    const std::string who = table::SeatName(bot.gameObject);
    if (bot.WatingCart && bot.WatingCart != seen.holding && bot.WatingCart != GM->LastCard)
        Say(who + " drew a card");
    if (bot.TakeIt && !seen.keeping)
        Say(bot.TakeInGround ? who + " took " + TheCard(table::IdOf(bot.WatingCart)) + " from the pile"
                             : who + " drew and kept a card");
    if (!bot.WatingCart && seen.holding && seen.holding == GM->LastCard) {
        const int id = table::IdOf(seen.holding);
        if (id == 11) Say(who + " discarded an 11: a swap");
        else if (id == 12) Say(who + " looked at every hand");
        else if (id == 13) Say(who + " discarded a 13: a card thrown away");
        else Say(who + " discarded " + TheCard(id));
    }
    if (bot.remove && bot.removedCard && !seen.throwNow)
        Say(who + " threw away its " + std::to_string(table::IdOf(bot.removedCard)));
    if (bot.ScondCard && bot.ScondCard != seen.target) {
        std::string whose = "yours";
        for (const BotController* other : GM->BC)
            if (table::IndexIn(other->Cards, bot.ScondCard) >= 0) whose = table::SeatName(other->gameObject) + "'s";
        Say(who + " swapped a card with " + whose);
    }
    if (bot.winner && !seen.called) Say(who + " called scrow!");

    seen.holding = bot.WatingCart;
    seen.target = bot.ScondCard;
    seen.keeping = bot.TakeIt;
    seen.throwNow = bot.remove;
    seen.called = bot.winner;
}

// The human's basra answer: the prompt closes with a card on its way to the pile (a right
// basra) or the pile top on its way into the hand (a wrong one).
void TableCaption::WatchHuman() {
    const bool prompt = PC->BasraMassege && PC->BasraMassege->activeSelf();
    if (human_.prompt && !prompt) {
        if (PC->removedCard && PC->removedCard != human_.thrown) Say("Basra! One card fewer");
        else if (PC->GetLastCardBasra && PC->GetLastCardBasra != human_.penalty) Say("Wrong basra: a penalty card");
    }
    human_.prompt = prompt;
    human_.thrown = PC->removedCard;
    human_.penalty = PC->GetLastCardBasra;
}

void TableCaption::Update() {
    if (!GM || !PC) return;
    if (bots_.size() != GM->BC.size()) bots_.assign(GM->BC.size(), BotSeen{});
    for (size_t i = 0; i < GM->BC.size(); ++i) WatchBot(*GM->BC[i], bots_[i]);
    WatchHuman();
    watching_ = true;

    // Measured on the game clock, not by counting frames: frames in which nothing happens
    // may be skipped.
    if (!shown_.empty() && eng::Time::time() >= until_) shown_.clear();
    if (!shown_.empty()) eng::Engine::Current()->WakePictureAt(eng::Time::ToMicros(until_));
    if (Text) Text->text = shown_;
}
