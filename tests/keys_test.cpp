// Keys alone: the interface's focus (its order, what it skips, the ring, Enter and Space) and
// the table's keys, up to a whole match played without a pointer; what a screen reader is
// given; the larger words.
#include <algorithm>
#include <map>

#include "EngineFixture.h"
#include "TestGame.h"

#include "HandRow.h"
#include "TableKeys.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Mirror.h"
#include "TableHint.h"

namespace {

using eng::Focus;
using eng::KeyPress;
using N = eng::KeyPress::Name;

// ---- the interface's focus ---------------------------------------------------------------

class KeyFocus : public enginetest::EngineFixture {
protected:
    KeyFocus() { Focus::Set(nullptr, false); }
    eng::Button* Add(eng::Scene& s, const std::string& label, eng::CanvasRect r) {
        auto* b = s.CreateObject(label)->AddComponent<eng::Button>();
        b->rect = r;
        b->label = label;
        b->onClick = [this, label] { pressed.push_back(label); };
        return b;
    }
    // Two rows of buttons, drawn in another order than they read; a panel over a third row.
    void Build() {
        Load("level", [this](eng::Scene& s) {
            enginetest::MakeCamera(s, {0, 0, 10}, {0, 0, 0});
            Add(s, "right", {700, 100, 200, 80});
            Add(s, "left", {300, 100, 200, 80});
            Add(s, "below", {300, 300, 200, 80});
            Add(s, "greyed", {700, 300, 200, 80})->interactable = false;
            Add(s, "covered", {300, 500, 200, 80});
            cover = s.CreateObject("cover")->AddComponent<eng::Panel>();
            cover->rect = {250, 450, 700, 200};
        });
    }
    std::string Focused() const {
        auto* b = dynamic_cast<eng::Button*>(Focus::Current());
        return b ? b->label : "";
    }
    void Key(KeyPress k) {
        input.Key(k);
        engine.Frame(kFrame);
    }
    enginetest::Events pressed;
    eng::Panel* cover = nullptr;
};

TEST_F(KeyFocus, TabReadsTheControlsInRowsAndSkipsWhatATapCouldNotReach) {
    Build();
    EXPECT_EQ(Focused(), "");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        Key(KeyPress::Of(N::Tab));
        seen.push_back(Focused());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"left", "right", "below", "left"})) << "wraps at the end";
    Key(KeyPress::Of(N::Tab, true));
    EXPECT_EQ(Focused(), "below") << "Shift+Tab goes back, wrapping";
    Key(KeyPress::Of(N::Up));
    EXPECT_EQ(Focused(), "right");
    Key(KeyPress::Of(N::Down));
    EXPECT_EQ(Focused(), "below");
    // The panel goes: what was under it is in the order.
    cover->gameObject->SetActive(false);
    Key(KeyPress::Of(N::Down));
    EXPECT_EQ(Focused(), "covered");
}

TEST_F(KeyFocus, EnterAndSpacePressTheFocusedControlAndTheRingShowsOnlyForKeys) {
    Build();
    engine.Frame(kFrame);
    const auto place = eng::Canvas::OnScreen();
    Key(KeyPress::Of(N::Enter));
    EXPECT_TRUE(pressed.empty()) << "nothing focused, nothing pressed";
    EXPECT_FALSE(Focus::Ring(place));
    Key(KeyPress::Of(N::Tab));
    ASSERT_TRUE(Focus::Ring(place));
    EXPECT_TRUE(Focus::Ring(place)->Contains(Focus::Current()->Placed(place).Center()));
    Key(KeyPress::Of(N::Enter));
    Key(KeyPress::Of(N::Tab));
    Key(KeyPress::Of(N::Space));
    EXPECT_EQ(pressed, (enginetest::Events{"left", "right"}));
    EXPECT_TRUE(Focus::Ring(place)) << "a key's press keeps the ring";
    // The ring is drawn, so the picture changes with it.
    eng::DrawList withRing = eng::CollectDrawList();
    input.TapNothing();
    engine.Frame(kFrame);
    EXPECT_FALSE(Focus::Ring(place)) << "the pointer puts the ring away";
    EXPECT_LT(eng::CollectDrawList().canvas.size(), withRing.canvas.size());
    Key(KeyPress::Of(N::Tab));
    EXPECT_EQ(Focused(), "right") << "the first key shows where the focus was";
}

TEST_F(KeyFocus, AFocusedControlThatGoesHandsTheFocusToWhatShowsNow) {
    Build();
    Key(KeyPress::Of(N::Tab));
    eng::Button* left = dynamic_cast<eng::Button*>(Focus::Current());
    ASSERT_NE(left, nullptr);
    left->gameObject->SetActive(false);
    EXPECT_EQ(Focused(), "right");
}

// ---- the table's keys --------------------------------------------------------------------

std::string FocusedLabel() {
    auto* b = dynamic_cast<eng::Button*>(Focus::Current());
    return b ? b->label : "";
}

// Tabs to the button with this label and presses it; false when Tab never reaches it.
bool PressByKeys(TestGame& t, const std::string& label) {
    for (int i = 0; i < 30; ++i) {
        if (FocusedLabel() == label) {
            t.input.Key(KeyPress::Of(N::Enter));
            t.Frame();
            return true;
        }
        t.input.Key(KeyPress::Of(N::Tab));
        t.Frame();
    }
    return false;
}

void Keys(TestGame& t, const std::string& chars) {
    for (char c : chars) {
        t.input.Key(KeyPress::Char(c));
        t.Frame();
    }
}

class TableByKeys : public ::testing::Test {
protected:
    TableByKeys() { Focus::Set(nullptr, false); }
};

TEST_F(TableByKeys, EachKeyTapsWhatItNames) {
    // The human draws a 9 first (a look at another's card), then 6s.
    TestGame t(TestGame::Deck(4, {{1, 2, 3, 4}, {}, {9}}));
    ASSERT_TRUE(PressByKeys(t, "Play offline"));
    ASSERT_TRUE(PressByKeys(t, "4 players"));
    ASSERT_TRUE(t.RunUntil([&] { return t.InTable(); }));
    t.DealAndWaitForHuman();
    PlayerControl* pc = t.PC();
    // The human's cards by number, left to right as they lie.
    const std::vector<eng::GameObject*> row = TableKeys::AsSeen(pc->Cards);
    ASSERT_EQ(row.size(), 4u);
    for (size_t i = 1; i < row.size(); ++i)
        EXPECT_LT(eng::ScriptedInput::PointFor(row[i - 1])->x, eng::ScriptedInput::PointFor(row[i])->x);
    Keys(t, "d");
    EXPECT_EQ(HumanTurnOf(*pc), HumanTurn::Drawn);
    Keys(t, "x");
    EXPECT_EQ(t.MovesOf(Move::Discard, 0), 1);
    ASSERT_EQ(HumanTurnOf(*pc), HumanTurn::LookOther);
    // B, a bot past the table's, lets the choice go; B 2 3 names the second bot's third card.
    Keys(t, "b7b23");
    ASSERT_EQ(t.MovesOf(Move::Look, 0), 1);
    const MoveEvent* look = nullptr;
    for (const MoveEvent& m : t.Moves())
        if (m.move == Move::Look) look = &m;
    EXPECT_EQ(look->otherSeat, 2);
    EXPECT_EQ(look->card, TableKeys::AsSeen(t.Bot(1)->Cards)[2]);
    ASSERT_TRUE(t.RunUntil([&] { return pc->CanPlay; }));
    Keys(t, "d4");
    EXPECT_EQ(t.MovesOf(Move::Keep, 0), 1) << "4: the fourth card keeps the drawn one";
    ASSERT_TRUE(t.RunUntil([&] { return pc->CanPlay; }));
    Keys(t, "s");
    EXPECT_TRUE(pc->playerInfo->open) << "S opens the scrow panel";
    t.Run(0.5);
    Keys(t, "s");
    EXPECT_TRUE(pc->PlayerScrowed) << "S again makes the call";
}

TEST_F(TableByKeys, EscapeOpensThePausePanelAndItsControlsTakeKeys) {
    TestGame t;
    ASSERT_TRUE(PressByKeys(t, "Play offline"));
    ASSERT_TRUE(PressByKeys(t, "2 players"));
    ASSERT_TRUE(t.RunUntil([&] { return t.InTable(); }));
    t.DealAndWaitForHuman();
    t.input.Back();
    t.Frame();
    EXPECT_EQ(eng::Time::scale(), 0.0);
    ASSERT_TRUE(PressByKeys(t, "Resume"));
    EXPECT_GT(eng::Time::scale(), 0.0);
    Keys(t, "d");
    EXPECT_EQ(HumanTurnOf(*t.PC()), HumanTurn::Drawn) << "the table's keys work again";
}

// A whole match, from the menu to the last score screen, with keys alone: the player draws,
// keeps a card now and then, uses every power on the cards the keys name, and takes the score
// screen's controls by Tab and Enter.
TEST_F(TableByKeys, AWholeMatchIsPlayedWithKeysAlone) {
    TestGame t;
    ASSERT_TRUE(PressByKeys(t, "Play offline"));
    ASSERT_TRUE(PressByKeys(t, "2 players"));
    int turns = 0, lookAll = 0;
    for (int step = 0; step < 200000; ++step) {
        if (t.SceneName() == "ScoreScene") {
            if (t.FindButton("Play again")) break; // the match is over
            t.Run(0.5);
            ASSERT_TRUE(PressByKeys(t, "Next round"));
            continue;
        }
        if (!t.InTable()) {
            t.Frame();
            continue;
        }
        PlayerControl* pc = t.PC();
        const HumanTurn turn = HumanTurnOf(*pc);
        std::string keys;
        switch (turn) {
        case HumanTurn::Open: keys = "d"; ++turns; break;
        case HumanTurn::Drawn: keys = turns % 3 == 0 ? "2" : "x"; break;
        case HumanTurn::LookOwn: keys = "1"; break;
        case HumanTurn::LookOther: keys = "b13"; break;
        case HumanTurn::Swap: keys = pc->FirstCard ? "b12" : "3"; break;
        case HumanTurn::LookAll: keys = lookAll++ % 2 ? "b1" + std::to_string(lookAll % 4 + 1) : std::to_string(lookAll % 4 + 1); break;
        case HumanTurn::Throw: keys = pc->remove ? "1" : ""; break;
        case HumanTurn::Invalid: FAIL() << DescribeHumanTurn(*pc); break;
        default: break;
        }
        Keys(t, keys);
        t.Run(0.1);
    }
    ASSERT_NE(t.FindButton("Play again"), nullptr) << "the match reached its end";
    EXPECT_GE(turns, 4);
    EXPECT_EQ(t.Info()->Round, 3);
    EXPECT_GT(t.MovesOf(Move::Draw, 0), 0);
    EXPECT_GT(t.MovesOf(Move::Keep, 0), 0);
}

} // namespace

// ---- what a screen reader is given -------------------------------------------------------

namespace {

TEST_F(KeyFocus, TheMirrorHoldsTheControlsAndTheTextsThatShowInReadingOrder) {
    Build();
    engine.activeScene();
    eng::Scene& s = *engine.activeScene();
    auto label = [&](const std::string& name, const std::string& text, eng::CanvasRect r) {
        auto* l = s.CreateObject(name)->AddComponent<eng::Label>();
        l->text = text;
        l->rect = r;
        return l;
    };
    label("title", "A \"quoted\"\nline", {300, 20, 600, 60})->spoken = true;
    label("under", "under the cover", {300, 600, 600, 30}); // the cover lies over it
    engine.Frame(kFrame);
    const eng::MirrorView view = eng::Mirror::Now();
    std::vector<std::string> seen;
    for (const eng::MirrorItem& it : view.items) seen.push_back(it.text);
    EXPECT_EQ(seen, (std::vector<std::string>{"A \"quoted\"\nline", "left", "right", "below"}));
    EXPECT_EQ(view.spoken, std::vector<std::string>{"A \"quoted\"\nline"});
    EXPECT_FALSE(view.describable);
    const std::string json = eng::Mirror::Json(view, 2.0f);
    EXPECT_NE(json.find(R"("text":"A \"quoted\" line")"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("kind":"button","x":150,"y":50,"w":100,"h":40)"), std::string::npos) << "CSS pixels: " << json;
    // A control is pressed by its id only while it is in the interface.
    const uintptr_t id = view.items[1].id;
    EXPECT_EQ(eng::Mirror::Control(id), eng::Focus::Order().front());
    eng::Focus::Order().front()->gameObject->SetActive(false);
    EXPECT_EQ(eng::Mirror::Control(id), nullptr);
}

TEST_F(TableByKeys, TheTableInWordsSaysWhatASightedPlayerSees) {
    TestGame t(TestGame::Deck(2, {{1, 2, 3, 4}, {}, {}}));
    t.StartTable(2);
    t.DealAndWaitForHuman();
    const std::string words = eng::Mirror::Describe();
    EXPECT_NE(words.find("Your cards from the left: 1 "), std::string::npos) << words;
    EXPECT_NE(words.find(", 4 "), std::string::npos) << words;
    EXPECT_NE(words.find(std::to_string(t.GM()->Cards.size()) + " cards in the deck."), std::string::npos) << words;
    EXPECT_NE(words.find("Bot 1 holds 4 cards and knows 2."), std::string::npos) << words;
    EXPECT_NE(words.find(TableHint::HintFor(*t.GM(), *t.PC())), std::string::npos) << "whose turn, in the hint's words";
    EXPECT_TRUE(eng::Mirror::Now().describable);
}

} // namespace

// ---- the larger words ----------------------------------------------------------------------

namespace {

// At Large a label's words grow as far as its wrapped lines still fit its height, never below
// the plain size: a short line takes the whole step; a text whose lines would run out of its
// label grows less (at the whole step How to play's sections were written over each other);
// one that does not fit even at the plain size keeps the plain size.
TEST_F(KeyFocus, LargeWordsGrowOnlyAsFarAsTheirLabelHoldsThem) {
    struct Plain {
        ~Plain() { eng::UI::SetTextScale(1.0f); }
    } plain;
    Build();
    eng::Scene& s = *engine.activeScene();
    const std::string words = "one two three four five six seven eight nine ten eleven twelve";
    auto label = [&](const std::string& name, const std::string& text, eng::CanvasRect r) {
        auto* l = s.CreateObject(name)->AddComponent<eng::Label>();
        l->text = text;
        l->rect = r;
        l->fontSize = 24.0f;
    };
    label("short", "short", {20, 20, 600, 60});
    label("room", words, {20, 100, 400, 90});  // three lines of the plain size, and a little more
    label("tight", words, {20, 200, 400, 40}); // not three lines of any size
    eng::UI::SetTextScale(1.25f);
    engine.Frame(kFrame);
    std::map<float, eng::CanvasItem> byTop; // the labels' texts, by where they stand
    for (const eng::CanvasItem& it : eng::CollectDrawList().canvas)
        if (it.kind == eng::CanvasItem::Kind::Text && it.rect.x == 20.0f) byTop[it.rect.y] = it;
    ASSERT_EQ(byTop.size(), 3u);
    EXPECT_FLOAT_EQ(byTop[20].fontSize, 30.0f) << "the whole step";
    const eng::CanvasItem& room = byTop[100];
    const auto lines = [](const std::string& t) { return 1 + std::count(t.begin(), t.end(), '\n'); };
    EXPECT_GT(room.fontSize, 24.0f);
    EXPECT_LT(room.fontSize, 30.0f);
    EXPECT_LE(lines(room.text) * room.fontSize * 1.17f, 90.0f) << room.text;
    EXPECT_FLOAT_EQ(byTop[200].fontSize, 24.0f) << "the plain size, at the least";
}

} // namespace
