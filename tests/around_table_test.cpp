// What a player finds around the table: a new deal every launch, ...
#include <gtest/gtest.h>

#include "CardID.h"
#include "PlayerControl.h"
#include "ToolsTable.h"
#include "platform/random/Random.h"

namespace {

// The cards of the human's first hand, dealt from `seed` on a four-player table.
std::vector<int> FirstHand(uint64_t seed) {
    eng::Random::Seed(seed);
    tools::Table table;
    EXPECT_TRUE(table.PressButton("Play offline"));
    table.Frame();
    EXPECT_TRUE(table.PressButton("4 players"));
    table.Frame();
    for (int f = 0; f < 60 * 30 && !(table.PC() && table.PC()->CanPlay); ++f) table.Frame();
    std::vector<int> ids;
    if (table.PC())
        for (eng::GameObject* c : table.PC()->Cards) ids.push_back(c ? c->GetComponent<CardID>()->ID : 0);
    eng::Random::Seed(1);
    return ids;
}

} // namespace

TEST(NewDealEveryLaunch, TwoLaunchesTakeDifferentSeedsAndDealDifferentHands) {
    const uint64_t a = eng::Random::FreshSeed(), b = eng::Random::FreshSeed();
    EXPECT_NE(a, b);
    EXPECT_LT(a, 1000000000000ull) << "a launch's seed can be typed back as --seed";
    // Five more launches: four ranks in the same order repeat by chance about once in 30000.
    const std::vector<int> first = FirstHand(a);
    ASSERT_EQ(first.size(), 4u);
    int same = 0;
    for (int i = 0; i < 5; ++i) same += FirstHand(eng::Random::FreshSeed()) == first;
    EXPECT_EQ(same, 0);
    EXPECT_EQ(FirstHand(a), first) << "a seed given back deals the same hand";
}
