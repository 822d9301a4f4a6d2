// What the table keeps for the player's memory beside the rules: the round's moves in words
// (the history strip), the marks on the human's cards that a bot swapped in or looked at, easy
// mode's ranks, and one caption for each scrow call. None of it changes the game.
#include <algorithm>

#include "BotTable.h"
#include "GameSettings.h"
#include "HandMarks.h"
#include "HumanTable.h"
#include "TableCaption.h"
#include "TableHistory.h"
#include "TableRules.h"
#include "platform/screen/Screen.h"

namespace {

TableHistory* HistoryOf(const TestGame& t) { return t.Find("History")->GetComponent<TableHistory>(); }
HandMarks* MarksOf(const TestGame& t) { return t.Find("HandMarks")->GetComponent<HandMarks>(); }

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A bot's 11 takes the human's first card, a bot's 12 looks at it: the history says so in
// words, the card carries its mark (NEW: no longer what the human saw; SEEN: the bot knows
// it), until the human looks at that card again.
TEST(HandMemory, ABotsSwapOrLookIsWrittenDownAndMarksTheCardUntilTheHumanLooks) {
    struct Case {
        int drawn;
        const char* line; // the history's line for the bot's move on the human's card
        const char* mark;
    } cases[] = {{11, "Bot 1 swapped its %s with your first card from the left", "NEW"},
                 {12, "Bot 1 looked at your first card from the left", "SEEN"}};
    for (int players : {2, 4})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(players) + " players, a bot's " + std::to_string(c.drawn));
            std::vector<std::vector<int>> bots(static_cast<size_t>(players - 1), std::vector<int>{9, 9, 9, 9});
            std::vector<int> then{6, c.drawn};
            then.insert(then.end(), static_cast<size_t>(players - 2), 6); // the other bots draw and lay down a 6
            then.push_back(7);                                            // the human's next draw: a look of one's own
            BotTable t(players, {{5, 5, 5, 5}, bots, then});
            t.HumanDiscards();
            ASSERT_TRUE(t.RunUntilHandOvers("Bot1", 1, 20.0));
            t.Frame();
            TableHistory* history = HistoryOf(t);
            EXPECT_TRUE(Has(history->lines(), "You discarded the 6"));
            // The bot's card is named from where the human sits: the top bot's row runs right to
            // left as the human sees it, the left bot's from the top of the picture down.
            std::string line = c.line;
            if (const size_t at = line.find("%s"); at != std::string::npos)
                line.replace(at, 2, players == 2 ? "fourth card from the left" : "first card from the top");
            EXPECT_TRUE(Has(history->lines(), line)) << ::testing::PrintToString(history->lines());
            HandMarks* marks = MarksOf(t);
            eng::GameObject* first = t.PC()->Cards[0];
            EXPECT_EQ(marks->Marks[0]->text, c.mark);
            for (size_t i = 1; i < 4; ++i) EXPECT_EQ(marks->Marks[i]->text, "") << "slot " << i;
            EXPECT_EQ(HandMarks::MarkText(marks->MarkOf(first)), c.mark);

            // Collapsed, the strip shows the last move; a tap opens the list, newest first.
            ASSERT_TRUE(t.RunUntil([&] { return t.PC()->CanPlay; }, 20.0));
            std::string shown = history->Strip->label; // (a long line goes on to a second)
            std::replace(shown.begin(), shown.end(), '\n', ' ');
            for (size_t at; (at = shown.find("\u00a0")) != std::string::npos;) shown.replace(at, 2, " "); // (a name held whole)
            EXPECT_EQ(shown, "Last: " + history->lines().back());
            EXPECT_FALSE(history->open());
            t.input.TapButton(history->Strip);
            t.Frame();
            EXPECT_TRUE(history->open());
            EXPECT_EQ(history->Lines[0]->text, history->lines().back());
            EXPECT_TRUE(t.PC()->CanPlay) << "the strip's tap is no move";
            t.input.TapButton(history->Strip);
            t.Frame();
            EXPECT_FALSE(history->open());
            EXPECT_EQ(history->Lines[0]->text, "");

            // The human looks at the card: the mark goes.
            t.Tap(t.Find("Deck"));
            t.Tap(t.PC()->PassCard);
            t.Tap(first);
            t.Frame();
            EXPECT_EQ(marks->Marks[0]->text, "");
            EXPECT_EQ(history->lines().back(), "You looked at your first card from the left");
        }
}

// Easy mode: the rank of every card of the human's that the human has seen shows on its back
// (the deal's two, a kept card); off, nothing shows.
TEST(HandMemory, EasyModeShowsTheRanksOfTheCardsTheHumanKnows) {
    for (bool easy : {false, true}) {
        SCOPED_TRACE(easy ? "easy mode" : "off");
        GameSettings::sound().hints = easy;
        HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 5}, {1}));
        HandMarks* marks = MarksOf(t);
        auto ranks = [&] {
            std::vector<std::string> out;
            for (size_t i = 0; i < 4; ++i) out.push_back(marks->Ranks[i]->text);
            return out;
        };
        using Ranks = std::vector<std::string>;
        EXPECT_EQ(ranks(), easy ? Ranks({"2", "3", "", ""}) : Ranks(4, "")) << "the deal's look: the first two";
        t.PlayToSecondTurn();
        t.TapDeck(); // the 1
        t.TapOwn(3);
        ASSERT_TRUE(t.RunToHandOver());
        t.Frame();
        EXPECT_EQ(ranks(), easy ? Ranks({"2", "3", "", "1"}) : Ranks(4, "")) << "the kept card is known";
        GameSettings::sound().hints = false;
    }
}

std::vector<std::string> RankTexts(const HandMarks* marks) {
    std::vector<std::string> out;
    for (size_t i = 0; i < 4; ++i) out.push_back(marks->Ranks.at(i)->text); // the dealt four
    for (size_t i = 4; i < marks->Ranks.size(); ++i) EXPECT_EQ(marks->Ranks[i]->text, "") << "a spare marker";
    return out;
}

// A throw takes the card's marker out of the row and the row closes up: each rank stays on
// its own card's marker, and the thrown card's marker shows nothing.
TEST(HandMemory, RanksFollowTheirCardsWhenTheHandShrinks) {
    GameSettings::sound().hints = true;
    HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 5}, {13, 1}));
    HandMarks* marks = MarksOf(t);
    t.PlayToSecondTurn();
    t.TapDeck(); // the 13: discarded, then a throw of the 2
    t.TapPass();
    t.TapOwn(0);
    ASSERT_TRUE(t.RunToHumanTurn());
    ASSERT_EQ(t.PC()->Cards.size(), 3u);
    t.Frame();
    using Ranks = std::vector<std::string>;
    EXPECT_EQ(RankTexts(marks), Ranks({"", "3", "", ""})) << "the 3 on its own marker, the 2's marker blank";
    t.TapDeck(); // the 1, kept in the 2nd place (the 4's)
    t.TapOwn(1);
    ASSERT_TRUE(t.RunToHandOver());
    t.Frame();
    EXPECT_EQ(RankTexts(marks), Ranks({"", "3", "1", ""}));
    for (size_t i = 0; i < marks->Slots.size(); ++i) {
        const auto& row = t.PC()->CartPostion;
        if (std::find(row.begin(), row.end(), marks->Slots[i]) == row.end()) {
            EXPECT_EQ(marks->Marks[i]->text, "") << "a marker out of the row carries no mark";
        }
    }
    GameSettings::sound().hints = false;
}

// A card the human looked at in a bot's hand and then took with a swap is known.
TEST(HandMemory, ABotsCardTheHumanSawAndTookShowsItsRank) {
    GameSettings::sound().hints = true;
    HumanTable::Stack s;
    s.human = {2, 3, 4, 5};
    s.bots = {{1, 1, 1, 1}}; // the bot keeps its low cards
    s.then = {9, 6, 11, 6};
    HumanTable t(2, s);
    HandMarks* marks = MarksOf(t);
    t.TapDeck(); // the 9: a look at Bot 1's first card (a 1)
    t.TapPass();
    eng::GameObject* seen = t.Bot(0)->Cards[0];
    t.TapObject(seen);
    ASSERT_TRUE(t.RunToHumanTurn());
    t.TapDeck(); // the 11: the human's 2 for that 1, wherever it lies now
    t.TapPass();
    t.TapOwn(0);
    ASSERT_GE(table::IndexIn(t.Bot(0)->Cards, seen), 0);
    t.TapObject(seen);
    ASSERT_TRUE(t.RunToHumanTurn());
    t.Frame();
    ASSERT_EQ(t.PC()->Cards[0], seen);
    using Ranks = std::vector<std::string>;
    EXPECT_EQ(RankTexts(marks), Ranks({"1", "3", "", ""}));
    GameSettings::sound().hints = false;
}

// Card hints switched mid-round (the pause panel's switch) show or hide the ranks at once.
TEST(HandMemory, CardHintsSwitchedMidRoundTakeEffectAtOnce) {
    GameSettings::sound().hints = false;
    HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 5}, {}));
    HandMarks* marks = MarksOf(t);
    using Ranks = std::vector<std::string>;
    EXPECT_EQ(RankTexts(marks), Ranks(4, ""));
    GameSettings::sound().hints = true;
    t.Frame();
    EXPECT_EQ(RankTexts(marks), Ranks({"2", "3", "", ""}));
    GameSettings::sound().hints = false;
    t.Frame();
    EXPECT_EQ(RankTexts(marks), Ranks(4, ""));
}

// One caption per scrow call: the human's own call brings no bot's "called scrow!"; the
// history has the call, and the next round's history starts empty.
TEST(ScrowCaptions, EachCallIsToldOnce) {
    for (int players : {2, 4}) {
        SCOPED_TRACE(std::to_string(players) + " players");
        std::vector<std::vector<int>> bots(static_cast<size_t>(players - 1), std::vector<int>{9, 9, 9, 9});
        BotTable t(players, {{5, 5, 5, 5}, bots, {6, 6, 6, 6, 6, 6}});
        TableCaption* caption = t.Find("Caption")->GetComponent<TableCaption>();
        t.HumanCallsScrow();
        std::vector<std::string> seen;
        ASSERT_TRUE(t.RunUntil(
            [&] {
                if (!caption->shown().empty() && (seen.empty() || seen.back() != caption->shown()))
                    seen.push_back(caption->shown());
                return t.GM()->ScoreText[0]->gameObject->activeSelf();
            },
            30.0));
        for (const std::string& s : seen) EXPECT_EQ(s.find("called scrow"), std::string::npos) << s;
        EXPECT_TRUE(Has(HistoryOf(t)->lines(), "You called scrow"));
        // The next round's history starts empty.
        ASSERT_TRUE(t.RunUntil([&] { return t.SceneName() == "ScoreScene"; }, 10.0));
        t.Frame();
        t.PressButton("Next round");
        t.DealAndWaitForHuman();
        EXPECT_TRUE(HistoryOf(t)->lines().empty());
        EXPECT_EQ(HistoryOf(t)->Strip->label, "Moves: none yet");
    }
}

} // namespace

namespace {

// Every seat's card is named from where the human sits, on the table dealt for either shape:
// the top bot's row (slot 0 on the human's right), the left bot's (slot 0 at the top), the
// right bot's (slot 0 at the bottom).
TEST(HandMemory, ACardIsNamedFromWhereTheHumanSits) {
    struct RestoreScreen {
        ~RestoreScreen() { eng::Screen::SetSize(1280, 720); }
    } restore;
    for (bool upright : {false, true}) {
        SCOPED_TRACE(upright ? "upright" : "sideways");
        eng::Screen::SetSize(upright ? 720 : 1280, upright ? 1280 : 720);
        TestGame t;
        t.StartTable(4);
        t.DealAndWaitForHuman();
        const char* const expected[] = {"You looked at Bot 1's second card from the top",
                                        "You looked at Bot 2's third card from the left",
                                        "You looked at Bot 3's third card from the top"};
        for (size_t b = 0; b < 3; ++b) {
            MoveEvent e;
            e.seat = 0;
            e.move = Move::Look;
            e.card = t.GM()->BC[b]->Cards[1];
            e.otherSeat = static_cast<int>(b) + 1;
            EXPECT_EQ(TableHistory::LineFor(*t.GM(), e), expected[b]);
        }
        MoveEvent own;
        own.seat = 0;
        own.move = Move::Look;
        own.card = t.PC()->Cards[2];
        own.otherSeat = 0;
        EXPECT_EQ(TableHistory::LineFor(*t.GM(), own), "You looked at your third card from the left");
    }
}

} // namespace
