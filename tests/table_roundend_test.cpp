// The round end on both tables: every hand is turned up and counted (11, 12 and 13 count 10,
// an empty entry nothing), the lowest totals score 0 and show green, the scores reach the
// match record in player order, and the score scene loads 4 s after the reveal with exactly
// one advert call, 3 s in.
#include "TestGame.h"

#include <algorithm>

#include "platform/animation/Animation.h"

namespace {

constexpr int64_t kOneSecond = 60; // frames of TestGame::kFrame

struct RoundEndCase {
    const char* name;
    std::vector<std::vector<int>> hands; // the human's, then each bot's, in turn order
    std::vector<size_t> humanHoles;      // the human's hand entries emptied before the reveal
    std::vector<int> totals;
    std::vector<std::string> scores;
};

void PrintTo(const RoundEndCase& c, std::ostream* os) { *os << c.name; }

const RoundEndCase kRoundEnds[] = {
    {"FacesCountTenHumanLowest", {{13, 12, 1, 2}, {11, 11, 11, 11}}, {}, {23, 40}, {"0", "40"}},
    {"BotLowest", {{10, 9, 8, 7}, {1, 1, 2, 1}}, {}, {34, 5}, {"34", "0"}},
    {"EmptyEntryAddsNothing", {{13, 12, 1, 2}, {5, 5, 5, 5}}, {1}, {13, 20}, {"0", "20"}},
    {"TwoBotsTieLowest", {{13, 12, 1, 2}, {1, 2, 3, 3}, {2, 2, 2, 3}, {10, 10, 5, 5}}, {}, {23, 9, 9, 30},
     {"23", "0", "0", "30"}},
    {"AllEqual", {{5, 5, 5, 5}, {11, 6, 2, 2}, {4, 4, 6, 6}, {12, 1, 4, 5}}, {}, {20, 20, 20, 20},
     {"0", "0", "0", "0"}},
    {"LastBotLowest", {{3, 3, 3, 3}, {4, 4, 4, 4}, {5, 5, 5, 5}, {1, 2, 3, 4}}, {}, {12, 16, 20, 10},
     {"12", "16", "20", "0"}},
};

std::vector<int> DeckOf(const std::vector<std::vector<int>>& hands) {
    std::vector<int> deck;
    for (const auto& h : hands) deck.insert(deck.end(), h.begin(), h.end());
    deck.insert(deck.end(), 10, 6);
    return deck;
}

size_t AdvertCalls(const TestGame& t) {
    size_t n = 0;
    for (const auto& l : t.InfoLog()) n += l == "Showing interstitial ad.";
    for (const auto& l : t.ErrorLog()) n += l == "Interstitial ad is not ready yet.";
    return n;
}

class RoundEndTest : public ::testing::TestWithParam<RoundEndCase> {};

TEST_P(RoundEndTest, CountsEveryHandScoresTheLowestZeroAndLoadsTheScoreSceneFourSecondsLater) {
    const RoundEndCase& c = GetParam();
    const int players = static_cast<int>(c.hands.size());
    TestGame t(DeckOf(c.hands));
    t.StartTable(players);
    t.DealAndWaitForHuman();
    GameMaster* gm = t.GM();
    ASSERT_EQ(TestGame::Ids(t.PC()->Cards), c.hands[0]);
    for (size_t h : c.humanHoles) t.PC()->Cards[h] = nullptr;
    t.PC()->CanPlay = false; // the last move of a round closes the human's turn
    for (auto* label : gm->ScoreText) ASSERT_FALSE(label->gameObject->activeSelf());
    const size_t endSounds = t.SoundsOf("_GM").size();

    gm->ShowAllCard();
    const int64_t reveal = t.engine.frame();

    EXPECT_EQ(gm->numbers, c.totals);
    const int lowest = *std::min_element(c.totals.begin(), c.totals.end());
    for (size_t i = 0; i < c.totals.size(); ++i) {
        SCOPED_TRACE("player " + std::to_string(i));
        const eng::TextMesh* label = gm->ScoreText[i];
        EXPECT_TRUE(label->gameObject->activeSelf());
        EXPECT_EQ(label->text, std::to_string(c.totals[i])) << "the label shows the total, also for a 0 score";
        EXPECT_EQ(label->color == eng::Colors::green, c.totals[i] == lowest);
    }
    EXPECT_EQ(t.Info()->RoundOneScore, c.scores) << "one score per player, the human first";
    const auto log = t.InfoLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "The lowest value in the array is: " + std::to_string(lowest)),
              log.end());
    auto sounds = t.SoundsOf("_GM");
    ASSERT_EQ(sounds.size(), endSounds + 1);
    EXPECT_EQ(sounds.back().clip, gm->soundEffect[2]->name);

    // Every card still in a hand is turned up where it lies.
    std::vector<std::vector<eng::GameObject*>> hands{t.PC()->Cards};
    for (auto* bot : gm->BC) hands.push_back(bot->Cards);
    for (const auto& hand : hands)
        for (auto* card : hand) {
            if (!card) continue;
            const auto& clips = card->GetComponent<eng::Animation>()->history();
            ASSERT_FALSE(clips.empty());
            EXPECT_EQ(clips.back(), "FlipEndGame");
        }

    // 3 s, the advert, 1 s, the score scene.
    int64_t advertAt = -1;
    while (t.SceneName() != "ScoreScene" && t.engine.frame() - reveal < 10 * kOneSecond) {
        t.Frame();
        if (advertAt < 0 && AdvertCalls(t) > 0) advertAt = t.engine.frame();
    }
    ASSERT_EQ(t.SceneName(), "ScoreScene");
    EXPECT_EQ(t.engine.frame() - reveal, 4 * kOneSecond);
    EXPECT_EQ(advertAt - reveal, 3 * kOneSecond);
    EXPECT_EQ(AdvertCalls(t), 1u);
    EXPECT_EQ(t.Info()->RoundOneScore, c.scores) << "the record survives the load";
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundEndTest, ::testing::ValuesIn(kRoundEnds),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

#include "platform/ads/Ads.h"
#include "platform/app/MainThread.h"

namespace {

// Whatever the advert service does at the round end, the score scene follows one second
// after the advert call. In lockstep the service's answers land in the next frame, so each
// behaviour gives one known outcome.
struct AdvertCase {
    eng::ads::Behaviour behaviour;
    const char* info;  // the line the advert call writes
    const char* error; // and the error it leads to, if any
};

class RoundEndAdvert : public ::testing::TestWithParam<AdvertCase> {
protected:
    void SetUp() override {
        eng::MainThread::SetLockstep(true);
        eng::ads::Service::Instance().SetBehaviour(GetParam().behaviour);
    }
    void TearDown() override {
        eng::ads::Service::Instance().SetBehaviour(eng::ads::Behaviour::Fill);
        eng::MainThread::SetLockstep(false);
    }
};

TEST_P(RoundEndAdvert, TheScoreSceneFollowsOneSecondAfterTheAdvertCall) {
    const AdvertCase& c = GetParam();
    TestGame t;
    t.StartTable(2);
    t.DealAndWaitForHuman();
    t.PC()->CanPlay = false;
    t.GM()->ShowAllCard();
    const int64_t reveal = t.engine.frame();
    int64_t calledAt = -1;
    while (t.SceneName() != "ScoreScene" && t.engine.frame() - reveal < 10 * kOneSecond) {
        t.Frame();
        if (calledAt < 0 && AdvertCalls(t) > 0) calledAt = t.engine.frame();
    }
    ASSERT_EQ(t.SceneName(), "ScoreScene");
    EXPECT_EQ(t.engine.frame() - calledAt, kOneSecond);
    const auto info = t.InfoLog();
    const auto errors = t.ErrorLog();
    EXPECT_NE(std::find(info.begin(), info.end(), "Loading the interstitial ad."), info.end());
    if (*c.info) {
        EXPECT_NE(std::find(info.begin(), info.end(), c.info), info.end()) << c.info;
    }
    if (*c.error) {
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                                [&](const std::string& e) { return e.rfind(c.error, 0) == 0; }))
            << c.error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Behaviours, RoundEndAdvert,
    ::testing::Values(AdvertCase{eng::ads::Behaviour::Fill, "Showing interstitial ad.", ""},
                      AdvertCase{eng::ads::Behaviour::NoFill, "", "Interstitial ad is not ready yet."},
                      AdvertCase{eng::ads::Behaviour::FailOpen, "Showing interstitial ad.",
                                 "Interstitial ad failed to open full screen content with error : "}),
    [](const auto& info) { return std::string(eng::ads::BehaviourName(info.param.behaviour)); });

} // namespace

namespace {

// A card that plays a clip or glides when the round ends: the round is counted at once, the
// card on its way into a hand counted in it, and the cards turn up (the labels with them, the
// score scene 4 s later) only once it has landed. Two ways it comes: the human looks at an own
// card with the deck's last card (the look plays on after the hand-over that ends the round),
// and a keep still gliding when the round is ended.
enum class Midway { Look, Keep };

TEST(RoundEndMidway, TheCardsTurnUpWhenTheMovesUnderWayHaveLandedAndEveryCardCounts) {
    for (const Midway midway : {Midway::Look, Midway::Keep}) {
        SCOPED_TRACE(midway == Midway::Look ? "a look still playing" : "a kept card still gliding");
        // The deal, then the one card left in the deck: a 7 to look with, or a 10 to keep.
        TestGame t(TestGame::Deck(2, {{1, 2, 3, 4}, {{5, 5, 5, 5}}, {midway == Midway::Look ? 7 : 10}, 6, 0}));
        t.StartTable(2);
        t.DealAndWaitForHuman();
        GameMaster* gm = t.GM();
        eng::GameObject* moving = nullptr; // the card still under way when the round ends
        t.Tap(gm->InLand);
        if (midway == Midway::Look) {
            t.Tap(t.PC()->PassCard);
            moving = t.PC()->Cards[1];
            t.Tap(moving); // the look, and the hand-over: the deck is empty, the round ends
        } else {
            moving = t.PC()->WatingCart;
            t.Tap(t.PC()->Cards[0]); // the 10 will replace the 1
            for (int f = 0; f < 10; ++f) t.Frame();
            ASSERT_TRUE(t.PC()->TakeIt) << "the keep is still under way";
            t.PC()->CanPlay = false;
            gm->ShowAllCard();
        }
        ASSERT_EQ(t.Info()->RoundOneScore.size(), 2u) << "the round is counted at once";
        EXPECT_EQ(gm->numbers, (std::vector<int>{midway == Midway::Look ? 10 : 19, 20}))
            << "a card on its way into a hand counts in it (10 + 2 + 3 + 4), the card it replaces not";
        const int64_t ended = t.engine.frame();
        const auto* anim = moving->GetComponent<eng::Animation>();
        ASSERT_TRUE(anim->isPlaying() || t.PC()->TakeIt);
        EXPECT_FALSE(gm->ScoreText[0]->gameObject->activeSelf()) << "no total shows while the card moves";

        ASSERT_TRUE(t.RunUntil([gm] { return gm->ScoreText[0]->gameObject->activeSelf(); }, 6.0));
        const int64_t turnedUp = t.engine.frame();
        EXPECT_GT(turnedUp, ended);
        EXPECT_FALSE(t.PC()->TakeIt);
        std::vector<std::vector<eng::GameObject*>> hands{t.PC()->Cards};
        for (auto* bot : gm->BC) hands.push_back(bot->Cards);
        for (const auto& hand : hands)
            for (auto* card : hand)
                if (card) {
                    const auto& clips = card->GetComponent<eng::Animation>()->history();
                    EXPECT_EQ(std::count(clips.begin(), clips.end(), std::string("FlipEndGame")), 1) << card->name;
                    EXPECT_EQ(clips.back(), "FlipEndGame") << card->name << " turned up after its move, not cut into it";
                }
        if (midway == Midway::Keep) {
            EXPECT_EQ(table::IndexIn(t.PC()->Cards, moving), 0);
            EXPECT_EQ(gm->ScoreText[0]->text, "19");
        }
        ASSERT_TRUE(t.RunUntil([&t] { return t.SceneName() == "ScoreScene"; }, 6.0));
        EXPECT_EQ(t.engine.frame() - turnedUp, 4 * kOneSecond) << "the score scene 4 s after the cards turned up";
    }
}

} // namespace
