// The swap target and the look: which cards a bot's drawn 11 may take and a drawn 12 looks
// at, with their log lines, on both tables; and the hands that have run out of cards.
#include "BotTable.h"

#include <algorithm>

#include "CardID.h"
#include "TableRules.h"

namespace {

// The info-log lines written from `from` on that start with "here".
std::vector<std::string> HereLines(const BotTable& t, size_t from) {
    std::vector<std::string> out;
    const auto log = t.InfoLog();
    for (size_t i = from; i < log.size(); ++i)
        if (log[i].rfind("here", 0) == 0) out.push_back(log[i]);
    return out;
}

std::vector<std::string> Candidates(int otherBots, const std::vector<int>& sizes) {
    std::vector<std::string> out{"here-3"};
    if (otherBots == 0) out.push_back("here-1");
    for (int b = 0; b < otherBots; ++b) {
        out.push_back("here");
        for (int i = 0; i < sizes[static_cast<size_t>(b)]; ++i) out.push_back("here-0");
        out.push_back("here-1");
    }
    return out;
}

bool LookedAt(const eng::GameObject* card) {
    const auto clips = BotTable::ClipsOn(card);
    return std::find(clips.begin(), clips.end(), "BotLook") != clips.end();
}

class SwapTarget : public ::testing::TestWithParam<int> {};

// The last pick stands and covers every candidate: a pick of 11 (of 12 on the big table, of
// 4 on the small one) takes the last candidate gathered.
TEST_P(SwapTarget, IsAnyCardOfAnotherPlayerAndTheLogNamesEachCandidate) {
    const int players = GetParam();
    std::vector<std::vector<int>> bots{{9, 9, 9, 9}};
    for (int b = 1; b < players - 1; ++b) bots.push_back({b + 1, b + 1, b + 1, b + 1});
    BotTable t(players, {{5, 5, 5, 5}, bots, {6, 11}});
    BotController* bot = t.Bot(0);
    t.random->Push(0);   // the human's draw
    t.random->Push(0);   // the bot's draw
    if (players == 4) t.random->Push(5);  // the first pick, replaced by the second
    t.random->Push(11);  // the pick that stands
    t.HumanDiscards();
    ASSERT_GE(t.RunUntilTurnOf(0), 0.0);
    const size_t from = t.InfoLog().size();
    ASSERT_TRUE(t.RunUntil([&] { return bot->ScondCard != nullptr; }, 5.0));

    std::vector<eng::GameObject*> want = t.PC()->Cards;
    for (auto* other : t.GM()->BC)
        if (other != bot) want.insert(want.end(), other->Cards.begin(), other->Cards.end());
    EXPECT_EQ(bot->AllCards, want) << "every card of every other player, once, in table order";
    EXPECT_EQ(HereLines(t, from), Candidates(players == 4 ? 2 : 0, {4, 4}));
    eng::GameObject* target = want[11 % want.size()];
    eng::GameObject* given = bot->FirstCard;
    EXPECT_EQ(bot->ScondCard, target);
    EXPECT_EQ(bot->playerCartPos, target->transform.position());
    EXPECT_EQ(bot->PlayerCartRota, target->transform.eulerAngles());

    // Mark both cards as a power would; the swap clears both marks.
    given->GetComponent<CardID>()->Owner = bot->gameObject;
    target->GetComponent<CardID>()->Owner = t.PC()->gameObject;
    ASSERT_TRUE(t.RunUntilHandOvers("Bot1", 1, 5.0));
    EXPECT_EQ(bot->Cards[0], target) << "the taken card is in the given card's entry";
    auto& otherHand = players == 4 ? t.Bot(2)->Cards : t.PC()->Cards;
    EXPECT_EQ(otherHand[3], given);
    EXPECT_EQ(given->GetComponent<CardID>()->Owner, nullptr);
    EXPECT_EQ(target->GetComponent<CardID>()->Owner, nullptr);
}

// A drawn 12: one card of every hand, the bot's own included, plays "BotLook".
TEST_P(SwapTarget, LookPlaysOneCardOfEveryHand) {
    const int players = GetParam();
    std::vector<std::vector<int>> bots(static_cast<size_t>(players - 1), std::vector<int>{9, 9, 9, 9});
    BotTable t(players, {{5, 5, 5, 5}, bots, {6, 12}});
    t.random->Push(0);
    t.random->Push(0);
    const std::vector<int> picks{1, 2, 3, 0};
    for (int p = 0; p < players; ++p) t.random->Push(picks[static_cast<size_t>(p)]);
    t.HumanDiscards();
    ASSERT_TRUE(t.RunUntilHandOvers("Bot1", 1, 10.0));

    std::vector<const std::vector<eng::GameObject*>*> hands{&t.PC()->Cards};
    for (auto* b : t.GM()->BC) hands.push_back(&b->Cards);
    for (size_t h = 0; h < hands.size(); ++h)
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(LookedAt((*hands[h])[i]), static_cast<int>(i) == picks[h]) << "hand " << h << " entry " << i;
    EXPECT_EQ(t.Bot(0)->CardsKnowing, 2);
}

// Bot 2 throws a card, then Bot 1's swap gathers only the cards Bot 2 still has.
TEST(SwapTargetFourPlayers, AHandThatThrewGivesOnlyItsRemainingCards) {
    BotTable t(4, {{5, 5, 5, 5}, {{9, 5, 7, 7}, {9, 9, 9, 9}, {9, 9, 9, 9}}, {6, 10, 13, 10, 6, 11}});
    t.HumanDiscards();
    ASSERT_TRUE(t.RunUntil([&] { return t.PC()->CanPlay; }, 20.0));
    ASSERT_EQ(t.Bot(1)->Cards.size(), 3u);
    t.HumanDiscards();
    ASSERT_GE(t.RunUntilTurnOf(0), 0.0);
    const size_t from = t.InfoLog().size();
    ASSERT_TRUE(t.RunUntil([&] { return t.Bot(0)->ScondCard != nullptr; }, 5.0));
    EXPECT_EQ(t.Bot(0)->AllCards.size(), 11u);
    EXPECT_EQ(HereLines(t, from), Candidates(2, {3, 4}));
}

INSTANTIATE_TEST_SUITE_P(BothTables, SwapTarget, ::testing::Values(2, 4),
                         [](const auto& info) { return std::to_string(info.param) + "Players"; });

// A bot that throws its whole hand calls scrow on its next turn instead of reading a card it
// no longer has; the others' looks and swaps pass over its empty hand.
TEST(EmptyHand, ABotThatThrewEveryCardCallsScrowAndTheOthersPassItOver) {
    // Rounds 1-4: the human discards a 6, Bot 1 and Bot 3 discard a 10, Bot 2 throws with a 13.
    std::vector<int> then;
    for (int r = 0; r < 4; ++r) then.insert(then.end(), {6, 10, 13, 10});
    then.insert(then.end(), {6, 12, 10});  // round 5: Bot 1 looks, Bot 2 calls, Bot 3 discards
    then.insert(then.end(), {6, 11});      // round 6: Bot 1 swaps; Bot 2 is due: the round ends
    BotTable t(4, {{5, 5, 5, 5}, {{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}}, then});
    BotController* bot2 = t.Bot(1);
    for (int r = 0; r < 4; ++r) {
        t.HumanDiscards();
        ASSERT_TRUE(t.RunUntil([&] { return t.PC()->CanPlay; }, 30.0)) << "round " << r + 1;
    }
    ASSERT_TRUE(bot2->Cards.empty());
    ASSERT_TRUE(bot2->CartPostion.empty());
    EXPECT_EQ(bot2->CardsKnowing, 1);

    // Round 5: Bot 1's look finds three hands to look into.
    t.HumanDiscards();
    ASSERT_TRUE(t.RunUntilHandOvers("Bot1", 5));
    int looked = 0;
    std::vector<const std::vector<eng::GameObject*>*> hands{&t.PC()->Cards, &t.Bot(0)->Cards, &t.Bot(2)->Cards};
    for (auto* h : hands) looked += std::count_if(h->begin(), h->end(), LookedAt) == 1;
    EXPECT_EQ(looked, 3);
    // Bot 2's turn: the scrow call, at once, with nothing drawn.
    const size_t deck = t.GM()->Cards.size();
    ASSERT_GE(t.RunUntilTurnOf(1), 0.0);
    EXPECT_TRUE(bot2->winner);
    EXPECT_EQ(bot2->score, 0);
    EXPECT_EQ(t.GM()->Cards.size(), deck);
    EXPECT_EQ(t.HandOvers("Bot2"), 5);
    const auto log = t.InfoLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), " Scrowwwwwwwwwwwwwwwwwwwwwwwww Bot2"), 1);

    // Round 6: Bot 1's swap gathers nothing from Bot 2; then Bot 2 is due and the round ends.
    ASSERT_TRUE(t.RunUntil([&] { return t.PC()->CanPlay; }, 30.0));
    t.HumanDiscards();
    ASSERT_GE(t.RunUntilTurnOf(0), 0.0);
    const size_t from = t.InfoLog().size();
    ASSERT_TRUE(t.RunUntilHandOvers("Bot1", 6));
    EXPECT_EQ(HereLines(t, from), Candidates(2, {0, 4}));
    ASSERT_TRUE(t.RunUntil([&] { return t.SceneName() == "ScoreScene"; }, 10.0)) << "the round did not end";
    // Bot 1 gave a 9 for the human's 5; Bot 2's empty hand totals 0, the lowest.
    EXPECT_EQ(t.Info()->RoundOneScore, (std::vector<std::string>{"24", "32", "0", "36"}));
}

// Nobody left to swap with: the bot keeps its card, the 11 stays on the pile, the turn moves on.
TEST(EmptyCandidates, TheBotKeepsItsCardAndTheElevenStaysOnThePile) {
    // The human throws a card a round with a drawn 13 (the last throw makes the scrow call);
    // Bot 1 discards 10s and finally draws an 11 with nobody else holding a card.
    BotTable t(2, {{5, 5, 5, 5}, {{9, 9, 9, 9}}, {13, 10, 13, 10, 13, 10, 13, 11}});
    BotController* bot = t.Bot(0);
    for (int r = 0; r < 3; ++r) {
        t.HumanThrows();
        ASSERT_TRUE(t.RunUntil([&] { return t.PC()->CanPlay; }, 30.0)) << "round " << r + 1;
    }
    t.HumanThrows();
    ASSERT_TRUE(t.PC()->Cards.empty());
    ASSERT_TRUE(t.PC()->PlayerScrowed) << "the throw that emptied the hand made the call";
    const std::vector<eng::GameObject*> hand = bot->Cards;
    const double T = t.RunUntilTurnOf(0);
    ASSERT_GE(T, 0.0);
    const size_t from = t.InfoLog().size();
    const double handOver = t.TimeWhen([&] { return t.HandOvers("Bot1") == 4; }, 10.0);
    EXPECT_TRUE(AtMoment(handOver, T + 3.0)) << "handed over when the target would have been chosen";
    EXPECT_EQ(HereLines(t, from), (std::vector<std::string>{"here-3", "here-1"}));
    EXPECT_EQ(bot->Cards, hand);
    EXPECT_EQ(table::IdOf(t.GM()->LastCard), 11);
    EXPECT_EQ(bot->FirstCard, nullptr);
    EXPECT_EQ(bot->ScondCard, nullptr);
    ASSERT_TRUE(t.RunUntil([&] { return t.SceneName() == "ScoreScene"; }, 10.0)) << "the round did not end";
}

} // namespace
