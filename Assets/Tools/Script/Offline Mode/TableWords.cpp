/*
 * Builds one run of plain sentences from the live table, reading it afresh at each call and
 * keeping nothing between calls. The order is fixed: own row, pile, deck, hint, then each bot.
 * Without a table or a human player the result is empty.
 */
#include "TableWords.h"

#include "BotController.h"
#include "CardID.h"
#include "GameMaster.h"
#include "HandMarks.h"
#include "PlayerControl.h"
#include "TableHint.h"
#include "TableKeys.h"

namespace {
int Rank(const eng::GameObject* card) {
    const CardID* id = card ? card->GetComponent<CardID>() : nullptr;
    return id ? id->ID : 0;
}
// "Bot2" -> "Bot 2".
std::string Spoken(const std::string& name) {
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // A space goes only before the first digit of a run, so "Bot12" gives "Bot 12".
        if (i > 0 && name[i] >= '0' && name[i] <= '9' && !(name[i - 1] >= '0' && name[i - 1] <= '9')) out += ' ';
        out += name[i];
    }
    return out;
}
} // namespace

std::string TableWords::Describe() {
    if (!GM || !PC) return {};
    std::string out = "Your cards from the left:";
    const auto row = TableKeys::AsSeen(PC->Cards);
    for (size_t i = 0; i < row.size(); ++i) {
        out += i ? ", " : " ";
        out += std::to_string(i + 1) + " ";
        // A rank is told only for a card marked as known; with no Marks, each card reads "not
        // seen".
        out += Marks && Marks->Known(row[i]) ? "a " + std::to_string(Rank(row[i])) : std::string("not seen");
    }
    if (row.empty()) out += " none";
    out += ". ";
    out += GM->LastCard ? "The pile's top: a " + std::to_string(Rank(GM->LastCard)) + ". " : "The pile is empty. ";
    const size_t deck = GM->Cards.size();
    out += deck == 1 ? "1 card in the deck. " : std::to_string(deck) + " cards in the deck. ";
    const std::string hint = TableHint::HintFor(*GM, *PC);
    if (!hint.empty()) out += hint + (hint.back() == '.' ? " " : ". ");
    for (const BotController* bot : GM->BC) {
        if (!bot) continue;
        size_t held = 0;
        for (const eng::GameObject* c : bot->Cards) held += c != nullptr;
        // Kept between 0 and the cards held: a count of 4 with 3 cards left gives 3.
        const size_t knows = std::min<size_t>(static_cast<size_t>(std::max(bot->CardsKnowing, 0)), held);
        out += Spoken(bot->gameObject->name) + " holds " + std::to_string(held) + (held == 1 ? " card" : " cards") +
               " and knows " + std::to_string(knows) + ". ";
    }
    // Each sentence ends in a space for the next one; the last is dropped.
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}
