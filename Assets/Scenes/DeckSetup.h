#pragma once
// Settings read when a table scene is built. Tests and tools stack the deck here.
#include <vector>

struct DeckSetup {
    // When not empty, the deck's templates carry these IDs in this order instead of the
    // standard 52 cards (four of each ID 1 to 13).
    static std::vector<int>& Deck();
    static std::vector<int> StandardDeck();
};
