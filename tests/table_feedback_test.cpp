// What the table tells the player beside the rules: a caption for every bot move and for the
// human's basra, the hint blinking at a tap that does nothing, and the line with the round,
// the deck and the totals. None of it changes the game: the turn and the log stay as they are.
#include <algorithm>
#include <ostream>

#include "BotTable.h"
#include "GameSettings.h"
#include "HumanTable.h"
#include "TableCaption.h"
#include "TableHint.h"
#include "TableStatus.h"
#include "platform/app/Engine.h"
#include "platform/scene/VectorMath.h"
#include "platform/time/Time.h"

namespace {

TableCaption* CaptionOf(const TestGame& t) {
    eng::GameObject* o = t.Find("Caption");
    return o ? o->GetComponent<TableCaption>() : nullptr;
}

// Runs frames until `done` holds (or `seconds` pass), noting every new caption in order.
std::vector<std::string> CaptionsWhile(TestGame& t, const std::function<bool()>& done, double seconds = 12.0) {
    std::vector<std::string> seen;
    TableCaption* caption = CaptionOf(t);
    const double end = eng::Time::time() + seconds;
    while (!done() && eng::Time::time() < end) {
        t.Frame();
        const std::string& now = caption->shown();
        if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
    }
    // A move made by a timed step is seen by the caption in the next frame.
    t.Frame();
    const std::string& now = caption->shown();
    if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
    return seen;
}

struct BotMoveCase {
    const char* name;
    std::vector<int> hand;
    int knowing;
    int pile;
    int drawn;
    std::vector<std::string> captions;
    BotLevel level = BotLevel::Normal;
};

void PrintTo(const BotMoveCase& c, std::ostream* os) { *os << c.name; }

const BotMoveCase kBotMoves[] = {
    {"Keep", {9, 9, 9, 9}, 2, 6, 5, {"Bot 1 drew a card", "Bot 1 drew and kept a card"}},
    {"TakeFromPile", {9, 9, 9, 9}, 2, 4, 6, {"Bot 1 took the 4 from the pile"}},
    {"Discard", {9, 5, 7, 7}, 2, 6, 10, {"Bot 1 drew a card", "Bot 1 discarded the 10"}},
    {"Swap", {9, 9, 9, 9}, 2, 6, 11,
     {"Bot 1 drew a card", "Bot 1 discarded an 11: a swap", "Bot 1 swapped a card with yours"}},
    {"Look", {9, 9, 9, 9}, 2, 6, 12,
     {"Bot 1 drew a card", "Bot 1 discarded a 12: a look round", "Bot 1 looked at every hand"}},
    {"Throw", {9, 9, 9, 9}, 2, 6, 13,
     {"Bot 1 drew a card", "Bot 1 discarded a 13: a throw", "Bot 1 threw away its 9"}},
    // A 13 with no card known to throw is only discarded.
    {"ThirteenWithNothingKnown", {9, 9, 9, 9}, 0, 6, 13, {"Bot 1 drew a card", "Bot 1 discarded a 13"}},
    {"Scrow", {1, 2, 1, 3}, 4, 6, 6, {"Bot 1 called scrow!"}},
    // Hard's own moves: the looks of a 7 and a 9, a basra.
    {"HardLooksAtItsOwnCard", {5, 4, 8, 8}, 2, 6, 7,
     {"Bot 1 drew a card", "Bot 1 discarded the 7", "Bot 1 looked at one of its cards"}, BotLevel::Hard},
    {"HardLooksAtYours", {5, 4, 8, 8}, 2, 6, 9,
     {"Bot 1 drew a card", "Bot 1 discarded the 9", "Bot 1 looked at one of your cards"}, BotLevel::Hard},
    {"HardMakesABasra", {6, 4, 8, 8}, 2, 6, 9, {"Bot 1 made a basra with its 6"}, BotLevel::Hard},
};

class BotCaptions : public ::testing::TestWithParam<std::tuple<int, BotMoveCase>> {};

TEST_P(BotCaptions, EveryMoveIsToldAsItHappensAndTheCaptionGoesAfterwards) {
    const int players = std::get<0>(GetParam());
    const BotMoveCase& c = std::get<1>(GetParam());
    std::vector<std::vector<int>> bots{c.hand};
    for (int b = 1; b < players - 1; ++b) bots.push_back({9, 9, 9, 9});
    GameSettings::play().bots = c.level;
    BotTable t(players, {{5, 5, 5, 5}, bots, {c.pile, c.drawn}});
    GameSettings::play() = {};
    t.Bot(0)->CardsKnowing = c.knowing;
    t.HumanDiscards();
    const std::vector<std::string> before = t.InfoLog();
    ASSERT_TRUE(CaptionOf(t)->shown().empty()) << "the human's own discard needs no caption";

    const auto seen = CaptionsWhile(t, [&] { return t.HandOvers("Bot1") > 0; });
    EXPECT_EQ(seen, c.captions);

    // The caption stays up about two seconds after the move, then goes (unless the next
    // bot has moved by then).
    if (players == 2) {
        // A window asleep through quiet frames is woken for the caption's end.
        if (!CaptionOf(t)->shown().empty()) {
            const int64_t wake = eng::Engine::Current()->PictureWakeMicros();
            EXPECT_GT(wake, eng::Time::nowMicros());
            EXPECT_LE(wake, eng::Time::nowMicros() + eng::Time::ToMicros(2.0));
        }
        t.Run(2.2);
        EXPECT_EQ(CaptionOf(t)->shown(), "");
    }
    // The captions read the table; the rules wrote every line of the log themselves.
    const auto after = t.InfoLog();
    ASSERT_GE(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin()));
}

INSTANTIATE_TEST_SUITE_P(BothTables, BotCaptions, ::testing::Combine(::testing::Values(2, 4), ::testing::ValuesIn(kBotMoves)),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param).name) + "_" +
                                    std::to_string(std::get<0>(info.param)) + "players";
                         });

TEST(BotCaptions, ASwapOnTheFourPlayerTableNamesTheHandItTookFrom) {
    // Random picks: sixteen deal draws, the human's draw and Bot 1's, then one swap pick per
    // other bot; the last stands. Its 11 out of twelve candidates (the human's four, Bot 2's,
    // Bot 3's) is the last card of Bot 3.
    std::vector<int> randoms(19, 0);
    randoms.push_back(11);
    BotTable t(4, {{5, 5, 5, 5}, {{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 9, 9}}, {6, 11}}, randoms);
    t.HumanDiscards();
    const auto seen = CaptionsWhile(t, [&] { return t.HandOvers("Bot1") > 0; });
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "Bot 1 swapped a card with Bot 3's");
}

TEST(HumanCaptions, TheBasraAnswerIsToldRightOrWrong) {
    struct Case {
        std::vector<int> hand;
        size_t tapped;
        const char* caption;
    } cases[] = {{{2, 3, 4, 6}, 3, "Basra! One card fewer"}, {{2, 3, 4, 5}, 1, "Wrong basra: a penalty card"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        HumanTable t(2, HumanTable::SecondTurn(2, c.hand, {}));
        t.PlayToSecondTurn();
        t.RunFor(2.2); // the bot's caption has gone
        t.TapOwn(c.tapped);
        EXPECT_EQ(CaptionOf(t)->shown(), "") << "the question itself is not a move";
        const eng::GameObject* mark = t.Find("BasraMark");
        ASSERT_TRUE(mark->activeSelf()) << "the card asked about is marked";
        EXPECT_TRUE(eng::SamePoint(mark->transform.position() * glm::vec3(1, 0, 1),
                                   t.PC()->Cards[c.tapped]->transform.position() * glm::vec3(1, 0, 1)));
        t.Answer(true);
        t.Step();
        EXPECT_EQ(CaptionOf(t)->shown(), c.caption);
        EXPECT_FALSE(mark->activeSelf()) << "the answer takes the mark away";
    }
    // "No" is no move.
    HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 5}, {}));
    t.PlayToSecondTurn();
    t.RunFor(2.2);
    t.TapOwn(1);
    t.Answer(false);
    t.Step();
    EXPECT_EQ(CaptionOf(t)->shown(), "");
}

TableHint* HintOf(const TestGame& t) { return t.Find("Hint")->GetComponent<TableHint>(); }

TEST(TableHintBlink, ATapThatDoesNothingBlinksTheHintAndATapThatActsDoesNot) {
    HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 5}, {11}));
    t.PlayToSecondTurn();
    // (A tap in the very frame after the turn opened is not judged: the turn changed then.)
    t.Step();
    TableHint* hint = HintOf(t);
    // Bare felt in the open turn: nothing happens but the blink.
    t.TapBackground();
    EXPECT_TRUE(hint->blinking());
    EXPECT_EQ(t.State(), "Open");
    t.RunFor(0.5);
    EXPECT_TRUE(hint->blinking()) << "long enough to be seen";
    t.RunFor(0.4);
    EXPECT_FALSE(hint->blinking()) << "and short";
    // A bot's card while nobody asks for one.
    t.TapBot(0, 0);
    EXPECT_TRUE(hint->blinking());
    EXPECT_EQ(t.State(), "Open");
    t.RunFor(0.9);
    // The deck draws: an answer of its own, no blink.
    t.TapDeck();
    EXPECT_FALSE(hint->blinking());
    EXPECT_EQ(t.State(), "Drawn");
    // The drawn 11 goes on the pile; the pile top (an 11) cannot be taken later, and a tap on
    // it now, while the swap waits for a card of the human's, does nothing.
    t.TapPass();
    EXPECT_FALSE(hint->blinking());
    t.TapPileTop();
    EXPECT_TRUE(hint->blinking());
    EXPECT_EQ(t.State(), "Swap");
}

// Every power has its own words in the bar, beside the table's prompt (which keeps its own).
TEST(TableHintText, EveryPowerSaysInPlainWordsWhatToTap) {
    struct Case {
        int drawn;
        const char* state;
        const char* hint;
    } cases[] = {
        {7, "Look own", "Tap one of your cards to look at it."},
        {9, "Look other", "Tap a card of another player to look at it."},
        {11, "Swap", "Swap: tap the card of yours you want to give away."},
        {12, "Look all, 0 looked", "Tap one card of each hand, yours too, to look at it (0 of 2 done)."},
        {13, "Throw", "Tap the card of yours to throw away."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 5}, {c.drawn}));
        t.PlayToSecondTurn();
        t.TapDeck();
        t.TapPass();
        t.RunFor(0.1);
        ASSERT_EQ(t.State(), c.state);
        ASSERT_TRUE(t.PC()->CardInfo->gameObject->activeSelf()) << "the table's prompt shows";
        EXPECT_EQ(TableHint::HintFor(*t.GM(), *t.PC()), c.hint);
        EXPECT_NE(TableHint::HintFor(*t.GM(), *t.PC()), t.PC()->CardInfo->text);
        if (c.drawn == 11) {
            // The swap's two steps: the own card chosen, then both on their way.
            t.TapOwn(0);
            EXPECT_EQ(TableHint::HintFor(*t.GM(), *t.PC()),
                      "Your card is marked red: now tap a card of another player to swap with.");
            t.TapBot(0, 0);
            EXPECT_EQ(t.State(), "Swap, exchanging");
            EXPECT_EQ(TableHint::HintFor(*t.GM(), *t.PC()), "Swapping: your card and Bot 1's card change places.");
            // From the glide to the human's next turn the bar never speaks of others at a
            // table of one bot.
            std::string wrong;
            ASSERT_TRUE(t.RunTill([&] {
                const std::string h = TableHint::HintFor(*t.GM(), *t.PC());
                if (h.find("the others") != std::string::npos) wrong = h;
                return t.PC()->CanPlay;
            }));
            EXPECT_EQ(wrong, "");
        }
    }
}

// While a bot moves the bar names it; after a bot's scrow call the human's turn is the last.
TEST(TableHintText, NamesTheBotThatMovesAndTheLastTurnAfterABotsCall) {
    for (int players : {2, 4}) {
        SCOPED_TRACE(std::to_string(players) + " players");
        std::vector<std::vector<int>> bots{{1, 2, 1, 3}};
        for (int b = 1; b < players - 1; ++b) bots.push_back({9, 9, 9, 9});
        {
            std::vector<std::vector<int>> plain(static_cast<size_t>(players - 1), std::vector<int>{9, 9, 9, 9});
            BotTable w(players, {{5, 9, 6, 8}, plain, {6, 6, 6, 6, 6, 6}});
            w.HumanDiscards();
            for (size_t b = 0; b + 1 < static_cast<size_t>(players); ++b) {
                ASSERT_GE(w.RunUntilTurnOf(b), 0.0);
                w.Frame();
                EXPECT_EQ(TableHint::HintFor(*w.GM(), *w.PC()), "Wait for Bot " + std::to_string(b + 1) + "...");
            }
        }
        BotTable t(players, {{5, 9, 6, 8}, bots, {6, 6, 6, 6}});
        t.Bot(0)->CardsKnowing = 4; // a known low hand: the bot calls at its turn
        t.HumanDiscards();
        ASSERT_TRUE(t.RunUntil([&] { return t.Bot(0)->winner; }, 10.0));
        t.Frame();
        EXPECT_EQ(TableHint::HintFor(*t.GM(), *t.PC())
                      .rfind("Bot 1 called scrow: the round ends when the turn comes back to Bot 1. Wait for ", 0),
                  0u)
            << TableHint::HintFor(*t.GM(), *t.PC());
        ASSERT_TRUE(t.RunUntil([&] { return t.PC()->CanPlay; }, 20.0));
        EXPECT_EQ(TableHint::HintFor(*t.GM(), *t.PC()),
                  "Last turn: Bot 1 called scrow. Now tap the deck, take the pile top, or tap your card for a basra.");
        // The scrow panel opened now does not offer to end the round: the bot's call does.
        t.PC()->playerInfo->open = true;
        EXPECT_EQ(TableHint::HintFor(*t.GM(), *t.PC()),
                  "Bot 1 called scrow: the round ends when the turn comes back to Bot 1. SCROW! adds your call to it.");
        t.PC()->playerInfo->open = false;
        // The round ends when the turn comes back to the caller: its turn sign is out at the
        // reveal, as every other.
        t.HumanDiscards();
        ASSERT_TRUE(t.RunUntil([&] { return t.GM()->ScoreText[0]->gameObject->activeSelf(); }, 30.0));
        t.Frame();
        for (const eng::GameObject* sign : t.GM()->BotGreenSign) EXPECT_FALSE(sign->activeSelf()) << sign->name;
    }
}

TEST(TableStatusLine, ShowsTheRoundTheDeckAndTheRunningTotals) {
    HumanTable t(4, HumanTable::SecondTurn(4, {2, 3, 4, 5}, {}));
    GameInfo* info = t.Info();
    ASSERT_NE(info, nullptr);
    const size_t deck = t.GM()->Cards.size();
    EXPECT_EQ(TableStatus::StatusFor(*t.GM(), info),
              "Round 1 of 4 \u00b7 " + std::to_string(deck) +
                  " cards in the deck\nTotals: You\u00a00\u00a0\u00b7 Bot\u00a01\u00a00\u00a0\u00b7 "
                  "Bot\u00a02\u00a00\u00a0\u00b7 Bot\u00a03\u00a00");
    // (Each seat's name and total are held together by no-break spaces, so a narrow line
    // wraps between seats.) Two rounds played: the totals add them up, a cell that is not a number counts 0.
    info->Round = 2;
    info->RoundOneScore = {"0", "12", "30", "7"};
    info->RoundTowScore = {"5", "0", "x", "8"};
    t.GM()->Cards.resize(1);
    EXPECT_EQ(TableStatus::StatusFor(*t.GM(), info),
              "Round 3 of 4 \u00b7 1 card in the deck\nTotals: You\u00a05\u00a0\u00b7 Bot\u00a01\u00a012\u00a0\u00b7 "
              "Bot\u00a02\u00a030\u00a0\u00b7 Bot\u00a03\u00a015");
}

} // namespace

namespace {

// At the reveal nobody's turn goes on: no bot's turn sign (nor the "thinking" ring that
// follows it) stays lit over the shown hands.
TEST(TableTurnSigns, GoOutAtTheReveal) {
    HumanTable t(2, HumanTable::FourThrows());
    t.ThrowTheHandAway();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    bool lit = false; // seen lit during the bot's last turn
    ASSERT_TRUE(t.RunTill([&] {
        lit = lit || t.GM()->BotGreenSign[0]->activeSelf();
        return t.GM()->ScoreText[0]->gameObject->activeSelf();
    }));
    EXPECT_TRUE(lit);
    t.Frame();
    EXPECT_FALSE(t.GM()->BotGreenSign[0]->activeSelf());
}

} // namespace

#include "MatchReplay.h"
#include "ToolsGame.h"

namespace {

// The captions a record's match gives, played again headless, in order (each move's caption
// as the table says it; the journal is heard as the caption hears it).
std::vector<std::string> CaptionsOfRecord(const std::string& file, int rounds) {
    MatchReplay replay;
    std::string problem;
    if (!MatchReplay::Load(file, replay, problem)) return {"the record does not load: " + problem};
    eng::Screen::SetSize(replay.screen.x, replay.screen.y);
    tools::Game table;
    std::vector<std::string> said;
    MoveJournal::Subscription heard = MoveJournal::Subscribe([&table, &said](const MoveEvent& e) {
        if (const GameMaster* gm = table.GM())
            if (std::string c = TableCaption::CaptionFor(*gm, e); !c.empty()) said.push_back(c);
    });
    MatchReplayer replayer(table.engine, replay);
    while (!replayer.done() && (!table.Info() || table.Info()->Round < rounds)) table.Frame();
    eng::Screen::SetSize(1280, 720);
    return said;
}

} // namespace

// An easy bot that discards a 13 and knows none of its cards throws nothing: the caption says
// only "discarded a 13" (it said a card was thrown away), and no throw follows.
TEST(BotCaptions, AThirteenThatThrowsNothingIsToldAsADiscard) {
    const std::vector<std::string> said =
        CaptionsOfRecord(std::string(GAME_SOURCE_DIR) + "/tests/replays/easy-13-with-nothing-known.txt", 1);
    std::string all;
    for (const std::string& s : said) all += "\n  " + s;
    // (The record's first 13 finds a card to throw; its second, later in the round, none.)
    auto at = said.begin();
    for (; at != said.end(); ++at)
        if (*at == "Bot 1 discarded a 13" && at + 1 != said.end() && at[1] != "Bot 1 discarded a 13: a throw") break;
    ASSERT_NE(at, said.end()) << "no 13 of the record's round 1 is only discarded:" << all;
    EXPECT_EQ(at[1], "Bot 1 drew a card") << "nothing thrown, the turn moves on" << all;
}
