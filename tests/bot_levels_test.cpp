// The bots' levels: Easy and Hard beside Normal. Each level decides from what its seat may
// know and nothing more; their own rules in a table of cases; Hard's memory at a real table.
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "BotLevels.h"
#include "CardID.h"
#include "GameSettings.h"
#include "TestGame.h"
#include "ToolsAutoPlayer.h"
#include "ToolsMatch.h"

namespace {

constexpr int U = BotView::kUnseen;

// The entries of its own hand the rules let a bot read for this view: the leading `knowing`
// ones, and after a draw one more for each known card of 3 or less.
int RulesReadable(const BotView& v) {
    const int n = static_cast<int>(v.hand.size());
    int k = std::min(v.knowing, n);
    if (v.drawn != 0)
        for (int i = 0; i < k; ++i)
            if (v.hand[static_cast<size_t>(i)] <= NormalPolicy::kLearnsFrom && k < n) k += 1;
    return k;
}

// The rules' bot, on many views: changing a card outside its known entries and what they
// teach changes nothing of what it decides. (Easy and Hard are handed no card they were not
// shown: see the test at the table below.)
TEST(BotLevels, NormalReadsOnlyItsKnownEntriesAndWhatTheyTeach) {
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
        v.otherHands = {4, 4, 4};
        const Decision d = NormalPolicy::Get().Decide(v);
        for (int i = RulesReadable(v); i < n; ++i)
            for (int other = 1; other <= 13; ++other) {
                BotView w = v;
                w.hand[static_cast<size_t>(i)] = other;
                if (i < RulesReadable(w)) continue; // a low card learned on the way
                ASSERT_EQ(NormalPolicy::Get().Decide(w), d) << "read entry " << i << " it does not know (view " << round << ")";
                ++mutated;
            }
    }
    EXPECT_GT(mutated, 5000);
}

struct LevelCase {
    const char* name;
    const BotPolicy* policy;
    std::vector<int> hand; // as the seat was shown it (U: not seen)
    std::vector<std::vector<int>> othersSeen;
    int pileTop, drawn, chance;
    Decision::Act act;
    int slot;
    int takeFrom = -1, takeSlot = -1;
    int forget = -1;
};

TEST(BotLevels, EachLevelPlaysByItsOwnRules) {
    using A = Decision::Act;
    const BotPolicy* easy = &EasyPolicy::Get();
    const BotPolicy* hard = &HardPolicy::Get();
    const LevelCase cases[] = {
        // Easy: Normal's rules over the cards it was shown, but it never takes the pile's top,
        // learns nothing, and forgets the last card it knew one draw in four.
        {"EasyLeavesTheLowPileTop", easy, {2, 9, U, U}, {}, 4, 0, 50, A::Draw, -1},
        {"EasyRemembersMostTurns", easy, {5, 9, U, U}, {}, 0, 6, 90, A::Keep, 1},
        {"EasyForgetsItsNine", easy, {5, 9, U, U}, {}, 0, 6, 10, A::Discard, -1, -1, -1, 1},
        {"EasyForgetsBelowItsBoundary", easy, {5, 9, U, U}, {}, 0, 6, EasyPolicy::kForgetChance - 1, A::Discard, -1, -1, -1, 1},
        {"EasyRemembersAtItsBoundary", easy, {5, 9, U, U}, {}, 0, 6, EasyPolicy::kForgetChance, A::Keep, 1},
        {"EasyKeepsOverAnyCardItWasShown", easy, {U, 2, U, 9}, {}, 0, 6, 90, A::Keep, 3},
        {"EasyLearnsNothingFromALowCard", easy, {2, 9, U, U}, {}, 0, 1, 90, A::Keep, 1},
        {"EasyCallsOnlyKnowingItAll", easy, {1, 2, 1, U}, {}, 0, 0, 50, A::Draw, -1},
        {"EasyCallsAtSevenKnowingAll", easy, {1, 2, 1, 3}, {}, 0, 0, 50, A::Scrow, -1},
        {"EasyThrowsTheFirstCardItKnows", easy, {U, 4, 9, U}, {}, 0, 13, 90, A::Throw, 1},
        {"EasyDiscardsAThirteenKnowingNothing", easy, {U, U, U, U}, {}, 0, 13, 90, A::Discard, -1},
        // Hard: the highest known card is the one to replace, throw or give away.
        {"HardKeepsOverItsHighestKnown", hard, {5, 4, 9, U}, {}, 0, 6, -1, A::Keep, 2},
        {"HardKeepsALowCardInPlaceOfAnUnknownOne", hard, {5, 4, U, U}, {}, 0, 2, -1, A::Keep, 2},
        {"HardThrowsItsHighestKnown", hard, {4, 8, U, 10}, {}, 0, 13, -1, A::Throw, 3},
        {"HardThrowsAnUnknownCardOverLowKnownOnes", hard, {4, 5, U, U}, {}, 0, 13, -1, A::Throw, 2},
        {"HardSwapsHighForTheLowestItKnowsOfAnother", hard, {4, 9, U, U}, {{U, 7, U, U}, {U, U, 2, U}}, 0, 11, -1,
         A::Swap, 1, 1, 2},
        {"HardTakesALowPileTop", hard, {4, 9, U, U}, {}, 3, 0, -1, A::TakePile, 1},
        {"HardLeavesAMiddlePileTop", hard, {4, 6, U, U}, {}, 5, 0, -1, A::Draw, -1},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        BotView v;
        v.hand = c.hand;
        v.knowing = 2;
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
        EXPECT_EQ(d.forget, c.forget);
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
    EXPECT_EQ(bot->memory->SeenIn(bot->Cards), (std::vector<int>{6, 7, U, U})) << "the deal shows it two cards";
    EXPECT_EQ(bot->memory->SeenIn(t.PC()->Cards), (std::vector<int>{U, U, U, U}));
    t.Tap(t.Find("Deck"));
    t.Tap(t.PC()->Cards[0]);
    ASSERT_TRUE(t.RunUntil([&] { return !t.PC()->Cards.empty() && table::IdOf(t.PC()->Cards[0]) == 1 && t.GM()->LastCard; }));
    ASSERT_TRUE(t.RunUntil([&] { return bot->WatingCart != nullptr; }, 10.0)) << "the bot never drew";
    EXPECT_EQ(bot->memory->SeenIn(t.PC()->Cards)[0], U) << "the human's drawn 1 was never shown to it";
    EXPECT_TRUE(bot->memory->Saw(t.GM()->LastCard)) << "the 5 went onto the pile face up";
    ASSERT_TRUE(t.RunUntil([&] { return t.PC()->CanPlay; }, 15.0));
    EXPECT_EQ(bot->memory->SeenIn(t.PC()->Cards)[0], 1) << "its look showed it the human's first card";
    GameSettings::play() = {};
}

// ---- fair play at a real table ------------------------------------------------------------

// Which cards each bot seat was shown this round, told from the journal alone: the first two
// cards dealt to it, its own draws and looks, and every card that lay face up (taken from the
// pile, laid on it, a basra's cards).
class ShownCards {
public:
    ShownCards() : moves_(MoveJournal::Subscribe([this](const MoveEvent& e) { On(e); })) {}
    void NewRound() {
        mine_.clear();
        faceUp_.clear();
    }
    void Show(int seat, const eng::GameObject* card) { mine_[seat].insert(card); }
    bool Shown(int seat, const eng::GameObject* card) const {
        if (faceUp_.count(card)) return true;
        const auto it = mine_.find(seat);
        return it != mine_.end() && it->second.count(card) != 0;
    }

private:
    void On(const MoveEvent& e) {
        switch (e.move) {
        case Move::Draw:
        case Move::Look: Show(e.seat, e.card); break;
        case Move::TakePile:
        case Move::Discard:
        case Move::Throw: faceUp_.insert(e.card); break;
        case Move::Keep:
            faceUp_.insert(e.other);
            if (e.fromPile) faceUp_.insert(e.card);
            break;
        case Move::BasraRight:
        case Move::BasraWrong:
            faceUp_.insert(e.card);
            faceUp_.insert(e.other);
            break;
        default: break;
        }
    }
    std::map<int, std::set<const eng::GameObject*>> mine_;
    std::set<const eng::GameObject*> faceUp_;
    MoveJournal::Subscription moves_;
};

struct Fairness {
    int decisions = 0;
    int changed = 0;      // decisions that changed with a card the seat was never shown
    int beyondRules = 0;  // of them, with a card outside the entries the rules let it read
};

// Stands in for a bot's policy: at every decision, each own card the seat was never shown is
// changed to every other value, the bot builds its view again and the policy is asked again.
class Probe final : public BotPolicy {
public:
    Probe(const BotPolicy& inner, BotController& bot, int seat, const ShownCards& shown, Fairness& tally)
        : inner_(inner), bot_(bot), seat_(seat), shown_(shown), tally_(tally) {}
    Decision Decide(const BotView& v) const override {
        const Decision d = inner_.Decide(v);
        tally_.decisions += 1;
        bool changed = false, beyond = false;
        for (size_t i = 0; i < bot_.Cards.size(); ++i) {
            eng::GameObject* card = bot_.Cards[i];
            CardID* rec = card ? card->GetComponent<CardID>() : nullptr;
            if (!rec || shown_.Shown(seat_, card)) continue;
            const int truth = rec->ID;
            for (int other = 1; other <= 13; ++other) {
                if (other == truth) continue;
                rec->ID = other;
                BotView w = bot_.View(v.drawn);
                w.chance = v.chance;
                if (!(inner_.Decide(w) == d)) {
                    changed = true;
                    const int slot = static_cast<int>(i);
                    if (slot >= RulesReadable(v) && slot >= RulesReadable(w)) beyond = true;
                }
            }
            rec->ID = truth;
        }
        tally_.changed += changed ? 1 : 0;
        tally_.beyondRules += beyond ? 1 : 0;
        return d;
    }
    const char* Name() const override { return inner_.Name(); }
    bool Remembers() const override { return inner_.Remembers(); }
    bool WantsChance() const override { return inner_.WantsChance(); }

private:
    const BotPolicy& inner_;
    BotController& bot_;
    int seat_;
    const ShownCards& shown_;
    Fairness& tally_;
};

// Seeded matches, the auto-player in the human's seat, every bot's decisions probed.
Fairness ProbeMatches(BotLevel level, int players, std::initializer_list<uint64_t> seeds) {
    Fairness tally;
    GameSettings::play().bots = level;
    for (const uint64_t seed : seeds) {
        eng::Random::Seed(seed);
        tools::Game table;
        tools::AutoPlayer player(seed);
        tools::MatchRunner match(table, players);
        ShownCards shown;
        std::vector<std::unique_ptr<Probe>> probes;
        int loads = -1;
        bool dealt = false;
        const std::string fault = match.Play(4, [&] {
            if (table.InTable() && table.engine.scenesLoaded() != loads) {
                loads = table.engine.scenesLoaded();
                dealt = false;
                shown.NewRound();
                for (size_t b = 0; b < table.GM()->BC.size(); ++b) {
                    BotController* bot = table.GM()->BC[b];
                    probes.push_back(std::make_unique<Probe>(*bot->policy, *bot, static_cast<int>(b) + 1, shown, tally));
                    bot->policy = probes.back().get();
                }
            }
            // The deal over: each bot was shown the first two cards dealt to it.
            if (table.InTable() && !dealt && table.GM()->GameStart) {
                dealt = true;
                for (size_t b = 0; b < table.GM()->BC.size(); ++b)
                    for (size_t i = 0; i < 2 && i < table.GM()->BC[b]->Cards.size(); ++i)
                        shown.Show(static_cast<int>(b) + 1, table.GM()->BC[b]->Cards[i]);
            }
            player.BeforeFrame(table);
        });
        EXPECT_EQ(fault, "") << botlevel::Name(level) << ", " << players << " players, seed " << seed;
    }
    GameSettings::play() = {};
    std::printf("  %-6s %d players: %d decisions, %d changed with a card never shown (%d beyond the rules' entries)\n",
                botlevel::Name(level), players, tally.decisions, tally.changed, tally.beyondRules);
    return tally;
}

// Easy and Hard decide only from what their seat was shown: no decision of theirs changes when
// a card they never saw is another. Normal reads by the rules: whatever card stands in its
// leading known entries, and the entries its known low cards teach it after a draw, so its
// decisions do change with cards it never saw, but only with those.
TEST(BotLevels, AtTheTableNoDecisionChangesWithACardItsSeatWasNeverShown) {
    for (const int players : {2, 4}) {
        SCOPED_TRACE(std::to_string(players) + " players");
        for (const BotLevel level : {BotLevel::Easy, BotLevel::Hard}) {
            const Fairness f = ProbeMatches(level, players, {1, 2});
            EXPECT_GT(f.decisions, 50);
            EXPECT_EQ(f.changed, 0) << botlevel::Name(level) << " decided by a card its seat was never shown";
        }
        const Fairness normal = ProbeMatches(BotLevel::Normal, players, {1, 2});
        EXPECT_EQ(normal.beyondRules, 0) << "Normal read a card outside its known entries and what they teach";
        EXPECT_GT(normal.changed, 0) << "the rules' bot reads its known entries whatever card stands there";
    }
}

} // namespace
