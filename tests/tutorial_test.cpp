// The first-game tutorial: a whole round at the real table, step by step, by taps only; at
// every step a tap on anything but what the step marks changes nothing at the table.
#include <functional>

#include "GameSettings.h"
#include "GameStatistics.h"
#include "PlayerInfo.h"
#include "ScreenShapes.h"
#include "TableJournal.h"
#include "TableRules.h"
#include "TestGame.h"
#include "Tutorial.h"
#include "platform/screen/Screen.h"
#include "platform/time/Time.h"

namespace {

using Step = Tutorial::Step;

// A first launch (nothing counted yet, so the menu offers the tutorial): in place before the
// game builds its menu, whatever the tests before this one counted.
struct NothingCounted {
    NothingCounted() { GameStatistics::figures() = {}; }
};

struct TutorialGame : NothingCounted, TestGame {
    TutorialGame() {
        Frame();
        PressButton("Learn to play (3 minutes)");
        EXPECT_EQ(SceneName(), names::scene::kTwoPlayers);
        tutorial = Tut();
        EXPECT_NE(tutorial, nullptr);
    }
    Tutorial* Tut() const {
        eng::GameObject* o = Find("Tutorial");
        return o ? o->GetComponent<Tutorial>() : nullptr;
    }
    // The step's own tap: its object, or its button.
    void TapTarget() {
        if (eng::Button* b = tutorial->TargetButton()) {
            input.TapButton(b);
            Frame();
            return;
        }
        const eng::GameObject* target = tutorial->Target();
        ASSERT_NE(target, nullptr) << "step " << static_cast<int>(tutorial->step()) << " wants no tap";
        // The scrow button is uncovered by the panel's opening clip.
        for (int f = 0; f < 60 && !tools::Game::HitsItself(target); ++f) Frame();
        ASSERT_TRUE(TapObject(target));
        Frame();
    }
    // Runs frames until the step is one that waits for a tap (or the end).
    bool RunToTapStep(Step from) {
        return RunUntil([&] { return tutorial->step() != from && (tutorial->Target() || tutorial->TargetButton() ||
                                                                  tutorial->step() == Step::Done); },
                        60.0);
    }
    Tutorial* tutorial = nullptr;
};

TEST(Tutorial, ARoundPlayedByTheStepsTapsEndsByOfferingARealMatch) {
    // Whatever the player chose, the tutorial's round is the rules' bot's.
    GameSettings::play() = {Speed::Fastest, BotLevel::Hard};
    TutorialGame game;
    ASSERT_NE(game.tutorial, nullptr);
    EXPECT_EQ(game.Bot(0)->policy, &NormalPolicy::Get());
    ASSERT_EQ(game.tutorial->step(), Step::FirstLook);
    // What the human looks at, as the steps name it: the 7's own third card, the 9's look at
    // Bot 1's 8, the 12's at Bot 1's first and at the card the swap brought.
    std::vector<int> looked;
    auto looks = MoveJournal::Subscribe([&](const MoveEvent& e) {
        if (e.seat == 0 && e.move == Move::Look) looked.push_back(e.cardId);
    });
    // The hands where the steps tell of them: the wrong basra's penalty 10 at the end of the
    // human's row, the swap giving it for Bot 1's 1, the 13 throwing the 6.
    auto ids = [](const std::vector<eng::GameObject*>& cards) {
        std::vector<int> out;
        for (const eng::GameObject* c : cards) out.push_back(table::IdOf(c));
        return out;
    };
    struct Hands {
        Step at;
        std::vector<int> mine, bots;
    };
    const Hands hands[] = {{Step::Draw, {2, 9, 5, 6}, {5, 5, 8, 1}},
                           {Step::WrongBasra, {2, 1, 6}, {5, 5, 8, 1}},
                           {Step::DrawNine, {2, 1, 6, 10}, {5, 5, 8, 1}},
                           {Step::DrawTwelve, {2, 1, 6, 1}, {5, 5, 8, 10}},
                           {Step::ScrowPanel, {2, 1, 1}, {5, 5, 8, 10}}};
    ASSERT_TRUE(game.RunToTapStep(Step::FirstLook));
    // The steps that want a tap, in order, each reached by the tap before it.
    const Step taps[] = {Step::Draw,       Step::Keep,         Step::DrawAgain,   Step::Discard,     Step::DrawPower,
                         Step::UsePower,   Step::LookOwn,      Step::Basra,       Step::BasraYes,    Step::WrongBasra,
                         Step::WrongBasraYes, Step::DrawNine,  Step::LayNine,     Step::LookBot,     Step::DrawEleven,
                         Step::LayEleven,  Step::SwapOwn,      Step::SwapBot,     Step::DrawTwelve,  Step::LayTwelve,
                         Step::LookAllBot, Step::LookAllOwn,   Step::DrawThirteen, Step::LayThirteen, Step::ThrowOwn,
                         Step::ScrowPanel, Step::ScrowButton};
    for (Step want : taps) {
        SCOPED_TRACE(static_cast<int>(want));
        ASSERT_EQ(game.tutorial->step(), want);
        for (const Hands& h : hands) {
            if (h.at != want) continue;
            EXPECT_EQ(ids(game.PC()->Cards), h.mine);
            EXPECT_EQ(ids(game.Bot(0)->Cards), h.bots);
        }
        game.TapTarget();
        ASSERT_TRUE(game.RunToTapStep(want));
    }
    ASSERT_EQ(game.tutorial->step(), Step::Done);
    EXPECT_EQ(looked, (std::vector<int>{5, 8, 5, 1}));
    // The round as the steps tell it: the human's 2, 1 and 1 against the bot's 5 5 8 10.
    EXPECT_EQ(game.GM()->numbers, (std::vector<int>{4, 28}));
    EXPECT_NE(game.FindButton("Play a real match"), nullptr) << "it ends by offering a real match";
    EXPECT_EQ(eng::Time::scale(), 0.0) << "the table holds still under the closing panel";
    // The pause panel and back: still there, the score screen does not come.
    game.input.Back();
    game.Frame();
    game.PressButton("Resume");
    for (int f = 0; f < 360; ++f) game.Frame(); // six seconds of frames
    EXPECT_EQ(game.SceneName(), names::scene::kTwoPlayers);
    EXPECT_EQ(eng::Time::scale(), 0.0);
    game.PressButton("Play a real match");
    game.Frame();
    EXPECT_EQ(game.SceneName(), names::scene::kMenu);
    EXPECT_NE(game.FindButton("2 players"), nullptr) << "the offline panel is open";
    EXPECT_EQ(eng::Time::scale(), 1.0);
    EXPECT_TRUE(DeckSetup::Deck().empty()) << "a real match deals the standard deck";
    EXPECT_EQ(GameStatistics::figures().basrasRight, 0) << "the tutorial's basras are not counted";
    EXPECT_EQ(GameStatistics::figures().basrasWrong, 0);
    // A real match from there: the deck is the standard 52 again.
    game.PressButton("2 players");
    game.Frame();
    EXPECT_EQ(game.Find("Tutorial"), nullptr);
    GameSettings::play() = {};
}

TEST(Tutorial, AWrongTapAtEveryStepChangesNothing) {
    TutorialGame game;
    ASSERT_NE(game.tutorial, nullptr);
    int refused = 0;
    // Everything a player could tap on the table.
    auto wrongTaps = [&]() {
        std::vector<const eng::GameObject*> objects = {game.Find("Deck"), game.GM()->LastCard, game.PC()->PassCard,
                                                       game.Find("Table"), game.Find(names::object::kScrowPanel),
                                                       game.Find(names::object::kScrowButton)};
        for (auto* c : game.PC()->Cards) objects.push_back(c);
        for (auto* c : game.Bot(0)->Cards) objects.push_back(c);
        return objects;
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const Step step = game.tutorial->step();
        for (const eng::GameObject* o : wrongTaps()) {
            if (!o || o == game.tutorial->Target()) continue;
            const std::string before = game.Dump();
            // Only what a tap there would really hit (not a card under the pass control).
            if (!tools::Game::HitsItself(o) || !game.TapObject(o)) continue;
            game.Frame();
            EXPECT_EQ(game.Dump(), before) << "a tap on " << o->name << " changed the table";
            EXPECT_EQ(game.tutorial->step(), step);
            EXPECT_FALSE(game.tutorial->Nudge->text.empty()) << "a wrong tap gets a gentle line";
            ++refused;
        }
        // The basra prompt's other answer.
        if (eng::Button* no = game.FindButton("No")) {
            const std::string before = game.Dump();
            game.input.TapButton(no);
            game.Frame();
            EXPECT_EQ(game.Dump(), before) << "No changed the table";
            EXPECT_EQ(game.tutorial->step(), step);
        }
    };
    ASSERT_TRUE(game.RunToTapStep(Step::FirstLook));
    while (game.tutorial->step() != Step::Done) {
        const Step step = game.tutorial->step();
        check("a step that wants a tap");
        game.TapTarget();
        ASSERT_TRUE(game.RunToTapStep(step));
    }
    EXPECT_GT(refused, 60);
    EXPECT_EQ(game.GM()->numbers, (std::vector<int>{4, 28})) << "the round went as the steps tell it";
}

// The tutorial is one round: its status line counts the deck and the totals, and names no
// round of a match.
TEST(Tutorial, TheStatusLineNamesNoRoundOfAMatch) {
    TutorialGame game;
    game.Run(1.0);
    const eng::GameObject* o = game.Find("StatusText");
    ASSERT_NE(o, nullptr);
    const std::string line = o->GetComponent<eng::Label>()->text;
    EXPECT_NE(line.find("cards in the deck"), std::string::npos) << line;
    EXPECT_EQ(line.find("Round"), std::string::npos) << line;
}

// A phone turned in the middle of a step: the box is laid again for the screen it is on now,
// off the hands, the seats and the status line (it kept the place it had on the other shape).
TEST(Tutorial, ThePhoneTurnedMidStepLaysTheBoxAgain) {
    struct Phone {
        Phone() { Set(2532, 1170); }
        ~Phone() {
            eng::Screen::SetSize(1280, 720);
            eng::Screen::SetPixelRatio(1.0f);
        }
        static void Set(int w, int h) {
            eng::Screen::SetSize(w, h);
            eng::Screen::SetPixelRatio(3.0f);
        }
    } phone;
    TutorialGame game;
    ASSERT_TRUE(game.RunToTapStep(Step::FirstLook));
    ASSERT_EQ(game.tutorial->step(), Step::Draw);
    auto boxFaults = [&] {
        std::vector<const eng::GameObject*> hands(game.PC()->Cards.begin(), game.PC()->Cards.end());
        for (const eng::GameObject* c : game.Bot(0)->Cards) hands.push_back(c);
        std::vector<std::string> out;
        for (const std::string& f : shapes::Faults(shapes::OnScreen(), hands))
            if (f.find("Tutorial") != std::string::npos) out.push_back(f);
        return ::testing::PrintToString(out);
    };
    EXPECT_EQ(boxFaults(), "{}") << "sideways";
    for (const glm::ivec2 turned : {glm::ivec2(1080, 1920), glm::ivec2(2532, 1170)}) {
        Phone::Set(turned.x, turned.y);
        game.Run(1.0);
        ASSERT_EQ(game.tutorial->step(), Step::Draw);
        EXPECT_EQ(boxFaults(), "{}") << "turned to " << turned.x << "x" << turned.y;
    }
    game.TapTarget();
    EXPECT_EQ(game.tutorial->step(), Step::Keep) << "the deck still takes the step's tap";
}

TEST(Tutorial, SkipLeavesForTheOfflinePanelAndTheMenuOffersItOnlyAtFirst) {
    {
        TutorialGame game;
        game.Frame();
        game.PressButton("Skip");
        game.Frame();
        EXPECT_EQ(game.SceneName(), names::scene::kMenu);
        EXPECT_NE(game.FindButton("4 players"), nullptr);
        EXPECT_EQ(game.Info() ? game.Info()->RoundOneScore.size() : 0u, 0u) << "no match record is left over";
    }
    GameStatistics::RecordMatch(2, BotLevel::Normal, 10, true);
    TestGame later;
    later.Frame();
    EXPECT_EQ(later.FindButton("Learn to play (3 minutes)"), nullptr) << "after a match the main menu has its subtitle";
    later.PressButton("How to play");
    EXPECT_NE(later.FindButton("Learn to play (3 minutes)"), nullptr) << "How to play still offers it";
    GameStatistics::figures() = {};
}

} // namespace
