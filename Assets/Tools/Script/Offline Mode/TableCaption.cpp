#include "TableCaption.h"

#include "BotController.h"
#include "GameMaster.h"
#include "MatchResult.h"
#include "TablePlumbing.h"
#include "TableHistory.h"
#include "TableRules.h"
#include "platform/app/Engine.h"
#include "platform/time/Time.h"

namespace {

std::string TheCard(int id) { return "the " + std::to_string(id); }

// A bot's seat by its name ("Bot 2"); "" for a seat that is not at the table.
std::string SeatLabel(const GameMaster& gm, int seat) {
    if (seat < 1 || seat > static_cast<int>(gm.BC.size())) return {};
    return match::SeatName(seat);
}

} // namespace

void TableCaption::Start() {
    if (!eng::Engine::CurrentIsDrawn()) return; // no caption is ever read
    moves_ = MoveJournal::Subscribe([this](const MoveEvent& e) {
        if (!GM) return;
        if (std::string text = CaptionFor(*GM, e); !text.empty()) Say(std::move(text));
    });
}

std::string TableCaption::CaptionFor(const GameMaster& gm, const MoveEvent& e) {
    // The human's own moves need no telling, but for the answer to a basra.
    if (e.seat == 0) {
        if (e.move == Move::BasraRight) return "Basra! One card fewer";
        if (e.move == Move::BasraWrong) return "Wrong basra: a penalty card";
        return {};
    }
    const std::string who = SeatLabel(gm, e.seat);
    if (who.empty()) return {};
    switch (e.move) {
    case Move::Draw: return who + " drew a card";
    case Move::TakePile: return who + " took " + TheCard(e.cardId) + " from the pile";
    case Move::Keep: return e.fromPile ? std::string() : who + " drew and kept a card";
    case Move::Discard:
    case Move::PowerStarted: return TableHistory::DiscardLine(who, e);
    case Move::Look:
        // The power's card lies on the pile while a bot looks: a 7 or 8 at its own card, a 9
        // or 10 at another's (Hard's looks), a 12 at every hand.
        switch (table::PowerOf(table::IdOf(gm.LastCard))) {
        case table::Power::LookOwn: return who + " looked at one of its cards";
        case table::Power::LookOther:
            return who + " looked at " + (e.otherSeat == 0 ? std::string("one of your cards") : SeatLabel(gm, e.otherSeat) + "'s card");
        default: return who + " looked at every hand";
        }
    case Move::BasraRight: return who + " made a basra with its " + std::to_string(e.cardId);
    case Move::Throw: return who + " threw away its " + std::to_string(e.cardId);
    case Move::Swap: return who + " swapped a card with " + (e.otherSeat == 0 ? "yours" : SeatLabel(gm, e.otherSeat) + "'s");
    case Move::ScrowCall: return who + " called scrow!";
    case Move::PutBack:
    case Move::PowerEnded:
    case Move::BasraWrong:
    case Move::HandOver:
    case Move::RoundEnd: break;
    }
    return {};
}

void TableCaption::Say(std::string text) {
    shown_ = std::move(text);
    until_ = eng::Time::time() + showFor;
}

void TableCaption::Update() {
    // Measured on the game clock, not by counting frames: frames in which nothing happens
    // may be skipped.
    if (!shown_.empty() && eng::Time::time() >= until_) shown_.clear();
    if (!shown_.empty()) eng::Engine::Current()->WakePictureAt(eng::Time::ToMicros(until_));
    if (Text) Text->text = shown_;
}
