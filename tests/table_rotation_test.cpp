// The turn rotation on both tables, frame by frame: each mover starts exactly one second
// (60 frames at 60 fps) after the previous hand-over, with the turn signs, the highlights and
// botNumper following; an empty deck ends the round in the hand-over itself; after the
// human's scrow call the round ends one second after the last bot hands over.
#include "BotTable.h"

#include <algorithm>

#include "TablePlumbing.h"

namespace {

constexpr int64_t kOneSecond = 60; // frames of TestGame::kFrame

// Every bot holds 9s and draws 6s, so each bot move is a plain keep and nobody calls scrow.
BotTable::Stack NineHands(int players) {
    BotTable::Stack s;
    s.human = {1, 2, 3, 4};
    s.bots.assign(static_cast<size_t>(players - 1), {9, 9, 9, 9});
    return s;
}

std::string BotName(size_t i) { return "Bot" + std::to_string(i + 1); }

bool OnlySign(const GameMaster& gm, int bot) {
    if (gm.PlayertGreenSign->activeSelf() != (bot < 0)) return false;
    for (size_t i = 0; i < gm.BotGreenSign.size(); ++i)
        if (gm.BotGreenSign[i]->activeSelf() != (static_cast<int>(i) == bot)) return false;
    return true;
}

bool RoundRevealed(const GameMaster& gm) {
    return std::all_of(gm.ScoreText.begin(), gm.ScoreText.end(),
                       [](const eng::TextMesh* t) { return t->gameObject->activeSelf(); });
}

// Runs frame by frame until `mover` has handed over once more; returns that frame (-1: never).
int64_t RunToHandOver(BotTable& t, const std::string& mover, double maxSeconds = 15.0) {
    const int before = t.HandOvers(mover);
    return t.RunUntil([&] { return t.HandOvers(mover) > before; }, maxSeconds) ? t.engine.frame() : -1;
}

// The line the log holds right after the last line `after`, or "".
std::string LineAfterLast(const std::vector<std::string>& log, const std::string& after) {
    auto it = std::find(log.rbegin(), log.rend(), after);
    if (it == log.rend() || it == log.rbegin()) return "";
    return *(it - 1);
}

class RotationTest : public ::testing::TestWithParam<int> {};

TEST_P(RotationTest, EachMoverStartsOneSecondAfterTheHandOverAndTheHumansTurnReturnsAfterTheLastBot) {
    const int players = GetParam();
    const size_t bots = static_cast<size_t>(players - 1);
    BotTable t(players, NineHands(players));
    GameMaster* gm = t.GM();
    ASSERT_TRUE(OnlySign(*gm, -1));

    t.HumanDiscards();
    int64_t handOver = t.engine.frame();
    for (size_t b = 0; b < bots; ++b) {
        SCOPED_TRACE(BotName(b));
        const size_t deck = gm->Cards.size();
        const bool signsBefore = OnlySign(*gm, static_cast<int>(b) - 1);
        for (int64_t f = 1; f < kOneSecond; ++f) {
            t.Frame();
            ASSERT_EQ(gm->botNumper, static_cast<int>(b)) << "frame " << f << " after the hand-over";
            ASSERT_EQ(gm->Cards.size(), deck) << "nobody draws during the pause";
            ASSERT_EQ(OnlySign(*gm, static_cast<int>(b) - 1), signsBefore);
        }
        t.Frame(); // one second after the hand-over
        EXPECT_EQ(gm->botNumper, static_cast<int>(b) + 1);
        EXPECT_EQ(gm->Cards.size(), deck - 1) << "the bot draws as its move starts";
        EXPECT_TRUE(OnlySign(*gm, static_cast<int>(b))) << "only this bot's sign shows";
        EXPECT_FALSE(t.PC()->CanPlay);

        handOver = RunToHandOver(t, BotName(b));
        ASSERT_GT(handOver, 0) << "the bot never handed over";
        EXPECT_EQ(gm->botNumper, static_cast<int>(b) + 1) << "no one else moved meanwhile";
    }

    // The last bot has handed over: one second later the human's turn opens.
    for (int64_t f = 1; f < kOneSecond; ++f) {
        t.Frame();
        ASSERT_FALSE(t.PC()->CanPlay) << "frame " << f << " after the last hand-over";
    }
    ASSERT_NE(gm->LastCard, nullptr);
    gm->InLand->GetChild(0)->SetActive(false);
    table::SetHighlight(gm->LastCard, false);
    t.Frame();
    EXPECT_TRUE(t.PC()->CanPlay);
    EXPECT_EQ(gm->botNumper, 0);
    EXPECT_TRUE(OnlySign(*gm, -1)) << "the human's sign shows, every bot's is hidden";
    EXPECT_TRUE(gm->InLand->GetChild(0)->activeSelf()) << "deck highlight";
    EXPECT_TRUE(table::HighlightOf(gm->LastCard)->activeSelf()) << "pile-top highlight";
    for (size_t b = 0; b < bots; ++b) EXPECT_EQ(t.HandOvers(BotName(b)), 1) << "each bot moved once";
    EXPECT_EQ(t.SceneName(), players == 4 ? "GameLevel" : "GameLevel-2");
}

INSTANTIATE_TEST_SUITE_P(BothTables, RotationTest, ::testing::Values(2, 4),
                         [](const auto& info) { return std::to_string(info.param) + "Players"; });

// The deck runs out: the hand-over that finds it empty ends the round in that same call,
// without the one-second pause, whoever moved and whoever would be next: it is counted then,
// and its cards turn up when the last card has landed.
struct EmptyDeckCase {
    const char* name;
    int players;
    size_t deckLeft;    // templates left in the deck when the human's first turn opens
    const char* ender;  // the mover whose hand-over finds the deck empty
};

void PrintTo(const EmptyDeckCase& c, std::ostream* os) { *os << c.name; }

const EmptyDeckCase kEmptyDeck[] = {
    {"HumanDrawsTheLastCard2Players", 2, 1, "PC"},
    {"HumanDrawsTheLastCard4Players", 4, 1, "PC"},
    {"BotDrawsTheLastCard2Players", 2, 2, "Bot1"},
    {"FirstBotDrawsTheLastCard4Players", 4, 2, "Bot1"},
};

class EmptyDeckTest : public ::testing::TestWithParam<EmptyDeckCase> {};

TEST_P(EmptyDeckTest, TheHandOverThatFindsTheDeckEmptyEndsTheRoundAtOnce) {
    const EmptyDeckCase& c = GetParam();
    BotTable t(c.players, NineHands(c.players));
    GameMaster* gm = t.GM();
    ASSERT_GE(gm->Cards.size(), c.deckLeft);
    gm->Cards.resize(c.deckLeft);

    t.HumanDiscards();
    int64_t end = t.engine.frame(); // the frame of the hand-over that ends the round
    if (std::string(c.ender) != "PC") {
        EXPECT_FALSE(RoundRevealed(*gm)) << "one template left: the rotation goes on";
        end = RunToHandOver(t, c.ender);
        ASSERT_GT(end, 0);
    }
    EXPECT_TRUE(gm->Cards.empty());
    EXPECT_EQ(LineAfterLast(t.InfoLog(), c.ender), "Game end ..");
    const std::vector<std::string>* counted = t.Info()->RoundList(t.Info()->Round);
    EXPECT_TRUE(counted && counted->size() == static_cast<size_t>(c.players))
        << "the round is counted in the frame of the hand-over";
    // The cards turn up as soon as the last move has landed (the human's discard glides onto
    // the pile for a moment; a bot's has landed by its hand-over).
    ASSERT_TRUE(t.RunUntil([gm] { return RoundRevealed(*gm); }, 1.0));
    EXPECT_LE(t.engine.frame() - end, kOneSecond / 2);
    end = t.engine.frame();
    const int botNumper = gm->botNumper;

    // Nobody moves again: the signs stay as they are, no one hands over, the human's turn
    // stays shut, and the score scene loads 4 s after the reveal.
    std::vector<bool> signs;
    for (auto* s : gm->BotGreenSign) signs.push_back(s->activeSelf());
    const size_t lines = t.InfoLog().size();
    bool moved = false;
    ASSERT_TRUE(t.RunUntil(
        [&] {
            if (t.SceneName() == "ScoreScene") return true;
            for (size_t i = 0; i < signs.size(); ++i) moved |= gm->BotGreenSign[i]->activeSelf() != signs[i];
            moved |= t.PC()->CanPlay || gm->botNumper != botNumper;
            return false;
        },
        10.0));
    EXPECT_FALSE(moved) << "someone moved after the round ended";
    EXPECT_EQ(t.engine.frame() - end, 4 * kOneSecond) << "the score scene loads 4 s after the reveal";
    const auto log = t.InfoLog();
    for (size_t i = lines; i < log.size(); ++i) {
        for (const char* mover : {"PC", "ScrowPanel", "Bot1", "Bot2", "Bot3"})
            EXPECT_NE(log[i], mover) << "a hand-over after the round ended";
    }
    EXPECT_EQ(t.Info()->RoundOneScore.size(), static_cast<size_t>(c.players));
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyDeckTest, ::testing::ValuesIn(kEmptyDeck),
                         [](const auto& info) { return std::string(info.param.name); });

class ScrowRotationTest : public ::testing::TestWithParam<int> {};

TEST_P(ScrowRotationTest, AfterTheHumansScrowCallEveryBotMovesOnceAndTheRoundEndsOneSecondAfterTheLast) {
    const int players = GetParam();
    const size_t bots = static_cast<size_t>(players - 1);
    BotTable t(players, NineHands(players));
    GameMaster* gm = t.GM();

    t.HumanCallsScrow();
    int64_t handOver = 0;
    for (size_t b = 0; b < bots; ++b) {
        handOver = RunToHandOver(t, BotName(b));
        ASSERT_GT(handOver, 0) << BotName(b) << " never moved after the scrow call";
        EXPECT_FALSE(RoundRevealed(*gm)) << "the round goes on until the last bot has moved";
    }
    for (int64_t f = 1; f < kOneSecond; ++f) {
        t.Frame();
        ASSERT_FALSE(RoundRevealed(*gm)) << "frame " << f << " after the last bot's hand-over";
    }
    t.Frame();
    EXPECT_TRUE(RoundRevealed(*gm)) << "the round ends one second after the last bot hands over";
    EXPECT_EQ(gm->botNumper, static_cast<int>(bots));

    bool humanTurnOpened = false;
    ASSERT_TRUE(t.RunUntil(
        [&] {
            if (t.PC() && t.PC()->CanPlay) humanTurnOpened = true;
            return t.SceneName() == "ScoreScene";
        },
        10.0));
    EXPECT_FALSE(humanTurnOpened) << "the human's turn never reopens after the scrow call";
    for (size_t b = 0; b < bots; ++b) EXPECT_EQ(t.HandOvers(BotName(b)), 1) << BotName(b);
}

INSTANTIATE_TEST_SUITE_P(BothTables, ScrowRotationTest, ::testing::Values(2, 4),
                         [](const auto& info) { return std::to_string(info.param) + "Players"; });

} // namespace
