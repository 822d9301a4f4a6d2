/*
 * Keeps one seat's picture of the table by applying the server's lines to it one at a time. Take
 * splits a line into a verb and its leading numbers, lets the table-wide verbs return first, then
 * checks the seat number before any hand is touched. A "round" line has to come before the lines
 * that name a seat, because it sizes the hands that SlotOk and the seat check measure against.
 */
#include "SeatView.h"

#include <utility>

#include "OnlineWords.h"

namespace {

using online::Words;

// A number of the protocol (a seat, a slot, a card's ID, a score): digits only, small.
bool Int(const std::string& w, int& out) { return online::Digits(w, 6, out); }

} // namespace

// The seat is tested before the slot because the slot test indexes hands_ with it. Until a round
// begins hands_ is empty, so every pair is refused.
bool SeatView::SlotOk(int seat, int slot) const {
    return seat >= 0 && seat < static_cast<int>(hands_.size()) && slot >= 0 &&
           slot < static_cast<int>(hands_[static_cast<size_t>(seat)].size());
}

std::string SeatView::Take(const std::string& line) {
    const std::vector<std::string> w = Words(line);
    if (w.empty()) return "an empty line";
    const std::string& verb = w[0];
    std::vector<int> n;
    for (size_t i = 1; i < w.size(); ++i) {
        int v = 0;
        // For the verbs listed here reading stops at the first word that is no number, and n keeps
        // only the numbers before it: "ask drawn 20" leaves n empty.
        if (!Int(w[i], v)) {
            // Words that are not numbers: a power's name, a refusal's reason, a move's words.
            if (verb == "power" || verb == "power-end" || verb == "refused" || verb == "taken" || verb == "name" ||
                verb == "seat" || verb == "lobby" || verb == "ask")
                break;
            return "\"" + verb + "\" with a word that is no number: " + w[i].substr(0, 20);
        }
        n.push_back(v);
    }
    auto hand = [&](int seat) -> std::vector<int>& { return hands_[static_cast<size_t>(seat)]; };
    auto seatOk = [&](int seat) { return seat >= 0 && seat < static_cast<int>(hands_.size()); };
    const bool mine = !n.empty() && n[0] == seat_;
    // Scores, totals and the count of wrong cards are left alone, so they carry over from round to
    // round.
    if (verb == "round" && n.size() == 2 && (n[1] == 2 || n[1] == 4)) {
        round_ = n[0];
        hands_.assign(static_cast<size_t>(n[1]), std::vector<int>(4, 0));
        pile_.clear();
        held_ = 0;
        mover_ = -1;
        asked_.clear();
        thinking_ = -1;
        return "";
    }
    if (verb == "ask" && w.size() == 3) {
        asked_ = w[1];
        return "";
    }
    if (verb == "thinking" && n.size() == 1) {
        thinking_ = n[0];
        return "";
    }
    if (verb == "taken") {
        asked_.clear();
        return "";
    }
    if (verb == "scores" && n.size() >= 2) {
        // The first number is left out of the stored row; the match-over totals below keep theirs.
        scores_.push_back(std::vector<int>(n.begin() + 1, n.end()));
        return "";
    }
    if (verb == "match-over" && n.size() >= 2) {
        totals_ = n;
        return "";
    }
    if (verb == "refused" || verb == "power" || verb == "power-end" || verb == "round-end" || verb == "started" ||
        verb == "name" || verb == "seat" || verb == "lobby" || verb == "lobby-end" || verb == "room" || verb == "welcome")
        return "";
    if (n.empty() || !seatOk(n[0])) return "\"" + verb + "\" names no seat of this table";
    const int s = n[0];
    // IDs fill the slots from 0 and the rest stay unknown: for seat 1, "dealt 1 4 12 30" gives 12,
    // 30, 0, 0.
    if (verb == "dealt" && mine && n.size() >= 2) {
        hand(s).assign(static_cast<size_t>(n[1]), 0);
        for (size_t i = 2; i < n.size() && i - 2 < hand(s).size(); ++i) hand(s)[i - 2] = n[i];
        return "";
    }
    if (verb == "draw") {
        mover_ = s;
        held_ = n.size() == 2 ? n[1] : 0;
        thinking_ = -1;
        return "";
    }
    if (verb == "take-pile" && n.size() == 2) {
        mover_ = s;
        held_ = n[1];
        if (!pile_.empty()) pile_.pop_back();
        return "";
    }
    if (verb == "put-back" && n.size() == 2) {
        pile_.push_back(n[1]);
        held_ = 0;
        return "";
    }
    // The numbers are seat, slot, the card put on the pile and, if shown, the card kept. Without
    // the fourth the slot becomes 0, since what was known there has left the hand.
    if (verb == "keep" && (n.size() == 3 || n.size() == 4) && SlotOk(s, n[1])) {
        hand(s)[static_cast<size_t>(n[1])] = n.size() == 4 ? n[3] : 0;
        pile_.push_back(n[2]);
        held_ = 0;
        return "";
    }
    if (verb == "discard" && n.size() == 2) {
        pile_.push_back(n[1]);
        held_ = 0;
        return "";
    }
    // Knowledge travels with the card: a known ID moves to the other slot, and so does a 0.
    if (verb == "swap" && n.size() == 4 && SlotOk(s, n[1]) && SlotOk(n[2], n[3])) {
        std::swap(hand(s)[static_cast<size_t>(n[1])], hand(n[2])[static_cast<size_t>(n[3])]);
        return "";
    }
    if (verb == "look" && (n.size() == 3 || n.size() == 4) && SlotOk(n[1], n[2])) {
        if (n.size() == 4 && mine) hand(n[1])[static_cast<size_t>(n[2])] = n[3];
        return "";
    }
    // Erasing closes the gap, so later lines must count slots in the shorter hand: throwing slot 1
    // of 5, 0, 9 leaves 9 in slot 1.
    if ((verb == "throw" || verb == "basra-right") && n.size() == 3 && SlotOk(s, n[1])) {
        hand(s).erase(hand(s).begin() + n[1]);
        pile_.push_back(n[2]);
        return "";
    }
    if (verb == "basra-wrong" && n.size() == 4 && SlotOk(s, n[1])) {
        // The card tried is turned up for all; the pile top comes into the hand as the penalty.
        hand(s)[static_cast<size_t>(n[1])] = n[2];
        if (!pile_.empty()) pile_.pop_back();
        hand(s).push_back(n[3]);
        return "";
    }
    if (verb == "scrow" || verb == "hand-over") {
        if (verb == "hand-over") mover_ = -1;
        return "";
    }
    // Unknown slots are never counted as wrong, and a different hand size counts once. Knowing 5,
    // 0, 9 when 5, 7, 8 is turned up adds one.
    if (verb == "reveal") {
        const std::vector<int> cards(n.begin() + 1, n.end());
        std::vector<int>& known = hand(s);
        if (cards.size() != known.size()) ++wrong_;
        for (size_t i = 0; i < known.size() && i < cards.size(); ++i)
            if (known[i] != 0 && known[i] != cards[i]) ++wrong_;
        known = cards;
        return "";
    }
    return "not a line of this table: " + verb.substr(0, 20);
}
