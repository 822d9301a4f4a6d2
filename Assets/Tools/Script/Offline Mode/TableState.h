#pragma once
// The whole table as one plain value: the deck, the pile, every hand, what each bot knows, the
// human's turn, every move under way, the round and the match's scores. `TableStateOf` makes
// it from the live table in one pass; nothing in it points into the scene, so two states can
// be compared (a table rebuilt from a record against the one that was saved, a tutorial step
// against what it expects) and kept after their scene is gone.
//
// Cards are named by `CardRef`: the card's ID and its place in the round's card list (`cards`:
// every card object of the round, in the order they were made, which is the order they came
// off the deck). A reference to an object that is no card of this round keeps its name in
// `strangers` instead.
#include <string>
#include <vector>

#include "PlayerControl.h"

class GameMaster;

struct CardRef {
    int id = 0;     // the card's ID (0: none)
    int index = -1; // entry in TableState::cards; -1 none; -2 - k: TableState::strangers[k]
    bool operator==(const CardRef&) const = default;
    bool none() const { return index == -1; }
    bool card() const { return index >= 0; }
};

struct TableState {
    struct Card {
        std::string name; // the object's name
        int id = 0;
        bool shown = true; // active (a card under the pile is hidden)
        bool operator==(const Card&) const = default;
    };
    struct Hand {
        std::string player;         // the player's object name ("PC", "Bot1")
        std::vector<CardRef> cards; // slot by slot; none for an empty entry
        int markers = 0;            // slot markers
        bool operator==(const Hand&) const = default;
    };
    // The human's turn: its mode flags and the cards its moves hold.
    struct Human {
        Hand hand;
        HumanTurn turn = HumanTurn::Waiting;
        std::string turnText; // DescribeHumanTurn
        bool canPlay = false, scrowed = false, passOrNot = false, takeIt = false, takeItFromGround = false,
             takeInGround = false, change = false, look = false, remove = false, lookInYourCart = false,
             lookInAnotherCard = false, prompt = false;
        int looked = 0; // DoneCardLooking
        CardRef held, replaced, thrown, penalty, swapOwn, swapOther; // WatingCart, oldCard, removedCard, GetLastCardBasra, FirstCard, ScondCard
        bool operator==(const Human&) const = default;
    };
    struct Bot {
        Hand hand;
        int knowing = 0;      // CardsKnowing
        bool called = false;  // winner
        bool keeping = false, discarding = false, takingPile = false, throwing = false; // TakeIt, PassOrNot, TakeInGround, remove
        bool busy = false;    // a timed step of its move is running
        CardRef held, replaced, thrown, swapOwn, swapOther; // WatingCart, oldCard, removedCard, FirstCard, ScondCard
        bool operator==(const Bot&) const = default;
    };

    std::string table;              // the table controller's object name
    std::vector<Card> cards;        // every card of the round, in the order they were made
    std::vector<std::string> strangers; // objects named where a card should be, that are none
    std::vector<int> deck;          // the templates' IDs, in the deck's order
    CardRef pileTop;
    std::vector<CardRef> underPile; // oldest first
    CardRef dealing;                // the card being dealt
    bool dealt = false;             // GameStart
    int nextBot = 0;                // botNumper
    Human human;
    std::vector<Bot> bots;          // in turn order
    int round = -1;                 // the match record's round (-1: no record)
    std::vector<std::vector<std::string>> scores; // each round's list, as the record holds it

    bool operator==(const TableState&) const = default;
    // The card a reference names (null for none and strangers).
    const Card* CardOf(const CardRef& ref) const {
        return ref.card() && ref.index < static_cast<int>(cards.size()) ? &cards[static_cast<size_t>(ref.index)] : nullptr;
    }
    // The name of the object a reference names ("" for none).
    std::string NameOf(const CardRef& ref) const;
};

// The live table as a state.
TableState TableStateOf(const GameMaster& gm);
// "" for equal states, else the first field that differs and both values, in one line:
// "bots[0].knowing: 2 / 3" (for a check that compares a rebuilt table with a saved one).
std::string FirstDifference(const TableState& a, const TableState& b);
