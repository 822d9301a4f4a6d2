// The card-place check itself: on a table at rest it finds nothing; each way of losing,
// doubling, hiding or inventing a card is named in one line.
#include <functional>

#include "CardPlaces.h"
#include "HumanTable.h"

namespace {

using eng::GameObject;

// Damages a table at rest in one chosen way and checks that the card check reports it. Each row
// pairs a lambda that changes hands, markers or the pile directly with a phrase the report must
// contain. The test plays to the human's second turn, requires an empty report, applies the damage
// and reads the report again. Each row gets its own table, so damage from one case cannot reach
// the next.
struct Breakage {
    const char* name;
    std::function<void(HumanTable&)> breakIt;
    const char* says; // a phrase of the line
};

class CardPlaceFaults : public ::testing::TestWithParam<Breakage> {};

TEST_P(CardPlaceFaults, AreFoundAndNamed) {
    const Breakage& b = GetParam();
    HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 5}, {}));
    t.PlayToSecondTurn();
    // The table must be clean before the damage, or a fault that was already there could supply
    // the expected phrase.
    ASSERT_EQ(CheckCardPlaces(*t.GM()), "");
    b.breakIt(t);
    const std::string line = CheckCardPlaces(*t.GM());
    EXPECT_NE(line.find(b.says), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    CardPlaces, CardPlaceFaults,
    ::testing::Values(
        Breakage{"Lost",
                 [](HumanTable& t) {
                     // The entry and its marker go together, so the hand still has one marker per
                     // entry and the missing card is the fault left to find.
                     t.PC()->Cards.erase(t.PC()->Cards.begin());
                     t.PC()->CartPostion.erase(t.PC()->CartPostion.begin());
                 },
                 "is in no place (lost)"},
        Breakage{"TwoHandEntries", [](HumanTable& t) { t.Bot(0)->Cards[0] = t.PC()->Cards[0]; },
                 "is in two hand entries"},
        Breakage{"HandAndPile", [](HumanTable& t) { t.GM()->LastCard = t.PC()->Cards[0]; }, "is in two places"},
        Breakage{"HiddenInAHand", [](HumanTable& t) { t.PC()->Cards[1]->SetActive(false); },
                 "is hidden but not under the pile"},
        Breakage{"ShownUnderThePile", [](HumanTable& t) { t.GM()->RemovedCard[0]->SetActive(true); },
                 "is under the pile but shown"},
        Breakage{"NoCardOfTheRound", [](HumanTable& t) { t.PC()->Cards[0] = t.Find("Deck"); },
                 "names 'Deck', which is no card of this round"},
        Breakage{"PileWithoutTop", [](HumanTable& t) { t.GM()->LastCard = nullptr; }, "the pile has no top"},
        Breakage{"HoleInAnOpenTurn", [](HumanTable& t) { t.PC()->Cards[2] = nullptr; },
                 "PC.Cards[2] is empty while the human's turn is open"},
        Breakage{"MoreEntriesThanMarkers", [](HumanTable& t) { t.Bot(0)->Cards.push_back(nullptr); },
                 "Bot1 holds 5 entries but only 4 slot markers"},
        Breakage{"HeldAndInAHand",
                 [](HumanTable& t) {
                     t.TapDeck(); // the drawn card is held at the pile spot; a volume takes it too
                     // The hand has entries 0 to 3, so the pushed card becomes PC.Cards[4], the
                     // index the phrase names, while WatingCart still points to the same card.
                     t.PC()->Cards.push_back(t.PC()->WatingCart);
                 },
                 "is in a hand while its move holds it out of one: PC.Cards[4] and PC.WatingCart"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
