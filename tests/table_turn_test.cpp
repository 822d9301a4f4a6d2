// The table turned with the screen is the same table: the relayout moves pieces and never
// adds, drops or re-parents a card, whatever is under way, and what the round does after a
// turn is what it would have done on the table it was dealt on, places aside.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "BotController.h"
#include "CartTrigger.h"
#include "TablePlumbing.h"
#include "GameMaster.h"
#include "MatchReplay.h"
#include "MenuScript.h"
#include "SceneNames.h"
#include "TableLayout.h"
#include "TableTurn.h"
#include "TestGame.h"
#include "ToolsAutoPlayer.h"
#include "ToolsMatch.h"
#include "ToolsMonkey.h"
#include "TableState.h"
#include "platform/animation/Animation.h"
#include "platform/app/MainThread.h"
#include "platform/random/Random.h"
#include "platform/screen/Screen.h"

namespace {

struct RestoreScreen {
    ~RestoreScreen() { eng::Screen::SetSize(1280, 720); }
};

// Where a clip of `card` ends, or a far point when the card has no such clip.
glm::vec3 EndOf(const eng::GameObject* card, const std::string& clip) {
    const auto* anim = card->GetComponent<eng::Animation>();
    const auto it = anim->clips.find(clip);
    if (it == anim->clips.end() || !it->second->endPose) return glm::vec3(1e9f);
    return it->second->endPose->position;
}

// Plays a record frame by frame (no quiet frame passed over) with the table's invariants
// checked after every frame; "" or the first fault with its frame.
std::string ReplayChecked(const std::string& file, MatchSheet* sheet = nullptr) {
    MatchReplay replay;
    std::string problem;
    if (!MatchReplay::Load(file, replay, problem)) return problem;
    eng::Screen::SetSize(replay.screen.x, replay.screen.y);
    tools::Game table;
    MatchReplayer replayer(table.engine, replay);
    while (!replayer.done()) {
        table.Frame();
        const std::string fault = tools::CheckTableFrame(table);
        if (!fault.empty())
            return "frame " + std::to_string(table.engine.frame() - replayer.origin()) + ": " + fault;
    }
    if (sheet) *sheet = replayer.sheet;
    return "";
}

const std::string kRecords = std::string(GAME_SOURCE_DIR) + "/tests/replays/";

} // namespace

// Every card still in the deck copies its clips from the deck's template when it is drawn:
// after a turn they end where the new table has the drawn card, each bot's hold and the pile,
// or a bot's drawn card comes down into its row from the old table's hold, next to its slot,
// before the card it replaces has left the hand.
TEST(TableTurn, CardsStillInTheDeckGoToTheNewTablesPlaces) {
    RestoreScreen restore;
    for (int players : {2, 4})
        for (bool dealtUpright : {false, true}) {
            SCOPED_TRACE(std::to_string(players) + " players, dealt " + (dealtUpright ? "upright" : "sideways"));
            eng::Screen::SetSize(dealtUpright ? 720 : 1280, dealtUpright ? 1280 : 720);
            TestGame t;
            t.StartTable(players);
            t.DealAndWaitForHuman();
            eng::Screen::SetSize(dealtUpright ? 1280 : 720, dealtUpright ? 720 : 1280);
            t.Run(0.5);
            const layout::Plan& plan = layout::For(players, !dealtUpright);
            ASSERT_FALSE(t.GM()->Cards.empty());
            for (const eng::GameObject* card : {t.GM()->Cards.front(), t.GM()->Cards.back(), t.PC()->Cards[0]}) {
                SCOPED_TRACE(card->name);
                EXPECT_EQ(EndOf(card, names::clip::kShowDrawn), plan.drawnPose);
                EXPECT_EQ(EndOf(card, names::clip::kPutDown), plan.pile);
                for (size_t b = 0; b < plan.bots.size(); ++b)
                    EXPECT_EQ(EndOf(card, "Bot Draw " + std::to_string(b + 1)), plan.bots[b].hold) << "Bot " << b + 1;
            }
        }
}

// Matches played in the window with the screen turned, played again frame by frame: every card
// in one place on every frame (a bot's card kept after the turn once stayed beside its hand,
// out of the score, and the bot's next swap found nothing to give).
TEST(TableTurn, TurnedMatchesReplayWithEveryCardInItsPlace) {
    RestoreScreen restore;
    eng::MainThread::SetLockstep(true);
    MatchSheet sheet;
    EXPECT_EQ(ReplayChecked(kRecords + "turned-before-a-bots-keep.txt", &sheet), "");
    const std::vector<std::string> lines = sheet.Lines(172638461957, 4);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Round 4: You 16, Bot 1 20, Bot 2 25, Bot 3 0"), lines.end())
        << "Bot 3 keeps the 6 and gives it away in its swap";
    EXPECT_EQ(ReplayChecked(kRecords + "continued-and-turned.txt"), "");
    eng::MainThread::SetLockstep(false);
}

// The new shape's table comes at the first moment nothing moves, whoever's turn it is: turned
// at every moment of the bots' turns (a draw, a hold, a keep or a power under way), the table
// is laid out again within a second and every card stays in one place on every frame, until
// the round ends.
TEST(TableTurn, TheNewShapesTableComesWithinASecondInABotsTurnToo) {
    RestoreScreen restore;
    for (int players : {2, 4})
        for (int delay : {0, 17, 40, 75, 110, 150}) { // frames into the bots' turns
            SCOPED_TRACE(std::to_string(players) + " players, turned " + std::to_string(delay) + " frames after the hand-over");
            eng::Screen::SetSize(1280, 720);
            TestGame t;
            t.StartTable(players);
            t.DealAndWaitForHuman();
            t.Tap(t.GM()->InLand);
            ASSERT_TRUE(t.RunUntil([&t] { return t.PC()->PassCard->activeInHierarchy(); }, 5.0));
            t.Tap(t.PC()->PassCard);
            ASSERT_TRUE(t.RunUntil([&t] { return !t.PC()->CanPlay; }, 5.0));
            for (int f = 0; f < delay; ++f) t.Frame();
            eng::Screen::SetSize(720, 1280);
            const TableTurn* turn = t.GM()->gameObject->scene()->ComponentsOf<TableTurn>().front();
            int waited = 0;
            for (; !turn->portrait && waited < 60; ++waited) {
                t.Frame();
                ASSERT_EQ(tools::CheckTableFrame(t), "");
            }
            EXPECT_TRUE(turn->portrait) << "laid out for the upright screen within a second";
            EXPECT_FALSE(t.PC()->CanPlay) << "in the bots' turns, not at the human's next";
            // A card held up waits where the new table holds it, not at the old table's hold.
            const layout::Plan& was = layout::For(players, false);
            for (const BotController* b : t.GM()->BC)
                if (b->WatingCart)
                    for (const layout::Seat& seat : was.bots) {
                        EXPECT_FALSE(glm::length(b->WatingCart->transform.position() - seat.hold) < 1e-4f)
                            << b->gameObject->name << " holds its card at the old table's hold";
                    }
            for (int f = 0; f < 60 * 30 && !t.PC()->CanPlay; ++f) {
                t.Frame();
                ASSERT_EQ(tools::CheckTableFrame(t), "") << "frame " << f << " after the turn";
            }
            for (const BotController* b : t.GM()->BC)
                for (const eng::GameObject* c : b->Cards) EXPECT_NE(c, nullptr) << b->gameObject->name;
        }
}

// The window's playback of a record turns the screen where the record did: the game sees the
// record's size from that frame (the table is laid out again as it was then), the window is
// asked for it, and the taps land where they did. It used to keep the window's shape and only
// scale the taps, so the match went astray after the turn and stopped before its end.
TEST(TableTurn, TheWindowsPlaybackTurnsWhereTheRecordDid) {
    RestoreScreen restore;
    eng::MainThread::SetLockstep(true);
    MatchReplay replay;
    std::string problem;
    ASSERT_TRUE(MatchReplay::Load(kRecords + "turned-before-a-bots-keep.txt", replay, problem)) << problem;
    eng::Screen::SetSize(1280, 720); // the window
    tools::Game table;
    MatchReplayer playback(table.engine, replay, true);
    std::vector<glm::ivec2> asked;
    playback.OnScreen([&asked](glm::ivec2 size) {
        asked.push_back(size);
        eng::Screen::SetSize(size.x * 2, size.y * 2); // a window that got it, at twice the pixels
    });
    playback.RunToEnd();
    MenuScript::StartOnLoad(0); // the record's last tap was "Play again": no table for the next test
    EXPECT_EQ(asked, std::vector<glm::ivec2>{glm::ivec2(405, 720)});
    const std::vector<std::string> lines = playback.sheet.Lines(replay.seed, replay.players);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Round 4: You 16, Bot 1 20, Bot 2 25, Bot 3 0"), lines.end())
        << "played to the end as headless";
    eng::MainThread::SetLockstep(false);
}

// A card that comes into a full hand (its exchange's leaving card is slower to go, as on a
// table laid out for another shape) takes the entry that card leaves, if it is still inside
// then; one that has gone again by then takes nothing.
TEST(TableTurn, ACardComingIntoAFullHandTakesTheEntryTheLeavingCardEmpties) {
    TestGame t;
    t.StartTable(2);
    t.DealAndWaitForHuman();
    CartTrigger* volume = t.Find("Bot1Hand")->GetComponent<CartTrigger>();
    BotController* bot = t.Bot(0);
    auto box = [](eng::GameObject* c) { return c->GetComponent<eng::BoxCollider>(); };
    eng::GameObject* coming = t.PC()->Cards[0];
    eng::GameObject* passing = t.PC()->Cards[1];
    eng::GameObject* leaving = bot->Cards[2];
    volume->OnTriggerEnter(box(coming));
    volume->OnTriggerEnter(box(passing));
    volume->OnTriggerExit(box(passing)); // through and out again
    EXPECT_EQ(table::IndexIn(bot->Cards, coming), -1) << "a full hand takes nothing at once";
    volume->OnTriggerExit(box(leaving));
    EXPECT_EQ(bot->Cards[2], coming);
    EXPECT_EQ(table::IndexIn(bot->Cards, passing), -1);
    EXPECT_EQ(bot->Cards.size(), 4u);
}

namespace {

// What is under way in a frame: the human's turn state and each bot's move (its flags, the
// cards its move holds, whether a timed step of it runs).
std::string MomentOf(const TableState& s) {
    std::string m = s.human.turnText;
    for (const TableState::Bot& b : s.bots) {
        m += " |";
        if (b.keeping) m += " keeps";
        if (b.discarding) m += " discards";
        if (b.takingPile) m += " takes the pile";
        if (b.throwing || !b.thrown.none()) m += " throws";
        if (!b.swapOwn.none() && !b.swapOther.none()) m += " swaps";
        if (!b.held.none() && b.busy) m += " holds";
        if (b.busy) m += " busy";
    }
    if (!s.dealing.none()) m += " | dealing";
    return m;
}

} // namespace

// Whatever is under way (a deal, a draw held up, a keep or a swap gliding, a throw, a look, a
// basra prompt, a bot's move), the table turned to the other shape at that very frame is the
// same table, and so is the table Continue rebuilds from the record cut there: 52 cards
// (deck + pile + hands + on their way), `TableState` for `TableState`, every card in its
// place. Two auto-played rounds of each table, checked at the first frame of every moment.
TEST(TableTurn, EveryMomentOfATurnKeepsItsCardsThroughATurnOfTheScreenAndAContinue) {
    RestoreScreen restore;
    std::set<std::string> all;
    for (int players : {2, 4}) {
        SCOPED_TRACE(std::to_string(players) + " players");
        const std::string record = (std::filesystem::temp_directory_path() /
                                    ("scrow-turn-test-" + std::to_string(::getpid()) + ".txt")).string();
        eng::Screen::SetSize(1280, 720);
        eng::Random::Seed(7);
        tools::Game table;
        MatchRecorder recorder(&table.input);
        recorder.file = record;
        recorder.nextSeed = [] { return uint64_t{7}; };
        table.engine.SetInput(&recorder.input());
        table.engine.onSceneLoaded = [&recorder](const std::string& name) { recorder.SceneLoaded(name); };
        tools::AutoPlayer player(7);
        tools::MatchRunner runner(table, players);
        std::set<std::string> moments;
        const std::string fault = runner.Play(
            2, [&] { player.BeforeFrame(table); },
            [&]() -> std::string {
                recorder.AfterFrame();
                GameMaster* gm = table.GM();
                if (!gm || gm->ScoreText.empty() || gm->ScoreText[0]->gameObject->activeSelf()) return tools::CheckTableFrame(table);
                const TableState before = TableStateOf(*gm);
                const std::string moment = MomentOf(before);
                if (!moments.insert(moment).second) return tools::CheckTableFrame(table);
                const std::string at = "at '" + moment + "' (frame " + std::to_string(table.engine.frame()) + "): ";
                if (gm->Cards.size() + before.cards.size() != 52)
                    return at + std::to_string(gm->Cards.size()) + " in the deck and " +
                           std::to_string(before.cards.size()) + " on the table";
                TableTurn* turn = gm->gameObject->scene()->ComponentsOf<TableTurn>().front();
                const bool upright = !turn->portrait;
                eng::Screen::SetSize(upright ? 720 : 1280, upright ? 1280 : 720);
                turn->LayOutFor(upright);
                if (const std::string d = FirstDifference(TableStateOf(*gm), before); !d.empty()) return at + "turned: " + d;
                if (const std::string f = tools::CheckTableFrame(table); !f.empty()) return at + "turned: " + f;
                const std::string d = tools::CutAndContinue(table, recorder, record);
                runner.TableRebuilt();
                if (!d.empty()) return at + "continued: " + d;
                return tools::CheckTableFrame(table);
            });
        recorder.Finish();
        table.engine.onSceneLoaded = nullptr;
        table.engine.SetInput(&table.input);
        std::error_code ec;
        std::filesystem::remove(record, ec);
        EXPECT_EQ(fault, "");
        all.insert(moments.begin(), moments.end());
    }
    std::string seen;
    for (const std::string& m : all) seen += "\n  " + m;
    for (const char* moment : {"Drawn", "Picked", "Keeping |", "Keeping from pile", "Swap", "Throw", "Look own", "Look other",
                               "Look all", "Prompt open", "Penalty", "keeps", "discards", "takes the pile", "throws",
                               "swaps", "dealing"})
        EXPECT_TRUE(std::any_of(all.begin(), all.end(), [moment](const std::string& m) { return m.find(moment) != std::string::npos; }))
            << "no moment of '" << moment << "' came up; the moments:" << seen;
}
