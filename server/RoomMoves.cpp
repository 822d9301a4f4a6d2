/*
 * Turns a player's line of text into a Decision, or into a sentence saying why it is refused.
 * Judge takes one of three paths: a standing basra prompt, a turn with nothing drawn yet, or a
 * turn with a drawn card, whose power decides which verbs are allowed. Seats named in the text
 * become positions among the other hands through OtherIndex, and slots are checked before they are
 * stored. CleanName stands apart and filters a raw name down to short, well-formed text.
 */
#include "RoomMoves.h"

#include "TableRules.h"

namespace room {

namespace {

// A small count written in decimal digits only ("-1", "+2", "02x" are not).
bool Number(const std::string& w, int& out) { return online::Digits(w, 2, out); }

// Number admits no sign, so only the upper bound needs checking: with 4 cards "3" passes and "4"
// does not, and with none every slot fails.
bool Slot(const std::string& w, int cards, int& out) { return Number(w, out) && out < cards; }

// An own slot that holds a card (an entry of 0 is an empty place).
bool Own(const BotView& v, const std::string& w, int& out) {
    // Parsed into a local so that out stays untouched when the slot is refused.
    int slot = -1;
    if (!Slot(w, static_cast<int>(v.hand.size()), slot) || v.hand[static_cast<size_t>(slot)] == 0) return false;
    out = slot;
    return true;
}

// Slot `w` of other hand `other`, holding a card.
bool Others(const Ask& ask, int other, const std::string& w, int& out) {
    // other must already be a valid index, as OtherIndex returns it; it is used here without a
    // bounds check.
    int slot = -1;
    if (!Slot(w, ask.view.otherHands[static_cast<size_t>(other)], slot)) return false;
    // The held flags are optional: a hand without an entry is judged by its card count alone.
    if (static_cast<size_t>(other) < ask.othersHeld.size()) {
        const auto& held = ask.othersHeld[static_cast<size_t>(other)];
        if (static_cast<size_t>(slot) >= held.size() || !held[static_cast<size_t>(slot)]) return false;
    }
    out = slot;
    return true;
}

} // namespace

// Other hands are numbered by seat with the mover left out. For mover 1 of 4, seats 0, 2 and 3
// become 0, 1 and 2; the mover's own seat and seats out of range give -1.
int OtherIndex(int mover, int seat, int seats) {
    if (seat < 0 || seat >= seats || seat == mover) return -1;
    return seat < mover ? seat : seat - 1;
}

// Returns "" when the move is accepted and a reason otherwise. The choice is built in d and copied
// to out only on success, so a refused line never leaves out half filled.
std::string Judge(const Ask& ask, const std::string& line, Decision& out) {
    const BotView& v = ask.view;
    const std::vector<std::string> w = Words(line);
    if (w.empty()) return "an empty move";
    const int cards = static_cast<int>(v.hand.size());
    const std::string& verb = w[0];
    // Counts the words after the verb. It is tested before w[1] and later words are read, which
    // keeps those reads in range.
    auto arity = [&](size_t n) { return w.size() == n + 1; };
    Decision d = Decision::Of(Decision::Act::Draw, -1, v.knowing);
    // A standing prompt comes before everything else: no other verb is accepted, and the slot
    // comes from the ask, not from the player.
    if (ask.prompt >= 0) {
        if (verb != "basra" || !arity(1) || (w[1] != "yes" && w[1] != "no")) return "the basra prompt stands: basra yes or basra no";
        d.act = w[1] == "yes" ? Decision::Act::Basra : kBasraNo;
        d.slot = ask.prompt;
        out = d;
        return "";
    }
    const std::string slots = "one of your slots that holds a card, 0 to " + std::to_string(cards - 1);
    // A drawn value of 0 means no card has been drawn yet.
    if (v.drawn == 0) {
        if (verb == "draw" && arity(0)) {
            d.act = Decision::Act::Draw;
        } else if (verb == "scrow" && arity(0)) {
            d.act = Decision::Act::Scrow;
        } else if (verb == "take-pile" && arity(1)) {
            if (v.pileTop == 0) return "the pile is empty: draw from the deck";
            if (!table::TakeableFromPile(v.pileTop)) return "an 11, 12 or 13 on the pile cannot be taken: draw from the deck";
            if (!Own(v, w[1], d.slot)) return "take-pile needs " + slots;
            d.act = Decision::Act::TakePile;
        } else if (verb == "basra" && arity(1)) {
            if (!ask.basra) return "a basra is tried from the first seat only: draw, take-pile SLOT or scrow";
            if (v.pileTop == 0) return "the pile is empty: no basra";
            if (!Own(v, w[1], d.slot)) return "basra needs " + slots;
            d.act = Decision::Act::Basra;
        } else if (verb == "keep" || verb == "pass" || verb == "swap" || verb == "look-all" || verb == "throw") {
            // Verbs that belong after the draw get their own answer, so the player learns that the
            // order is wrong and not the word.
            return "\"" + verb + "\" comes after a draw: draw, take-pile SLOT or scrow first";
        } else {
            return std::string("not a move here: draw, take-pile SLOT") + (ask.basra ? ", basra SLOT" : "") + " or scrow";
        }
        out = d;
        return "";
    }
    const table::Power power = table::PowerOf(v.drawn);
    if (verb == "keep" && arity(1)) {
        if (!Own(v, w[1], d.slot)) return "keep needs " + slots;
        d.act = Decision::Act::Keep;
    } else if (verb == "pass" && arity(0)) {
        // Cards that need a target cannot simply be passed. A 12 can: passing it becomes a look at
        // every hand with no cards named.
        if (power == table::Power::Swap) return "a discarded 11 swaps: swap SLOT SEAT SLOT (or keep SLOT)";
        if (power == table::Power::Throw) return "a discarded 13 throws a card: throw SLOT (or keep SLOT)";
        d.act = power == table::Power::LookAll ? Decision::Act::LookAll : Decision::Act::Discard;
    } else if (verb == "look-all" && (arity(0) || w.size() == v.otherHands.size() + 2)) {
        // Besides the bare form, this takes one word per seat, the player's own included: with 3
        // other hands the line has 5 words.
        if (power != table::Power::LookAll) return "only a drawn 12 looks at every hand";
        d.act = Decision::Act::LookAll;
        const int seats = static_cast<int>(v.otherHands.size()) + 1;
        // -1 marks a hand for which no card was named. The bare form leaves lookAt as it was and
        // skips the loop.
        if (!arity(0)) d.lookAt.assign(v.otherHands.size(), -1);
        for (int seat = 0; !arity(0) && seat < seats; ++seat) {
            const std::string& pick = w[static_cast<size_t>(seat) + 1];
            if (pick == "-") continue;
            // The player's own pick goes to slot and the others to lookAt. For seat 1 of 3,
            // "look-all 2 0 -" sets lookAt[0] to 2 and slot to 0, and leaves lookAt[1] at -1.
            const int other = OtherIndex(ask.seat, seat, seats);
            int slot = -1;
            // seat is always in range here, so a negative index can only mean the player's own
            // hand. The message repeats at most four bytes of the word, which keeps it short.
            if (other < 0 ? !Own(v, pick, slot) : !Others(ask, other, pick, slot))
                return "look-all names a card for each seat in seat order (or -): seat " + std::to_string(seat) +
                       " has no card in slot " + pick.substr(0, 4);
            if (other < 0) d.slot = slot;
            else d.lookAt[static_cast<size_t>(other)] = slot;
        }
    } else if (verb == "throw" && arity(1)) {
        if (power != table::Power::Throw) return "only a drawn 13 throws a card";
        if (!Own(v, w[1], d.slot)) return "throw needs " + slots;
        d.act = Decision::Act::Throw;
    } else if (verb == "look" && (arity(1) || arity(2))) {
        if (power == table::Power::LookOwn) {
            if (!arity(1) || !Own(v, w[1], d.slot)) return "a drawn 7 or 8 looks at one of your cards: look SLOT";
            d.act = Decision::Act::LookOwn;
        } else if (power == table::Power::LookOther) {
            const int seats = static_cast<int>(v.otherHands.size()) + 1;
            int seat = -1, other = -1;
            // The order matters: the word count guards w[1] and w[2], and the seat must parse
            // before OtherIndex can map it.
            if (!arity(2) || !Number(w[1], seat) || (other = OtherIndex(ask.seat, seat, seats)) < 0)
                return "a drawn 9 or 10 looks at another player's card: look SEAT SLOT";
            if (!Others(ask, other, w[2], d.takeSlot)) return "that player has no card in that slot";
            d.takeFrom = other;
            d.act = Decision::Act::LookOther;
        } else {
            return "only a drawn 7 to 10 looks at a card";
        }
    } else if (verb == "swap" && arity(3)) {
        if (power != table::Power::Swap) return "only a drawn 11 swaps";
        const int seats = static_cast<int>(v.otherHands.size()) + 1;
        int seat = -1, other = -1;
        if (!Own(v, w[1], d.slot)) return "swap needs " + slots + ", first";
        if (!Number(w[2], seat) || (other = OtherIndex(ask.seat, seat, seats)) < 0)
            return "swap needs another player's seat second";
        if (!Others(ask, other, w[3], d.takeSlot)) return "that player has no card in that slot";
        // takeFrom is an index among the other hands, not a seat. For seat 2 of 4, "swap 0 3 1"
        // gives slot 0, takeFrom 2 and takeSlot 1.
        d.takeFrom = other;
        d.act = Decision::Act::Swap;
    } else if (verb == "draw" || verb == "take-pile" || verb == "scrow" || verb == "basra") {
        return "you have drawn already: keep SLOT or pass";
    } else {
        return "not a move here: keep SLOT, pass, look SLOT, look SEAT SLOT, swap SLOT SEAT SLOT, look-all [SLOT...] or throw SLOT";
    }
    out = d;
    return "";
}

// Keeps at most 20 characters, counted as UTF-8 sequences and not bytes, so the result can be up
// to 80 bytes long. It is empty when nothing usable remains.
std::string CleanName(const std::string& raw) {
    std::string out;
    int chars = 0;
    for (size_t i = 0; i < raw.size() && chars < 20;) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        // The lead byte's high bits give the sequence length: 0xC3 gives 2, while a continuation
        // byte such as 0xA9 gives 0 and is dropped below.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > raw.size()) {
            ++i; // a stray byte: dropped
            continue;
        }
        bool whole = true;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(raw[i + k]) & 0xC0) != 0x80) whole = false;
        // Only the lead byte is dropped, so a good character after it survives: 0xC3 followed by
        // "A" yields "A".
        if (!whole) {
            ++i;
            continue;
        }
        // Control characters, line breaks among them, are left out and do not count towards the
        // 20.
        if (len == 1 && (c < 0x20 || c == 0x7F)) {
            ++i;
            continue;
        }
        // Spaces are skipped until something has been kept; inner ones stay, and trailing ones are
        // trimmed after the loop.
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
