// A hand's volume keeps its owner's list through the real trigger pass: while the deal runs it
// appends and removes; in play it fills the first empty entry and empties entries in place;
// a collider not tagged "Card" is never taken. Cases run on the human's hand and on Bot1's.
#include "TestGame.h"
#include "TableMoves.h"
#include "TableRules.h"

#include <ostream>

namespace {

constexpr int kEmpty = -1; // an empty entry
constexpr int kNew = -2;   // the new card

// One step of a case: an object goes into the hand (onto slot 0's spot) or out of it (to
// the pile spot, which lies outside every hand), then a frame runs its trigger pass.
// 'N' is a new card drawn from the deck, 'H' the hand card at `index`.
struct Step {
    char who;
    bool in;
};

struct TriggerCase {
    const char* name;
    bool dealing;               // deal mode (the round has not started) or play mode
    bool tagged;                // the moving objects are tagged "Card"
    bool thrown;                // hand card `index` is first taken off both lists, as a throw does
    std::vector<size_t> holes;  // entries emptied first
    size_t index;
    std::vector<Step> steps;
    std::vector<std::vector<int>> lists; // the list after each step: hand card k, kEmpty or kNew
};

void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

const Step NIn{'N', true}, NOut{'N', false}, HIn{'H', true}, HOut{'H', false};

const TriggerCase kCases[] = {
    // play mode
    {"PlayFillsTheEmptyEntry", false, true, false, {2}, 0, {NIn}, {{0, 1, kNew, 3}}},
    {"PlayFillsTheFirstOfTwoEmptyEntries", false, true, false, {1, 3}, 0, {NIn}, {{0, kNew, 2, kEmpty}}},
    {"PlayIgnoresACardForAFullHand", false, true, false, {}, 0, {NIn, NOut}, {{0, 1, 2, 3}, {0, 1, 2, 3}}},
    {"PlayEmptiesALeavingCardsEntryInPlace", false, true, false, {1}, 3, {HOut}, {{0, kEmpty, 2, kEmpty}}},
    {"PlayKeepRefillsTheEntryTheLeavingCardEmptied", false, true, false, {}, 2, {HOut, NIn},
     {{0, 1, kEmpty, 3}, {0, 1, kNew, 3}}},
    {"PlayIgnoresAThrownCardLeaving", false, true, true, {}, 1, {HOut}, {{0, 2, 3}}},
    {"PlayIgnoresAnUntaggedCollider", false, false, false, {2}, 1, {NIn, HOut, NOut},
     {{0, 1, kEmpty, 3}, {0, 1, kEmpty, 3}, {0, 1, kEmpty, 3}}},
    // deal mode
    {"DealAppendsAnArrivingCard", true, true, false, {}, 0, {NIn}, {{0, 1, 2, 3, kNew}}},
    {"DealCardPassingThroughLeavesTheListAsItWas", true, true, false, {}, 0, {NIn, NOut},
     {{0, 1, 2, 3, kNew}, {0, 1, 2, 3}}},
    {"DealRemovesALeavingCardAndKeepsTheOrder", true, true, false, {}, 1, {HOut, HIn},
     {{0, 2, 3}, {0, 2, 3, 1}}},
    {"DealIgnoresALeavingCardNotInTheList", true, true, true, {}, 1, {HOut}, {{0, 2, 3}}},
    {"DealIgnoresAnUntaggedCollider", true, false, false, {}, 0, {NIn, HOut, NOut},
     {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}}},
};

class TriggerTest : public ::testing::TestWithParam<std::tuple<TriggerCase, bool>> {};

TEST_P(TriggerTest, TheHandsVolumeKeepsItsList) {
    const TriggerCase& c = std::get<0>(GetParam());
    const bool human = std::get<1>(GetParam());
    TestGame t({1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9});
    t.StartTable(2);
    t.DealAndWaitForHuman();
    GameMaster* gm = t.GM();
    std::vector<eng::GameObject*>& hand = human ? t.PC()->Cards : t.Bot(0)->Cards;
    std::vector<eng::GameObject*>& slots = human ? t.PC()->CartPostion : t.Bot(0)->CartPostion;
    const std::vector<eng::GameObject*> dealt = hand;
    ASSERT_EQ(dealt.size(), 4u);
    const glm::vec3 inside = dealt[0]->transform.position();
    const glm::vec3 outside(0.0f);

    eng::GameObject* fresh = table::DrawFromDeck(*gm); // appears at the pile spot
    t.Frame();
    ASSERT_EQ(hand, dealt) << "a card at the pile spot is in no hand";
    eng::GameObject* held = dealt[c.index];
    if (!c.tagged) fresh->tag = held->tag = "Untagged";
    if (c.dealing) gm->GameStart = false; // the volumes read the mode at every report
    for (size_t h : c.holes) hand[h] = nullptr;
    if (c.thrown) {
        hand.erase(hand.begin() + static_cast<long>(c.index));
        slots.erase(slots.begin() + static_cast<long>(c.index));
    }

    ASSERT_EQ(c.steps.size(), c.lists.size());
    for (size_t s = 0; s < c.steps.size(); ++s) {
        eng::GameObject* o = c.steps[s].who == 'N' ? fresh : held;
        o->transform.SetPosition(c.steps[s].in ? inside : outside);
        t.Frame();
        std::vector<eng::GameObject*> want;
        for (int k : c.lists[s])
            want.push_back(k == kEmpty ? nullptr : k == kNew ? fresh : dealt[static_cast<size_t>(k)]);
        EXPECT_EQ(hand, want) << "after step " << s + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerTest, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Human" : "_Bot1");
                         });

} // namespace
