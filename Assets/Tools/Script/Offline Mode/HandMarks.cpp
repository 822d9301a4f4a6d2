#include "HandMarks.h"

#include <algorithm>

#include "GameMaster.h"
#include "GameSettings.h"
#include "PlayerControl.h"
#include "TablePlumbing.h"
#include "TableRules.h"
#include "platform/app/Engine.h"
#include "platform/ui/UI.h"

namespace {

const eng::Color kNew{1.0f, 0.62f, 0.2f, 1.0f};
const eng::Color kSeen{0.55f, 0.8f, 1.0f, 1.0f};

void Write(eng::TextMesh* t, const std::string& text) {
    if (t && t->text != text) t->text = text;
}

} // namespace

HandMarks::Mark HandMarks::MarkOf(const eng::GameObject* card) const {
    if (swapped_.count(card)) return Mark::Swapped;
    if (seen_.count(card)) return Mark::Seen;
    return Mark::None;
}

std::string HandMarks::MarkText(Mark m) {
    switch (m) {
    case Mark::Swapped: return "NEW";
    case Mark::Seen: return "SEEN";
    case Mark::None: break;
    }
    return "";
}

void HandMarks::Start() {
    if (!eng::Engine::CurrentIsDrawn()) return; // no mark is ever read
    if (!GM) GM = table::FindGameMaster();
    for (const MoveEvent& e : MoveJournal::ThisRound()) Heard(e);
    moves_ = MoveJournal::Subscribe([this](const MoveEvent& e) { Heard(e); });
}

void HandMarks::Heard(const MoveEvent& e) {
    auto forget = [this](const eng::GameObject* c) {
        swapped_.erase(c);
        seen_.erase(c);
        known_.erase(c);
    };
    auto learn = [this](const eng::GameObject* c) {
        swapped_.erase(c);
        seen_.erase(c);
        known_.insert(c);
    };
    switch (e.move) {
    case Move::Swap:
        if (e.seat == 0) {
            forget(e.card); // given away; the card taken comes unseen, unless looked at before
            if (seenAway_.count(e.other)) learn(e.other);
        } else if (e.otherSeat == 0) {
            forget(e.other);
            forget(e.card);
            swapped_.insert(e.card); // a bot's card now lies where the human's was
        }
        break;
    case Move::Look:
        if (e.otherSeat != 0) {
            if (e.seat == 0) seenAway_.insert(e.card);
            break;
        }
        if (e.seat == 0) learn(e.card);
        else if (!swapped_.count(e.card)) seen_.insert(e.card);
        break;
    case Move::Keep:
        if (e.seat != 0) break;
        forget(e.other);
        learn(e.card);
        break;
    case Move::Throw:
    case Move::BasraRight:
        if (e.seat == 0) forget(e.card);
        break;
    case Move::BasraWrong:
        if (e.seat != 0) break;
        learn(e.card);  // turned up by its clip
        learn(e.other); // the penalty card lay face up on the pile
        break;
    case Move::RoundEnd: over_ = true; break;
    default: break;
    }
}

// Only texts change here, whenever they need to: a text is no motion, so quiet frames stay
// quiet.
void HandMarks::Update() {
    if (!GM || !PC) return;
    // The deal's look: the human's first two cards.
    if (!dealSeen_ && !GM->StartFirstCards && PC->Cards.size() >= 2) {
        dealSeen_ = true;
        for (size_t i = 0; i < 2; ++i)
            if (PC->Cards[i]) known_.insert(PC->Cards[i]);
    }
    // Read each frame: the setting may be switched in the pause panel mid-round.
    const bool easy = GameSettings::sound().hints;
    for (size_t i = 0; i < Marks.size() || i < Ranks.size(); ++i) {
        // The card this marker holds now: the rules take a thrown card's marker out of the
        // row, so a label's index is not its card's slot once the hand has shrunk.
        const eng::GameObject* card = nullptr;
        if (!over_ && i < Slots.size()) {
            const auto& row = PC->CartPostion;
            const size_t slot = static_cast<size_t>(std::find(row.begin(), row.end(), Slots[i]) - row.begin());
            if (slot < PC->Cards.size()) card = PC->Cards[slot];
        }
        const Mark mark = card ? MarkOf(card) : Mark::None;
        if (i < Marks.size()) {
            Write(Marks[i], MarkText(mark));
            if (mark != Mark::None) Marks[i]->color = mark == Mark::Swapped ? kNew : kSeen;
        }
        if (i < Ranks.size()) Write(Ranks[i], easy && card && Known(card) ? std::to_string(table::IdOf(card)) : "");
    }
}
