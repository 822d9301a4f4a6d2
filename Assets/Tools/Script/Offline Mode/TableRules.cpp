/*
 * Answers questions about a card from its ID alone, with IdOf as the step from a scene object to
 * that ID. Nothing here keeps state or changes the table. PowerOf, PowerSign and PowerLegend
 * describe the same powers separately, so a change to one has to be made in the others.
 */
#include "TableRules.h"

#include "CardID.h"

namespace table {

// So 12 counts 10, while 7 counts 7.
int CardValue(int id) { return id >= 11 && id <= 13 ? 10 : id; }

int HandTotal(const std::vector<eng::GameObject*>& cards) {
    int total = 0;
    for (const eng::GameObject* c : cards)
        if (c) total += CardValue(IdOf(c));
    return total;
}

Power PowerOf(int id) {
    switch (id) {
    case 7:
    case 8: return Power::LookOwn;
    case 9:
    case 10: return Power::LookOther;
    case 11: return Power::Swap;
    case 12: return Power::LookAll;
    case 13: return Power::Throw;
    default: return Power::None;
    }
}

// An ID of 0, which IdOf gives for null, passes this test, so it does not tell whether there is a
// card.
bool TakeableFromPile(int id) { return id < 11 || id > 13; }

const char* PowerSign(Power power) {
    switch (power) {
    case Power::LookOwn: return "\u25c9";   // a fisheye
    case Power::LookOther: return "\u25ce"; // a bullseye
    case Power::Swap: return "\u21c4";      // two arrows
    case Power::LookAll: return "\u2605";   // a star
    case Power::Throw: return "\u2715";     // a cross
    case Power::None: break;
    }
    return "";
}

const char* PowerLegend() {
    return "\u25c9  7, 8: look at one of your cards\n"
           "\u25ce  9, 10: look at one card of another player\n"
           "\u21c4  11: swap one of your cards with one of another player\n"
           "\u2605  12: look at one card of every hand\n"
           "\u2715  13: throw one of your cards onto the pile";
}

bool ReadsAsAnotherUpsideDown(int id) { return id == 6 || id == 9; }

int IdOf(const eng::GameObject* card) {
    const CardID* rec = card ? card->GetComponent<CardID>() : nullptr;
    return rec ? rec->ID : 0;
}

} // namespace table
