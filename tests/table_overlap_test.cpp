// Nothing on the table covers anything else: at each moment of a turn, on both tables, every
// label, sign and plate is projected to the screen with every card, and no label lies over a
// card or another label, and no card of a hand over another (a look lifts a card toward the
// viewer; at the reveal every face must be read).
#include <ostream>

#include "HandRow.h"
#include "HumanTable.h"
#include "ScreenShapes.h"
#include "TableHistory.h"
#include "TableRules.h"
#include "platform/screen/Screen.h"

namespace {

// The scrow button waits under its closed panel; the panel slides off it when opened.
const std::vector<std::pair<std::string, std::string>> kAllowed = {{"ScrowButton", "ScrowPanel"}};

// The cards of every hand: where two of them meet, a face may be hidden.
std::vector<const eng::GameObject*> HandCards(const TestGame& t) {
    std::vector<const eng::GameObject*> all(t.PC()->Cards.begin(), t.PC()->Cards.end());
    for (const BotController* bot : t.GM()->BC) all.insert(all.end(), bot->Cards.begin(), bot->Cards.end());
    return all;
}

::testing::AssertionResult Clear(const TestGame& t, const char* moment) {
    const auto faults = shapes::Faults(shapes::OnScreen(), HandCards(t), kAllowed);
    if (faults.empty()) return ::testing::AssertionSuccess();
    auto r = ::testing::AssertionFailure();
    r << moment << ":";
    for (const auto& f : faults) r << "\n  " << f;
    return r;
}

class TableOverlap : public ::testing::TestWithParam<int> {};

TEST_P(TableOverlap, NoLabelCoversACardOrALabelAtAnyMomentOfATurn) {
    const int players = GetParam();
    // The human holds 2 3 4 5 and draws in turn a 7 (look at one's own), a 9 (look at
    // another's), an 11 (swap), a 12 (look at every hand) and a 13 (throw).
    std::vector<int> draws;
    for (int d : {7, 9, 11, 12, 13}) {
        draws.push_back(d);
        draws.insert(draws.end(), static_cast<size_t>(players - 1), 6); // each bot draws a 6 and lays it down
    }
    HumanTable t(players, HumanTable::SecondTurn(players, {2, 3, 4, 5}, draws));
    // (The deal's look is checked in its own test below.)
    t.PlayToSecondTurn();
    EXPECT_TRUE(Clear(t, "open turn"));
    // The history's list, opened over the felt's far corner.
    TableHistory* history = t.Find("History")->GetComponent<TableHistory>();
    t.input.TapButton(history->Strip);
    t.Step();
    ASSERT_TRUE(history->open());
    EXPECT_TRUE(Clear(t, "history open"));

    t.TapPileTop();
    t.RunFor(0.5);
    EXPECT_TRUE(Clear(t, "pile top picked up"));
    t.TapBackground();
    t.RunFor(0.5);

    t.TapOwn(1);
    EXPECT_TRUE(Clear(t, "basra prompt"));
    t.Answer(false);

    t.TapDeck();
    t.RunFor(0.5);
    EXPECT_TRUE(Clear(t, "drawn card with the pass control"));
    t.TapPass();
    EXPECT_TRUE(Clear(t, "look at one's own card, the prompt"));
    t.TapOwn(2);
    t.RunFor(1.0);
    EXPECT_TRUE(Clear(t, "own card looked at"));
    ASSERT_TRUE(t.RunToHumanTurn());

    t.TapDeck();
    t.TapPass();
    EXPECT_TRUE(Clear(t, "look at another's card, the prompt"));
    t.TapBot(0, 1);
    t.RunFor(1.0);
    EXPECT_TRUE(Clear(t, "bot card looked at, the history open"));
    ASSERT_TRUE(t.RunToHumanTurn());

    t.TapDeck();
    t.TapPass();
    t.RunFor(0.5);
    EXPECT_TRUE(Clear(t, "swap, the prompt"));
    t.TapOwn(0);
    EXPECT_TRUE(Clear(t, "swap, own card chosen"));
    t.TapBot(0, 0);
    ASSERT_TRUE(t.RunToHumanTurn());

    t.TapDeck();
    t.TapPass();
    t.RunFor(0.5);
    EXPECT_TRUE(Clear(t, "look at every hand, the prompt"));
    t.TapOwn(0);
    t.RunFor(1.0);
    EXPECT_TRUE(Clear(t, "look at every hand, own card"));
    for (size_t b = 0; b < t.GM()->BC.size(); ++b) t.TapBot(b, 0);
    t.RunFor(1.0);
    EXPECT_TRUE(Clear(t, "look at every hand, the bots' cards"));
    ASSERT_TRUE(t.RunToHumanTurn());

    t.TapDeck();
    t.TapPass();
    t.RunFor(0.5);
    EXPECT_TRUE(Clear(t, "throw, the prompt"));
    t.TapOwn(0);
    ASSERT_TRUE(t.RunToHumanTurn());

    t.input.TapButton(history->Strip);
    t.Step();
    ASSERT_FALSE(history->open());
    t.TapPanel();
    EXPECT_TRUE(Clear(t, "scrow panel open"));
    t.TapScrowButton();
    t.RunFor(0.5);
    EXPECT_TRUE(Clear(t, "scrow called"));
    ASSERT_TRUE(t.RunTill([&] { return t.GM()->ScoreText[0]->gameObject->activeSelf(); }, 30.0));
    t.RunFor(1.0);
    EXPECT_TRUE(Clear(t, "reveal"));
}

// On the table dealt for a landscape screen and on the one dealt for a portrait screen.
TEST_P(TableOverlap, TheDealsLookCoversNothing) {
    struct Restore {
        ~Restore() { eng::Screen::SetSize(1280, 720); }
    } restore;
    for (const glm::ivec2 screen : {glm::ivec2{1280, 720}, glm::ivec2{540, 1170}}) {
        SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
        eng::Screen::SetSize(screen.x, screen.y);
        TestGame t;
        t.StartTable(GetParam());
        ASSERT_TRUE(t.RunUntil([&] { return t.GM() && t.GM()->StartFirstCards; }, 10.0)) << "the deal never began";
        ASSERT_TRUE(t.RunUntil([&] { return !t.GM()->StartFirstCards; }, 10.0)) << "the deal's look never began";
        t.Run(1.0); // the two faces are up
        EXPECT_TRUE(Clear(t, "the deal's look"));
    }
}

TEST_P(TableOverlap, ABotsScrowSignCoversNothing) {
    const int players = GetParam();
    HumanTable t(players, HumanTable::Stack{{5, 9, 6, 8}, {{1, 2, 1, 3}}, {6}});
    t.Bot(0)->CardsKnowing = 4; // a known low hand: the bot calls at its turn
    t.TapDeck();
    t.TapPass();
    ASSERT_TRUE(t.RunTill([&] { return t.Bot(0)->winner; }, 10.0));
    t.RunFor(0.6);
    EXPECT_TRUE(Clear(t, "a bot's scrow sign"));
}

// Wrong basras grow the human's row to five and then eight cards: each penalty card lands at
// the right end of the row, the row re-centres in slot order, and neither the row nor the
// basra prompt over it covers anything.
TEST_P(TableOverlap, AHandOfFiveAndOfEightCardsCoversNothing) {
    struct RowOn {
        RowOn() { HandRow::On() = true; }
        ~RowOn() { HandRow::On() = false; }
    } on;
    const int players = GetParam();
    HumanTable t(players, HumanTable::SecondTurn(players, {2, 3, 4, 5}, {}));
    t.PlayToSecondTurn();
    for (size_t n = 5; n <= 8; ++n) {
        SCOPED_TRACE(std::to_string(n) + " cards");
        t.TapOwn(0); // a 2 against the pile's 6 or 5: wrong, a penalty card
        t.Answer(true);
        ASSERT_TRUE(t.RunToHumanTurn());
        ASSERT_EQ(t.PC()->Cards.size(), n);
        EXPECT_EQ(table::IdOf(t.PC()->Cards[0]), 2) << "the wrong card stays first";
        t.RunFor(1.0); // the row has slid into place
        // In slot order from left to right, no card over the next (a card is 0.8 wide), evenly
        // spaced, and centred on the seat.
        const float first = t.PC()->Cards[0]->transform.position().x;
        const float last = t.PC()->Cards[n - 1]->transform.position().x;
        EXPECT_NEAR(first + last, 0.0f, 1e-4f) << "the row is centred on the seat";
        for (size_t i = 0; i < n; ++i) {
            const glm::vec3 at = t.PC()->Cards[i]->transform.position();
            EXPECT_EQ(at, t.PC()->CartPostion[i]->transform.position()) << "slot " << i << " on its marker";
            if (i == 0) continue;
            const float gap = at.x - t.PC()->Cards[i - 1]->transform.position().x;
            EXPECT_GE(gap, 0.8f) << "slot " << i << " lies right of slot " << i - 1 << ", clear of it";
            EXPECT_NEAR(gap, (last - first) / static_cast<float>(n - 1), 1e-4f) << "slot " << i << ": evenly spaced";
        }
        if (n != 5 && n != 8) continue;
        EXPECT_TRUE(Clear(t, "open turn"));
        t.TapOwn(n - 1);
        EXPECT_TRUE(Clear(t, "basra prompt"));
        t.Answer(false);
    }
    EXPECT_TRUE(t.placeFault().empty()) << t.placeFault();
}

INSTANTIATE_TEST_SUITE_P(BothTables, TableOverlap, ::testing::Values(2, 4),
                         [](const auto& info) { return std::to_string(info.param) + "players"; });

} // namespace
