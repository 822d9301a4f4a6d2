#include "RoomMoves.h"

#include "TableRules.h"

namespace room {

namespace {

// A small count written in decimal digits only ("-1", "+2", "02x" are not).
bool Number(const std::string& w, int& out) { return online::Digits(w, 2, out); }

bool Slot(const std::string& w, int cards, int& out) { return Number(w, out) && out < cards; }

} // namespace

int OtherIndex(int mover, int seat, int seats) {
    if (seat < 0 || seat >= seats || seat == mover) return -1;
    return seat < mover ? seat : seat - 1;
}

std::string Judge(const Ask& ask, const std::string& line, Decision& out) {
    const BotView& v = ask.view;
    const std::vector<std::string> w = Words(line);
    if (w.empty()) return "an empty move";
    const int cards = static_cast<int>(v.hand.size());
    const std::string& verb = w[0];
    auto arity = [&](size_t n) { return w.size() == n + 1; };
    Decision d = Decision::Of(Decision::Act::Draw, -1, v.knowing);
    if (v.drawn == 0) {
        if (verb == "draw" && arity(0)) {
            d.act = Decision::Act::Draw;
        } else if (verb == "scrow" && arity(0)) {
            d.act = Decision::Act::Scrow;
        } else if (verb == "take-pile" && arity(1)) {
            if (v.pileTop == 0) return "the pile is empty: draw from the deck";
            if (!table::TakeableFromPile(v.pileTop)) return "an 11, 12 or 13 on the pile cannot be taken: draw from the deck";
            if (!Slot(w[1], cards, d.slot)) return "take-pile needs one of your slots, 0 to " + std::to_string(cards - 1);
            d.act = Decision::Act::TakePile;
        } else if (verb == "keep" || verb == "pass" || verb == "swap" || verb == "look-all" || verb == "throw") {
            return "\"" + verb + "\" comes after a draw: draw, take-pile SLOT or scrow first";
        } else {
            return "not a move here: draw, take-pile SLOT or scrow";
        }
        out = d;
        return "";
    }
    const table::Power power = table::PowerOf(v.drawn);
    if (verb == "keep" && arity(1)) {
        if (!Slot(w[1], cards, d.slot)) return "keep needs one of your slots, 0 to " + std::to_string(cards - 1);
        d.act = Decision::Act::Keep;
    } else if (verb == "pass" && arity(0)) {
        if (power == table::Power::Swap) return "a discarded 11 swaps: swap SLOT SEAT SLOT (or keep SLOT)";
        if (power == table::Power::Throw) return "a discarded 13 throws a card: throw SLOT (or keep SLOT)";
        d.act = power == table::Power::LookAll ? Decision::Act::LookAll : Decision::Act::Discard;
    } else if (verb == "look-all" && arity(0)) {
        if (power != table::Power::LookAll) return "only a drawn 12 looks at every hand";
        d.act = Decision::Act::LookAll;
    } else if (verb == "throw" && arity(1)) {
        if (power != table::Power::Throw) return "only a drawn 13 throws a card";
        if (!Slot(w[1], cards, d.slot)) return "throw needs one of your slots, 0 to " + std::to_string(cards - 1);
        d.act = Decision::Act::Throw;
    } else if (verb == "look" && (arity(1) || arity(2))) {
        if (power == table::Power::LookOwn) {
            if (!arity(1) || !Slot(w[1], cards, d.slot)) return "a drawn 7 or 8 looks at one of your cards: look SLOT";
            d.act = Decision::Act::LookOwn;
        } else if (power == table::Power::LookOther) {
            const int seats = static_cast<int>(v.otherHands.size()) + 1;
            int seat = -1, other = -1;
            if (!arity(2) || !Number(w[1], seat) || (other = OtherIndex(ask.seat, seat, seats)) < 0)
                return "a drawn 9 or 10 looks at another player's card: look SEAT SLOT";
            if (!Slot(w[2], v.otherHands[static_cast<size_t>(other)], d.takeSlot)) return "that player has no such slot";
            d.takeFrom = other;
            d.act = Decision::Act::LookOther;
        } else {
            return "only a drawn 7 to 10 looks at a card";
        }
    } else if (verb == "swap" && arity(3)) {
        if (power != table::Power::Swap) return "only a drawn 11 swaps";
        const int seats = static_cast<int>(v.otherHands.size()) + 1;
        int seat = -1, other = -1;
        if (!Slot(w[1], cards, d.slot)) return "swap needs one of your slots first, 0 to " + std::to_string(cards - 1);
        if (!Number(w[2], seat) || (other = OtherIndex(ask.seat, seat, seats)) < 0)
            return "swap needs another player's seat second";
        if (!Slot(w[3], v.otherHands[static_cast<size_t>(other)], d.takeSlot))
            return "that player has no such slot";
        d.takeFrom = other;
        d.act = Decision::Act::Swap;
    } else if (verb == "draw" || verb == "take-pile" || verb == "scrow") {
        return "you have drawn already: keep SLOT or pass";
    } else {
        return "not a move here: keep SLOT, pass, look SLOT, look SEAT SLOT, swap SLOT SEAT SLOT, look-all or throw SLOT";
    }
    out = d;
    return "";
}

std::string CleanName(const std::string& raw) {
    std::string out;
    int chars = 0;
    for (size_t i = 0; i < raw.size() && chars < 20;) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > raw.size()) {
            ++i; // a stray byte: dropped
            continue;
        }
        bool whole = true;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(raw[i + k]) & 0xC0) != 0x80) whole = false;
        if (!whole) {
            ++i;
            continue;
        }
        if (len == 1 && (c < 0x20 || c == 0x7F)) {
            ++i;
            continue;
        }
        if (len == 1 && c == ' ' && out.empty()) {
            ++i;
            continue;
        }
        out.append(raw, i, len);
        ++chars;
        i += len;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

} // namespace room
