/*
 * Keeps one program-wide list of stacked card IDs, and builds the standard one afresh.
 */
#include "DeckSetup.h"

std::vector<int>& DeckSetup::Deck() {
    static std::vector<int> deck;
    return deck;
}

std::vector<int> DeckSetup::StandardDeck() {
    std::vector<int> ids;
    for (int id = 1; id <= 13; ++id)
        for (int k = 0; k < 4; ++k) ids.push_back(id);
    return ids;
}
