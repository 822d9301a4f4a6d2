// The match around the tables: the record that survives every load, the score screen after
// each round (rows, green zeros, totals and tied winners after the fourth, its two controls),
// and the main menu's panels and offline starts.
#include "TestGame.h"

#include <algorithm>

#include "MenuScript.h"
#include "ScoreScript.h"

namespace {

const std::string kUnplayed = "-"; // what the score screen shows in a cell with no score

// Any count other than 4 yields the two-player scene, so callers must pass only 2 or 4.
std::string TableScene(int players) { return players == 4 ? "GameLevel" : "GameLevel-2"; }

bool Green(const eng::Label* l) { return l->color == eng::Colors::green; }

// Looks in both the persistent scene and the active one, because a second record could sit in
// either. Objects already marked destroyed may still be listed, so they are left out of the count.
int RecordsAlive(TestGame& t) {
    int n = 0;
    for (eng::Scene* s : {&t.engine.persistentScene(), t.engine.activeScene()})
        for (auto& o : s->objects()) n += o->name == "GameInfo" && !o->destroyed();
    return n;
}

// Null when the loaded scene has no score screen. Look it up again after each load, since a
// pointer from an earlier score screen does not outlive its scene.
ScoreScript* Score(const TestGame& t) {
    eng::GameObject* o = t.Find("Score");
    return o ? o->GetComponent<ScoreScript>() : nullptr;
}

// Rows 0 to 3 are the rounds and 4 is the total; r is not checked, so it must stay within 0 to 4.
// The result refers into the script itself and is good only while that score screen is loaded.
const std::vector<eng::Label*>& Row(const ScoreScript& s, int r) {
    const std::vector<eng::Label*>* rows[5] = {&s.RoundOneText, &s.RoundTowText, &s.RoundThreeText, &s.RoundFourText,
                                               &s.TotalText};
    return *rows[r];
}

// ---- the match record --------------------------------------------------------------------

// A round's score is read as the table writes it, plain decimal; anything else counts 0 (a
// sign or a space is no score the table writes, so "+5" and " 5" count nothing).
TEST(MatchRecord, ScoreValueReadsPlainDecimalOnly) {
    // Leading zeros are accepted ("007" is 7) and so is a minus sign. The largest int is still
    // read, while a number too big for an int counts 0 instead of wrapping or being cut to the
    // limit.
    const std::pair<const char*, int> cases[] = {{"0", 0},   {"17", 17}, {"007", 7}, {"-3", -3}, {"+5", 0}, {" 5", 0},
                                                 {"5 ", 0},  {"", 0},    {"5x", 0},  {"0x10", 0}, {"1e2", 0},
                                                 {"99999999999", 0}, {"2147483647", 2147483647}};
    for (const auto& [text, value] : cases) EXPECT_EQ(GameInfo::ScoreValue(text), value) << "'" << text << "'";
}

TEST(MatchRecord, AddScoreWritesTheCurrentRoundsListOnly) {
    struct Case {
        int round;
        int score;
        int list; // the list that gains the score, -1 for none
    };
    // Rounds 4 and -1 lie just outside the four lists: the score must be dropped there, leaving
    // all four lists empty. A score of 0 is still written, as the text "0".
    const Case cases[] = {{0, 17, 0}, {1, 5, 1}, {2, 0, 2}, {3, 0, 3}, {4, 9, -1}, {-1, 9, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("Round " + std::to_string(c.round));
        // A new game for each case, so a score added by an earlier case cannot show up in the
        // lists checked here.
        TestGame t;
        GameInfo* info = t.Info();
        ASSERT_NE(info, nullptr);
        info->Round = c.round;
        info->AddScore(c.score);
        for (int j = 0; j < 4; ++j) {
            const auto& list = *info->RoundList(j);
            if (j == c.list)
                EXPECT_EQ(list, std::vector<std::string>{std::to_string(c.score)});
            else
                EXPECT_TRUE(list.empty()) << "list " << j;
        }
    }
}

// Four hands of IDs 1 to 10 that add up to `total` (4 to 40).
std::vector<int> HandFor(int total) {
    // Each card gets a quarter of the total and the remainder goes one by one to the first cards:
    // 23 gives 5 each with 3 left over, so 6, 6, 6, 5. Within 4 to 40 no card leaves the range 1
    // to 10.
    std::vector<int> hand(4, total / 4);
    for (int i = 0; i < total % 4; ++i) hand[static_cast<size_t>(i)] += 1;
    return hand;
}

// The length of the first round's totals sets the number of players; each other row must have one
// entry per player, and totals and scores need four rounds.
struct MatchCase {
    const char* name;
    std::vector<std::vector<int>> totals; // per round, per player
    std::vector<std::vector<std::string>> scores;
    std::vector<std::string> matchTotals;
    std::vector<bool> winners;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

// The lowest hand of a round scores 0, ties included, and the others score their hand's total: 23,
// 9, 9, 30 becomes 23, 0, 0, 30. The lowest sum wins the match. In the two-player case 0+10+0+30
// and 40+0+0+0 both make 40, so both win.
const MatchCase kMatches[] = {
    {"TwoPlayersTiedWinners",
     {{23, 40}, {10, 4}, {20, 20}, {30, 5}},
     {{"0", "40"}, {"10", "0"}, {"0", "0"}, {"30", "0"}},
     {"40", "40"},
     {true, true}},
    {"FourPlayers",
     {{23, 9, 9, 30}, {12, 20, 8, 8}, {5, 6, 7, 8}, {10, 10, 10, 10}},
     {{"23", "0", "0", "30"}, {"12", "20", "0", "0"}, {"0", "6", "7", "8"}, {"0", "0", "0", "0"}},
     {"35", "26", "7", "38"},
     {false, false, true, false}},
};

class MatchFlowTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchFlowTest, FourRoundsKeepTheirScoresAcrossLoadsAndTheMenuStartsAFreshRecord) {
    const MatchCase& c = GetParam();
    const int players = static_cast<int>(c.totals[0].size());
    TestGame t;
    GameInfo* record = t.Info();
    ASSERT_NE(record, nullptr);

    for (int r = 0; r < 4; ++r) {
        SCOPED_TRACE("round " + std::to_string(r + 1));
        std::vector<int> deck;
        // Hands are laid out seat after seat, four cards each. Round one for two players begins 6,
        // 6, 6, 5, then four tens, and the ten sixes added below follow them.
        for (int total : c.totals[static_cast<size_t>(r)]) {
            const auto hand = HandFor(total);
            deck.insert(deck.end(), hand.begin(), hand.end());
        }
        deck.insert(deck.end(), 10, 6);
        DeckSetup::Deck() = deck; // read when the table is built
        // Only the first table is started directly; the later three are reached through the score
        // screen's own button, so the test also covers the step from one round to the next.
        if (r == 0)
            t.StartTable(players);
        else
            t.PressButton("Next round");
        ASSERT_EQ(t.SceneName(), TableScene(players));
        ASSERT_EQ(t.Info(), record) << "one record for the whole match";
        // Round counts from 0 and is already raised by the time the new table is loaded. It then
        // stays the same through play and the score screen, as checked again below.
        EXPECT_EQ(record->Round, r);
        t.DealAndWaitForHuman();
        EXPECT_EQ(t.GM()->info, record);
        t.PC()->CanPlay = false;
        // The round is ended by a direct call straight after the deal, so the dealt hands are the
        // ones scored and the expected scores follow from the deck alone.
        t.GM()->ShowAllCard();
        ASSERT_TRUE(t.RunUntil([&] { return t.SceneName() == "ScoreScene"; }, 10.0));
        t.Frame(); // the score screen fills itself when it starts

        EXPECT_EQ(record->Round, r);
        // Rounds already played must keep their scores after further loads, and rounds still to
        // come must have nothing written in advance.
        for (int j = 0; j < 4; ++j) {
            const auto& list = *record->RoundList(j);
            if (j <= r)
                EXPECT_EQ(list, c.scores[static_cast<size_t>(j)]) << "round " << j + 1 << "'s list";
            else
                EXPECT_TRUE(list.empty()) << "round " << j + 1 << "'s list";
        }
        ScoreScript* score = Score(t);
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(score->NextBut->interactable, r < 3);
        // The round's revealed hands, small under the grid.
        ASSERT_EQ(record->LastHands.size(), static_cast<size_t>(players));
        for (size_t p = 0; p < record->LastHands.size(); ++p) {
            EXPECT_EQ(record->LastHands[p], HandFor(c.totals[static_cast<size_t>(r)][p])) << "seat " << p;
            // Walks the screen's card slots, not the hand, so slots beyond the hand's last card
            // are checked too: they must be hidden. The number is compared only for a held card,
            // as LastHands has no entry for the rest.
            for (size_t k = 0; k < score->HandCards[p].size(); ++k) {
                const ScoreScript::SmallCard& card = score->HandCards[p][k];
                const bool held = k < record->LastHands[p].size();
                EXPECT_EQ(card.face->gameObject->activeInHierarchy(), held) << "seat " << p << ", card " << k;
                if (held) { EXPECT_EQ(card.number->text, std::to_string(record->LastHands[p][k])); }
            }
        }
    }

    ScoreScript* score = Score(t);
    for (size_t i = 0; i < 4; ++i) {
        const eng::Label* total = score->TotalText[i];
        // A two-player match has two totals only, so columns 2 and 3 must still show the unplayed
        // mark.
        if (i < c.matchTotals.size()) {
            EXPECT_EQ(total->text, c.matchTotals[i]) << "column " << i;
            EXPECT_EQ(Green(total), static_cast<bool>(c.winners[i])) << "column " << i;
        } else {
            EXPECT_EQ(total->text, kUnplayed);
        }
    }
    EXPECT_EQ(t.FindButton("Next round"), nullptr) << "no fifth round: Play again stands in its place";
    EXPECT_NE(t.FindButton("Play again"), nullptr);
    EXPECT_EQ(record->Round, 3);

    // A mark on the old record. Comparing pointers would prove nothing, since a new record may be
    // given the address of the one just freed; an empty Name shows that it is a different object.
    record->Name = {"last match"};
    t.PressButton("Menu");
    ASSERT_EQ(t.SceneName(), "Menu");
    EXPECT_EQ(RecordsAlive(t), 1);
    GameInfo* fresh = t.Info();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->Name.empty()) << "the old record was destroyed, the menu made a new one";
    EXPECT_EQ(fresh->Round, 0);
    for (int j = 0; j < 4; ++j) EXPECT_TRUE(fresh->RoundList(j)->empty());
}

// GoogleTest allows only letters, digits and underscores in these generated names, and each must
// be unique, so a new case needs a name without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Matches, MatchFlowTest, ::testing::ValuesIn(kMatches),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the score screen --------------------------------------------------------------------

struct ScoreCase {
    const char* name;
    int round; // the round that has just ended
    // One list per round, four in all, empty for rounds not yet played. The length of the first
    // list is taken as the number of seats.
    std::vector<std::vector<std::string>> lists;
    std::vector<std::string> totals; // the running totals (marked after the fourth round only)
    int lowest;
    std::string next; // the scene the next-round control loads, "" for none
    std::string title = "Scores"; // after the fourth round: who won
};

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

// "00" adds 0 to the total but is not green, because the cell's text is compared with "0". In the
// tied case the columns add up to 30, 14, 14 and 41; column 0 is the player, so columns 1 and 2
// are Bot 1 and Bot 2. Three entries fit neither table, so no scene follows even though the match
// is not over.
const ScoreCase kScores[] = {
    {"FirstRoundFourPlayers", 0, {{"12", "0", "7", "0"}, {}, {}, {}}, {"12", "0", "7", "0"}, 0, "GameLevel"},
    {"OnlyAPlainZeroIsGreen", 0, {{"0", "10", "00", "5"}, {}, {}, {}}, {"0", "10", "0", "5"}, 0, "GameLevel"},
    {"ThirdRoundTwoPlayers", 2, {{"5", "0"}, {"0", "0"}, {"0", "13"}, {}}, {"5", "13"}, 0, "GameLevel-2"},
    {"FourthRoundTiedWinners",
     3,
     {{"10", "0", "4", "11"}, {"0", "7", "5", "10"}, {"20", "0", "5", "10"}, {"0", "7", "0", "10"}},
     {"30", "14", "14", "41"},
     14,
     "",
     "Bot 1 and Bot 2 share the win"},
    {"FourthRoundTwoPlayers", 3, {{"0", "9"}, {"4", "0"}, {"0", "3"}, {"0", "22"}}, {"4", "34"}, 4, "", "You win!"},
    {"ThreeEntriesStartNothing", 0, {{"1", "0", "2"}, {}, {}, {}}, {"1", "0", "2"}, 0, ""},
};

class ScoreScreenTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreScreenTest, ShowsEveryPlayedRoundAndLeadsOnToTheNextRoundOnlyBeforeTheFourth) {
    const ScoreCase& c = GetParam();
    TestGame t;
    GameInfo* info = t.Info();
    // The record is filled before the load because the score screen reads it when it starts;
    // scores written later would not be seen by these checks.
    info->Round = c.round;
    for (int j = 0; j < 4; ++j) *info->RoundList(j) = c.lists[static_cast<size_t>(j)];
    t.engine.LoadScene("ScoreScene");
    t.Frame();
    t.Frame();
    ScoreScript* score = Score(t);
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->info, info);

    for (int j = 0; j < 4; ++j)
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE("round " + std::to_string(j + 1) + ", column " + std::to_string(i));
            const eng::Label* l = Row(*score, j)[i];
            const auto& list = c.lists[static_cast<size_t>(j)];
            // A cell is filled only if its round has been played and its column has an entry;
            // otherwise it shows the unplayed mark and is not green.
            const bool shown = j <= c.round && i < list.size();
            EXPECT_EQ(l->text, shown ? list[i] : kUnplayed);
            EXPECT_EQ(Green(l), shown && list[i] == "0");
        }
    for (size_t i = 0; i < 4; ++i) {
        const eng::Label* l = score->TotalText[i];
        const bool shown = i < c.totals.size();
        EXPECT_EQ(l->text, shown ? c.totals[i] : kUnplayed) << "total " << i;
        // Green marks the winners, so no total is green before the fourth round, even one that is
        // lowest so far. Ties are all marked: with a lowest of 14, both columns showing "14" are
        // green.
        EXPECT_EQ(Green(l), shown && c.round == 3 && c.totals[i] == std::to_string(c.lowest)) << "total " << i;
    }
    const auto log = t.InfoLog();
    const bool logged =
        std::find(log.begin(), log.end(), "The lowest value in the array is: " + std::to_string(c.lowest)) != log.end();
    EXPECT_EQ(logged, c.round == 3);
    EXPECT_EQ(score->NextBut->interactable, c.round != 3);
    ASSERT_NE(score->WinnerText, nullptr);
    EXPECT_EQ(score->WinnerText->text, c.title);

    // Only the match's seats have a column; two columns sit in the middle of the grid.
    const size_t seats = c.lists[0].size();
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(score->HeadText[i]->gameObject->activeInHierarchy(), i < seats) << "head " << i;
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(Row(*score, j)[i]->gameObject->activeInHierarchy(), i < seats) << "row " << j << ", column " << i;
    }
    if (seats == 2) {
        // The midpoint runs from the left edge of the first head to the right edge of the second,
        // and must lie at 640 + 70 = 710, give or take 1.
        const eng::CanvasRect a = score->HeadText[0]->rect, b = score->HeadText[1]->rect;
        EXPECT_NEAR((a.x + b.x + b.w) * 0.5f, 1280.0f / 2 + 70.0f, 1.0f) << "centred on the grid, not left of it";
    }

    EXPECT_EQ(t.FindButton("Play again") != nullptr, c.round == 3);
    if (c.round == 3) EXPECT_EQ(t.FindButton("Next round"), nullptr);
    else t.PressButton("Next round");
    t.Frame();
    // Two kinds of case come here: a finished match, and three entries, where the button can be
    // pressed but loads nothing. In both, Round must stay as it was, or the record would be ahead
    // of the rounds played.
    if (c.next.empty()) {
        EXPECT_EQ(t.SceneName(), "ScoreScene");
        EXPECT_EQ(info->Round, c.round);
        score->NextRoundbutton(0); // even called directly, a finished match goes nowhere
        t.Frame();
        EXPECT_EQ(t.SceneName(), "ScoreScene");
        EXPECT_EQ(info->Round, c.round);
    } else {
        EXPECT_EQ(t.SceneName(), c.next);
        EXPECT_EQ(info->Round, c.round + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreScreenTest, ::testing::ValuesIn(kScores),
                         [](const auto& info) { return std::string(info.param.name); });

// The menu control during a match asks before it throws the scores away; once the match is
// over it leaves at once, and Play again deals a new match with as many players.
TEST(ScoreScreenControls, MenuAsksMidMatchAndPlayAgainStartsAFreshMatch) {
    struct Case {
        const char* name;
        int round;
        std::vector<std::string> scores;
        std::string press;    // after the menu control, or "" for none
        std::string scene;    // where that leaves the game
        int seats;            // of the table it loads, 0 for none
    };
    const Case cases[] = {
        {"mid-match, stay", 1, {"3", "0"}, "Stay", "ScoreScene", 0},
        {"mid-match, leave", 2, {"3", "0", "5", "0"}, "Leave", "Menu", 0},
        {"match over", 3, {"3", "0"}, "", "Menu", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame t;
        GameInfo* info = t.Info();
        info->Round = c.round;
        // Fills only the rounds up to the current one, as a real match would, leaving later lists
        // empty.
        for (int j = 0; j <= c.round; ++j) *info->RoundList(j) = c.scores;
        t.engine.LoadScene("ScoreScene");
        t.Frame();
        t.Frame();
        ASSERT_NE(Score(t), nullptr);
        // This pointer belongs to the loaded score screen, so it is read again below only while
        // that scene is known to be still in place.
        eng::GameObject* ask = Score(t)->AskLeave;
        ASSERT_NE(ask, nullptr);
        EXPECT_FALSE(ask->activeSelf());
        t.PressButton("Menu");
        t.Frame();
        // After the fourth round no question is asked, so there is nothing to answer and the menu
        // must already be loaded.
        if (c.round < 3) {
            EXPECT_EQ(t.SceneName(), "ScoreScene") << "nothing is lost before the answer";
            EXPECT_TRUE(ask->activeSelf());
            t.PressButton(c.press);
            t.Frame();
        }
        EXPECT_EQ(t.SceneName(), c.scene);
        if (c.scene == "ScoreScene") {
            // Staying must keep the very same record and round, so the match can go on where it
            // was.
            EXPECT_EQ(t.Info(), info);
            EXPECT_EQ(info->Round, c.round);
        } else {
            EXPECT_EQ(RecordsAlive(t), 1) << "a fresh record only";
        }
    }

    for (int players : {2, 4}) {
        SCOPED_TRACE(std::to_string(players) + " players: Play again");
        TestGame t;
        GameInfo* old = t.Info();
        old->Round = 3;
        // The length of these lists is the one difference between the two runs, so the size of the
        // new table can come only from them.
        for (int j = 0; j < 4; ++j) *old->RoundList(j) = std::vector<std::string>(static_cast<size_t>(players), "0");
        t.engine.LoadScene("ScoreScene");
        t.Frame();
        t.Frame();
        t.PressButton("Play again");
        // Waits on the scene's name, up to a second, so the test does not depend on how many
        // frames the restart takes.
        ASSERT_TRUE(t.RunUntil([&] { return t.SceneName() == TableScene(players); }, 1.0)) << t.SceneName();
        GameInfo* fresh = t.Info();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(RecordsAlive(t), 1);
        EXPECT_EQ(fresh->Round, 0);
        for (int j = 0; j < 4; ++j) EXPECT_TRUE(fresh->RoundList(j)->empty());
        // BC holds one entry per bot, so one fewer than the players: 1 at the small table, 3 at
        // the large one.
        EXPECT_EQ(t.GM()->BC.size(), static_cast<size_t>(players - 1));
        // The next visit to the menu is a menu again.
        t.engine.LoadScene("Menu");
        // If the request to start a table outlived Play again, these frames would carry the game
        // off the menu.
        t.Frame();
        t.Frame();
        EXPECT_EQ(t.SceneName(), "Menu");
    }
}

// ---- the main menu -----------------------------------------------------------------------

MenuScript* Menu(const TestGame& t) {
    // Finds the object called "Menu", not the scene of the same name; null once a table or the
    // score screen is loaded.
    eng::GameObject* o = t.Find("Menu");
    return o ? o->GetComponent<MenuScript>() : nullptr;
}

TEST(MainMenu, OpenMenuShowsOnlyThePanelAsked) {
    TestGame t;
    MenuScript* menu = Menu(t);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Menus.size(), 3u);
    eng::GameObject* outside = t.engine.activeScene()->CreateObject("OtherPanel");
    // Hidden first, so that finding it active later proves OpenMenu switched it on.
    outside->SetActive(false);
    struct Case {
        eng::GameObject* panel;
        std::vector<bool> shown;
    };
    // The cases share one menu, and each starts from the panel the last one left open. The first
    // panel comes after the other two so that it has to be reopened, and a panel outside the list
    // must still close all three.
    const Case cases[] = {
        {menu->Menus[1], {false, true, false}},
        {menu->Menus[2], {false, false, true}},
        {menu->Menus[0], {true, false, false}},
        {outside, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel->name);
        menu->OpenMenu(c.panel);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(menu->Menus[i]->activeSelf(), static_cast<bool>(c.shown[i])) << i;
        EXPECT_TRUE(c.panel->activeSelf());
    }
}

TEST(MainMenu, StartOfflineLoadsATableOnlyForTwoOrFourPlayers) {
    struct Case {
        int players;
        std::string scene;
    };
    // Every count other than 2 and 4, including zero and a negative one, must leave the game on
    // the menu with its record untouched.
    const Case cases[] = {{2, "GameLevel-2"}, {4, "GameLevel"}, {3, "Menu"}, {0, "Menu"}, {1, "Menu"}, {-4, "Menu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("StartOffline(" + std::to_string(c.players) + ")");
        TestGame t;
        GameInfo* record = t.Info();
        Menu(t)->StartOffline(c.players);
        t.Frame();
        t.Frame();
        ASSERT_EQ(t.SceneName(), c.scene);
        ASSERT_EQ(t.Info(), record) << "the record goes along";
        EXPECT_EQ(record->Round, 0);
        for (int j = 0; j < 4; ++j) EXPECT_TRUE(record->RoundList(j)->empty());
        if (c.scene != "Menu") {
            EXPECT_EQ(t.GM()->info, record);
            EXPECT_EQ(t.GM()->BC.size(), static_cast<size_t>(c.players - 1));
        }
    }
}

} // namespace
