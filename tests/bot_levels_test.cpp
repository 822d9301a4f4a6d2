// The bots' levels: Easy and Hard beside Normal. Normal reads by the rules (its known entries
// and what they teach); Easy and Hard decide only from what their seat was shown, checked at a
// real table; each level's rules in a table of cases; Hard's memory and moves at a real table.
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "BotLevels.h"
#include "CardID.h"
#include "GameSettings.h"
#include "BotTable.h"
#include "CardPlaces.h"
#include "TablePlumbing.h"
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
    std::vector<int> lookAt = {};
    std::vector<std::vector<bool>> othersKept = {};
    std::vector<int> unseen = {}; // by ID; empty: every card of the deck unseen alike
};

TEST(BotLevels, EachLevelPlaysByItsOwnRules) {
    using A = Decision::Act;
    const BotPolicy* easy = &EasyPolicy::Get();
    const BotPolicy* hard = &HardPolicy::Get();
    const int forgets = EasyPolicy::kForgetChance;
    const std::vector<std::vector<int>> noneSeen = {{U, U, U, U}};
    const std::vector<int> onlyAcesLeft = {0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const LevelCase cases[] = {
        // Easy: Normal's rules over the cards it was shown, with nothing learned; it never takes
        // the pile's top, and at a draw one time in four it forgets the last card it knew (while
        // it knows more than two).
        {"EasyLeavesTheLowPileTop", easy, {2, 9, U, U}, {}, 4, 0, 50, A::Draw, -1},
        {"EasyKeepsOverAKnownCard", easy, {5, 9, U, U}, {}, 0, 6, 90, A::Keep, 1},
        {"EasyKeepsOverAnyCardItWasShown", easy, {U, 2, U, 9}, {}, 0, 6, 90, A::Keep, 3},
        {"EasyKeepsAnEqualCardOut", easy, {5, 9, U, U}, {}, 0, 9, 90, A::Discard, -1},
        {"EasyForgetsItsNine", easy, {5, 4, 9, U}, {}, 0, 6, 10, A::Discard, -1, -1, -1, 2},
        {"EasyForgetsJustBelowItsBoundary", easy, {5, 4, 9, U}, {}, 0, 6, forgets - 1, A::Discard, -1, -1, -1, 2},
        {"EasyRemembersAtItsBoundary", easy, {5, 4, 9, U}, {}, 0, 6, forgets, A::Keep, 2},
        {"EasyHoldsOnToItsLastTwo", easy, {5, 9, U, U}, {}, 0, 6, 10, A::Keep, 1},
        {"EasyLearnsNothingFromALowCard", easy, {2, 9, U, U}, {}, 0, 1, 90, A::Keep, 1},
        {"EasyKeepsALowCardOverAnUnseenOne", easy, {U, U, 2, 1}, {}, 0, 3, 90, A::Keep, 0},
        {"EasyLooksWithASevenItDoesNotKeep", easy, {2, 1, U, U}, {}, 0, 7, 90, A::LookOwn, 2},
        {"EasyCallsOnlyKnowingItAll", easy, {1, 2, 1, U}, {}, 0, 0, 50, A::Draw, -1},
        {"EasyCallsAtSevenKnowingAll", easy, {1, 2, 1, 3}, {}, 0, 0, 50, A::Scrow, -1},
        {"EasyThrowsTheFirstCardItKnows", easy, {U, 4, 9, U}, {}, 0, 13, 90, A::Throw, 1},
        {"EasyDiscardsAThirteenKnowingNothing", easy, {U, U, U, U}, {}, 0, 13, 90, A::Discard, -1},
        // Hard: its worst card (the highest known, or one unseen when that is likely worse) is
        // the one to replace, throw or give away.
        {"HardKeepsOverItsHighestKnown", hard, {5, 4, 9, U}, {}, 0, 6, -1, A::Keep, 2},
        {"HardKeepsALowCardInPlaceOfAnUnseenOne", hard, {5, 4, U, U}, {}, 0, 2, -1, A::Keep, 2},
        {"HardDiscardsWhatDoesNotHelp", hard, {5, 4, 3, 2}, {}, 0, 6, -1, A::Discard, -1},
        {"HardDiscardsAnEqualCard", hard, {5, 4, 3, 6}, {}, 0, 6, -1, A::Discard, -1},
        {"HardThrowsItsHighestKnown", hard, {4, 8, U, 10}, {}, 0, 13, -1, A::Throw, 3},
        {"HardThrowsAnUnseenCardOverLowKnownOnes", hard, {4, 5, U, U}, {}, 0, 13, -1, A::Throw, 2},
        // Its looks go where it knows nothing.
        {"HardLooksAtItsUnseenCardWithASeven", hard, {5, 4, U, U}, {}, 0, 7, -1, A::LookOwn, 2},
        {"HardKeepsASevenOverAKnownKing", hard, {13, 4, U, U}, {}, 0, 7, -1, A::Keep, 0},
        {"HardLooksAtAnotherCardWithANine", hard, {5, 4, 3, 2}, {{7, U, U, U}}, 0, 9, -1, A::LookOther, -1, 0, 1},
        {"HardLooksFirstAtACardAnotherKept", hard, {5, 4, 3, 2}, {{7, U, U, U}}, 0, 10, -1, A::LookOther, -1, 0, 3, -1, {},
         {{false, false, false, true}}},
        {"HardAimsTheTwelveAtCardsItHasNotSeen", hard, {4, U, 5, U}, {{3, U, U, U}, {2, 2, 2, 2}}, 0, 12, -1, A::LookAll, 1,
         -1, -1, -1, {1, -1}},
        // The swap: its worst card for the lowest card it knows of another ...
        {"HardSwapsHighForTheLowestItKnowsOfAnother", hard, {4, 9, U, U}, {{U, 7, U, U}, {U, U, 2, U}}, 0, 11, -1,
         A::Swap, 1, 1, 2},
        // ... or a king for a card of the player it must beat, unseen.
        {"HardSwapsAKingForAnUnseenCard", hard, {4, 13, 3, 2}, noneSeen, 0, 11, -1, A::Swap, 1, 0, 0},
        {"HardKeepsItsElevenToItselfWhenNothingHelps", hard, {4, 5, 6, 6}, {{U, 7, U, U}}, 0, 11, -1, A::Discard, -1},
        // Before drawing: a basra on a card it knows, the pile's top when it gains a lot.
        {"HardMakesABasraWithACardItKnows", hard, {4, 9, U, U}, {}, 9, 0, -1, A::Basra, 1},
        {"HardNeverBasrasWithACardItHasNotSeen", hard, {5, U, U, U}, {}, 4, 0, -1, A::Draw, -1},
        {"HardLeavesTheBasraOfAnAceForThePile", hard, {1, 9, U, U}, {}, 1, 0, -1, A::TakePile, 1},
        {"HardTakesALowPileTop", hard, {4, 9, U, U}, {}, 3, 0, -1, A::TakePile, 1},
        {"HardLeavesAMiddlePileTop", hard, {4, 6, U, U}, {}, 5, 0, -1, A::Draw, -1},
        // The scrow call: when its expected total is lowest by a margin.
        {"HardCallsWellAheadKnowingAll", hard, {1, 2, 3, 2}, noneSeen, 0, 0, -1, A::Scrow, -1},
        {"HardPlaysOnWhenAnotherMayBeLower", hard, {1, 2, 3, 2}, {{1, 1, 2, U}}, 0, 0, -1, A::Draw, -1},
        {"HardPlaysOnAboveTen", hard, {2, 3, 3, 3}, noneSeen, 0, 0, -1, A::Draw, -1},
        {"HardCallsWithOneUnseenWhenFarAhead", hard, {1, 1, 1, U}, noneSeen, 0, 0, -1, A::Scrow, -1},
        {"HardNeverCallsWithTwoUnseen", hard, {1, 1, U, U}, noneSeen, 0, 0, -1, A::Draw, -1},
        {"HardCallsWithAnEmptyHand", hard, {}, {{1, 1, U}}, 0, 0, -1, A::Scrow, -1},
        // What an unseen card is worth comes from the cards it has not seen.
        {"HardCountsAnUnseenCardAtTheDecksAverage", hard, {1, 2, 3, U}, {{9, 9, 9, 9}}, 0, 0, -1, A::Draw, -1},
        {"HardCountsTheCardsLeftUnseen", hard, {1, 2, 3, U}, {{9, 9, 9, 9}}, 0, 0, -1, A::Scrow, -1, -1, -1, -1, {}, {},
         onlyAcesLeft},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        BotView v;
        v.hand = c.hand;
        v.knowing = 2;
        v.othersSeen = c.othersSeen;
        v.othersKept = c.othersKept;
        v.otherHands.assign(c.othersSeen.size(), 4);
        v.unseen = c.unseen;
        v.pileTop = c.pileTop;
        v.drawn = c.drawn;
        v.chance = c.chance;
        const Decision d = c.policy->Decide(v);
        EXPECT_EQ(NameOf(d.act), std::string(NameOf(c.act)));
        EXPECT_EQ(d.slot, c.slot);
        EXPECT_EQ(d.takeFrom, c.takeFrom);
        EXPECT_EQ(d.takeSlot, c.takeSlot);
        EXPECT_EQ(d.forget, c.forget);
        EXPECT_EQ(d.lookAt, c.lookAt);
    }
}

// At a real table: Hard remembers what it was shown, and not what it was not.
TEST(BotLevels, HardRemembersWhatItSawAndNothingElse) {
    GameSettings::play().bots = BotLevel::Hard;
    // The human 5 5 5 5 draws a 1 and keeps it over its first 5; the bot 6 7 8 9 draws a 12
    // and looks at a card of each hand it has not seen: the human kept one, its own third.
    TestGame t(TestGame::Deck(2, {{5, 5, 5, 5}, {{6, 7, 8, 9}}, {1, 12, 11}}));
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
    EXPECT_EQ(bot->memory->SeenIn(t.PC()->Cards)[0], 1) << "its 12 looked at the card the human kept";
    EXPECT_EQ(bot->memory->SeenIn(bot->Cards)[2], 8) << "and at a card of its own it had not seen";
    // The human draws an 11 and swaps its second 5 (never shown to the bot) for the bot's 6.
    t.Tap(t.Find("Deck"));
    t.Tap(t.PC()->PassCard);
    ASSERT_TRUE(t.PC()->change) << "the 11 did not start a swap";
    eng::GameObject* six = bot->Cards[0];
    t.Tap(t.PC()->Cards[1]);
    t.Tap(six);
    ASSERT_TRUE(t.RunUntil([&] { return table::IndexIn(t.PC()->Cards, six) == 1 && !t.PC()->change; }, 10.0));
    EXPECT_EQ(bot->memory->SeenIn(bot->Cards), (std::vector<int>{U, 7, 8, U})) << "the 5 came to it face down";
    EXPECT_EQ(bot->memory->SeenIn(t.PC()->Cards), (std::vector<int>{1, 6, U, U})) << "its 6 is known where it went";
    GameSettings::play() = {};
}

// At a real table, Hard's own moves: a basra on a card it knows, a 7's look at its own unseen
// card, a 9's at a card of the human's, a 12's aimed at cards it has not seen. The human 5 5 5
// 5 discards a 6 first.
TEST(BotLevels, HardCarriesOutItsBasraAndLooksAtTheTable) {
    struct Case {
        const char* name;
        std::vector<int> bot;
        int drawn;              // the bot's draw (0: it draws nothing)
        std::vector<std::pair<int, int>> looks; // (seat, slot) of each card it looks at
        int handAfter;          // cards in its hand after the move
    };
    const Case cases[] = {
        {"BasraOnTheSixItKnows", {6, 4, 8, 8}, 0, {}, 3},
        {"SevenLooksAtItsFirstUnseenCard", {5, 4, 8, 8}, 7, {{1, 2}}, 4},
        {"NineLooksAtACardOfTheHumans", {5, 4, 8, 8}, 9, {{0, 0}}, 4},
        {"TwelveLooksWhereItKnowsNothing", {5, 4, 8, 8}, 12, {{0, 0}, {1, 2}}, 4},
    };
    GameSettings::play().bots = BotLevel::Hard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> then = {6};
        if (c.drawn) then.push_back(c.drawn);
        BotTable t(2, {{5, 5, 5, 5}, {c.bot}, then});
        BotController* bot = t.Bot(0);
        std::vector<const eng::GameObject*> expected;
        for (const auto& [seat, slot] : c.looks)
            expected.push_back(seat == 0 ? t.PC()->Cards[static_cast<size_t>(slot)] : bot->Cards[static_cast<size_t>(slot)]);
        eng::GameObject* first = bot->Cards[0];
        t.HumanDiscards();
        ASSERT_TRUE(t.RunUntilHandOvers("Bot1", 1, 15.0));
        std::vector<const eng::GameObject*> looked;
        bool basra = false;
        for (const MoveEvent& e : MoveJournal::ThisRound()) {
            if (e.seat != 1) continue;
            if (e.move == Move::Look) looked.push_back(e.card);
            if (e.move == Move::BasraRight) basra = e.card == first && e.cardId == 6 && e.otherId == 6;
        }
        EXPECT_EQ(looked, expected);
        for (const eng::GameObject* card : expected) EXPECT_TRUE(bot->memory->Saw(card));
        EXPECT_EQ(basra, c.drawn == 0) << "a basra with the card it knew to match";
        EXPECT_EQ(bot->Cards.size(), static_cast<size_t>(c.handAfter));
        if (c.drawn == 0) EXPECT_EQ(t.GM()->LastCard, first) << "its 6 lies on the pile";
        else EXPECT_EQ(table::IdOf(t.GM()->LastCard), c.drawn) << "the power's card lies on the pile";
    }
    GameSettings::play() = {};
}

// The card it kept last turn is the one its basra throws: every card stays in one place on the
// way (the kept card is no longer held).
TEST(BotLevels, HardsBasraWithTheCardItKeptLastTurnKeepsEveryCardInItsPlace) {
    GameSettings::play().bots = BotLevel::Hard;
    // The bot 9 4 8 8 keeps a drawn 2 over its 9; the human then lays a 2 on the pile.
    BotTable t(2, {{5, 5, 5, 5}, {{9, 4, 8, 8}}, {6, 2, 2}});
    BotController* bot = t.Bot(0);
    std::string fault;
    auto checked = [&](const std::function<bool()>& until, double seconds) {
        return t.RunUntil([&] {
            if (fault.empty()) fault = CheckCardPlaces(*t.GM());
            return until();
        }, seconds);
    };
    t.HumanDiscards();
    ASSERT_TRUE(checked([&] { return t.HandOvers("Bot1") >= 1 && t.PC()->CanPlay; }, 15.0));
    eng::GameObject* kept = bot->Cards[0];
    ASSERT_EQ(table::IdOf(kept), 2);
    t.HumanDiscards();
    ASSERT_TRUE(checked([&] { return t.HandOvers("Bot1") >= 2; }, 15.0));
    EXPECT_EQ(fault, "");
    EXPECT_EQ(t.GM()->LastCard, kept) << "its 2 lies on the human's 2";
    EXPECT_EQ(TestGame::Ids(bot->Cards), (std::vector<int>{4, 8, 8}));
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
