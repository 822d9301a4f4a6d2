// The bots' levels: Easy and Hard beside Normal. Each level decides from what its seat may
// know and nothing more; their own rules in a table of cases; Hard's memory at a real table.
#include <random>

#include "BotLevels.h"
#include "GameSettings.h"
#include "TestGame.h"

namespace {

const BotPolicy* const kPolicies[] = {&EasyPolicy::Get(), &NormalPolicy::Get(), &HardPolicy::Get()};

// The entries of its own hand a seat may read for this view: the leading `knowing` ones, one
// more for each known low card after a draw (the rules' learning), and, for a policy that
// remembers, every card it has seen.
std::vector<bool> Readable(const BotPolicy& p, const BotView& v) {
    const int n = static_cast<int>(v.hand.size());
    int k = std::min(v.knowing, n);
    if (v.drawn != 0)
        for (int i = 0; i < k; ++i)
            if (v.hand[static_cast<size_t>(i)] <= NormalPolicy::kLearnsFrom && k < n) k += 1;
    std::vector<bool> readable(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i)
        readable[static_cast<size_t>(i)] = i < k || (p.Remembers() && v.seen[static_cast<size_t>(i)] != 0);
    return readable;
}

// Every policy, on many views: changing any card its seat has not seen changes nothing of
// what it decides. (The other hands' true cards are not in a view at all: only what the seat
// remembers of them.)
TEST(BotLevels, NoPolicyReadsACardItsSeatHasNotSeen) {
    std::mt19937 rng(25);
    auto id = [&] { return static_cast<int>(rng() % 13) + 1; };
    int mutated = 0;
    for (int round = 0; round < 3000; ++round) {
        BotView v;
        const int n = 1 + static_cast<int>(rng() % 5);
        for (int i = 0; i < n; ++i) v.hand.push_back(id());
        v.knowing = static_cast<int>(rng() % static_cast<unsigned>(n + 1));
        v.pileTop = rng() % 4 == 0 ? 0 : id();
        v.drawn = rng() % 3 == 0 ? 0 : id();
        v.chance = static_cast<int>(rng() % 100);
        for (int i = 0; i < n; ++i) v.seen.push_back(rng() % 3 == 0 ? v.hand[static_cast<size_t>(i)] : 0);
        for (int o = 0; o < 3; ++o) {
            v.otherHands.push_back(4);
            v.othersSeen.push_back({});
            for (int i = 0; i < 4; ++i) v.othersSeen.back().push_back(rng() % 3 == 0 ? id() : 0);
        }
        for (const BotPolicy* p : kPolicies) {
            const Decision d = p->Decide(v);
            const std::vector<bool> readable = Readable(*p, v);
            for (int i = 0; i < n; ++i) {
                if (readable[static_cast<size_t>(i)]) continue;
                for (int other = 1; other <= 13; ++other) {
                    BotView w = v;
                    w.hand[static_cast<size_t>(i)] = other;
                    ASSERT_EQ(p->Decide(w), d) << p->Name() << " read entry " << i << " it has not seen (view " << round << ")";
                    ++mutated;
                }
            }
        }
    }
    EXPECT_GT(mutated, 10000);
}

struct LevelCase {
    const char* name;
    const BotPolicy* policy;
    std::vector<int> hand;
    int knowing;
    std::vector<int> seen;
    std::vector<std::vector<int>> othersSeen;
    int pileTop, drawn, chance;
    Decision::Act act;
    int slot;
    int takeFrom = -1, takeSlot = -1;
};

TEST(BotLevels, EachLevelPlaysByItsOwnRules) {
    using A = Decision::Act;
    const BotPolicy* easy = &EasyPolicy::Get();
    const BotPolicy* hard = &HardPolicy::Get();
    const LevelCase cases[] = {
        // Easy: Normal's rules, but it never takes the pile's top, and it forgets.
        {"EasyLeavesTheLowPileTop", easy, {2, 9, 8, 8}, 2, {}, {}, 4, 0, 50, A::Draw, -1},
        {"EasyRemembersMostTurns", easy, {5, 9, 8, 8}, 2, {}, {}, 0, 6, 90, A::Keep, 1},
        {"EasyForgetsItsNine", easy, {5, 9, 8, 8}, 2, {}, {}, 0, 6, 10, A::Discard, -1},
        // Hard: the highest known card is the one to replace, throw or give away.
        {"HardKeepsOverItsHighestKnown", hard, {5, 4, 9, 7}, 2, {0, 0, 9, 0}, {}, 0, 6, -1, A::Keep, 2},
        {"HardKeepsALowCardInPlaceOfAnUnknownOne", hard, {5, 4, 9, 7}, 2, {}, {}, 0, 2, -1, A::Keep, 2},
        {"HardDiscardsWhatDoesNotHelp", hard, {5, 4, 9, 7}, 2, {}, {}, 0, 7, -1, A::Discard, -1},
        {"HardThrowsItsHighestKnown", hard, {4, 8, 6, 6}, 2, {0, 0, 0, 10}, {}, 0, 13, -1, A::Throw, 3},
        {"HardThrowsAnUnknownCardOverLowKnownOnes", hard, {4, 5, 6, 6}, 2, {}, {}, 0, 13, -1, A::Throw, 2},
        {"HardSwapsHighForTheLowestItKnowsOfAnother", hard, {4, 9, 6, 6}, 2, {}, {{0, 7, 0, 0}, {0, 0, 2, 0}}, 0, 11, -1,
         A::Swap, 1, 1, 2},
        {"HardKeepsItsElevenToItselfWhenNothingHelps", hard, {4, 5, 6, 6}, 4, {}, {{0, 7, 0, 0}}, 0, 11, -1, A::Discard, -1},
        {"HardTakesALowPileTop", hard, {4, 9, 6, 6}, 2, {}, {}, 3, 0, -1, A::TakePile, 1},
        {"HardLeavesAMiddlePileTop", hard, {4, 6, 6, 6}, 2, {}, {}, 5, 0, -1, A::Draw, -1},
        // Hard calls when its known total is low for what it does not know.
        {"HardCallsAtTenKnowingAll", hard, {1, 2, 3, 4}, 4, {}, {}, 0, 0, -1, A::Scrow, -1},
        {"HardPlaysOnAtElevenKnowingAll", hard, {1, 2, 3, 5}, 4, {}, {}, 0, 0, -1, A::Draw, -1},
        {"HardCallsAtFourWithOneUnknown", hard, {1, 2, 1, 9}, 2, {0, 0, 1, 0}, {}, 0, 0, -1, A::Scrow, -1},
        {"HardPlaysOnAtFiveWithOneUnknown", hard, {1, 2, 2, 9}, 2, {0, 0, 2, 0}, {}, 0, 0, -1, A::Draw, -1},
        {"HardNeverCallsWithTwoUnknown", hard, {1, 1, 9, 9}, 2, {}, {}, 0, 0, -1, A::Draw, -1},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        BotView v;
        v.hand = c.hand;
        v.knowing = c.knowing;
        v.seen = c.seen.empty() ? std::vector<int>(c.hand.size(), 0) : c.seen;
        v.othersSeen = c.othersSeen;
        v.otherHands.assign(c.othersSeen.size(), 4);
        v.pileTop = c.pileTop;
        v.drawn = c.drawn;
        v.chance = c.chance;
        const Decision d = c.policy->Decide(v);
        EXPECT_EQ(NameOf(d.act), std::string(NameOf(c.act)));
        EXPECT_EQ(d.slot, c.slot);
        EXPECT_EQ(d.takeFrom, c.takeFrom);
        EXPECT_EQ(d.takeSlot, c.takeSlot);
    }
}

// At a real table: Hard remembers what it was shown, and not what it was not.
TEST(BotLevels, HardRemembersWhatItSawAndNothingElse) {
    GameSettings::play().bots = BotLevel::Hard;
    // The human 5 5 5 5 draws a 1 and keeps it over its first 5; the bot 6 6 6 6 draws a 12
    // and looks at one card of each hand (the first, with every random pick 0).
    TestGame t(TestGame::Deck(2, {{5, 5, 5, 5}, {{6, 7, 8, 9}}, {1, 12}}));
    t.StartTable(2);
    t.DealAndWaitForHuman();
    BotController* bot = t.Bot(0);
    ASSERT_NE(bot->memory, nullptr);
    EXPECT_EQ(bot->policy, &HardPolicy::Get());
    EXPECT_EQ(bot->memory->SeenIn(bot->Cards), (std::vector<int>{6, 7, 0, 0})) << "the deal shows it two cards";
    EXPECT_EQ(bot->memory->SeenIn(t.PC()->Cards), (std::vector<int>{0, 0, 0, 0}));
    t.Tap(t.Find("Deck"));
    t.Tap(t.PC()->Cards[0]);
    ASSERT_TRUE(t.RunUntil([&] { return !t.PC()->Cards.empty() && table::IdOf(t.PC()->Cards[0]) == 1 && t.GM()->LastCard; }));
    ASSERT_TRUE(t.RunUntil([&] { return bot->WatingCart != nullptr; }, 10.0)) << "the bot never drew";
    EXPECT_EQ(bot->memory->SeenIn(t.PC()->Cards)[0], 0) << "the human's drawn 1 was never shown to it";
    EXPECT_TRUE(bot->memory->Saw(t.GM()->LastCard)) << "the 5 went onto the pile face up";
    ASSERT_TRUE(t.RunUntil([&] { return t.PC()->CanPlay; }, 15.0));
    EXPECT_EQ(bot->memory->SeenIn(t.PC()->Cards)[0], 1) << "its look showed it the human's first card";
    GameSettings::play() = {};
}

} // namespace
