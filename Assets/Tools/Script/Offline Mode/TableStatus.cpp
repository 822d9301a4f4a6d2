#include "TableStatus.h"

#include "BotController.h"
#include "GameInfo.h"
#include "GameMaster.h"
#include "MatchResult.h"
#include "MatchRules.h"
#include "PlayerControl.h"
#include "TablePlumbing.h"
#include "TableRules.h"
#include "platform/app/Engine.h"

void TableStatus::Start() {
    info = GameInfo::Find();
}

std::string TableStatus::StatusFor(const GameMaster& gm, const GameInfo* info, bool oneRound) {
    std::string line;
    if (info && !oneRound) line = "Round " + std::to_string(info->Round + 1) + " of " + std::to_string(match::kRounds) + " \u00b7 ";
    const size_t deck = gm.Cards.size();
    line += deck == 1 ? "1 card in the deck" : std::to_string(deck) + " cards in the deck";
    if (!info || !gm.PC) return line;

    std::vector<const eng::GameObject*> players = {gm.PC->gameObject};
    for (const BotController* bot : gm.BC) players.push_back(bot->gameObject);
    // A narrow line wraps between the seats, never inside a seat's name or before its total;
    // the dot stays at the end of the line it closes.
    line += "\nTotals:";
    for (size_t k = 0; k < players.size(); ++k) {
        line += (k ? "\u00a0\u00b7 " : " ") +
                eng::KeptTogether(match::SeatName(static_cast<int>(k)) + " " + std::to_string(info->TotalOf(k)));
    }
    return line;
}

std::vector<std::vector<int>> TableStatus::HandsOf(const GameMaster& gm) {
    std::vector<std::vector<int>> hands;
    auto add = [&hands](const std::vector<eng::GameObject*>& cards) {
        hands.emplace_back();
        for (const eng::GameObject* c : cards)
            if (c) hands.back().push_back(table::IdOf(c));
    };
    if (gm.PC) add(gm.PC->Cards);
    for (const BotController* bot : gm.BC) add(bot->Cards);
    return hands;
}

TableStatus::Shown TableStatus::Now() const {
    Shown s;
    s.round = info ? info->Round : -1;
    s.deck = GM->Cards.size();
    if (info)
        for (size_t k = 0; k < s.totals.size(); ++k) s.totals[k] = info->TotalOf(k);
    return s;
}

void TableStatus::Update() {
    if (!Text || !GM) return;
    // The reveal shows the round's totals; the hands stay as they are from then on.
    if (info && !handsKept_ && !GM->ScoreText.empty() && GM->ScoreText[0]->gameObject->activeSelf()) {
        info->LastHands = HandsOf(*GM);
        handsKept_ = true;
    }
    if (!eng::Engine::CurrentIsDrawn()) return; // the line itself is only ever drawn
    const Shown now = Now();
    if (shown_ == now) return;
    shown_ = now;
    Text->text = StatusFor(*GM, info, oneRound);
}
