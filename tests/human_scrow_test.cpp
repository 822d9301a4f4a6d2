// The scrow panel and the scrow call.
#include "HumanTable.h"

namespace {

using eng::GameObject;

// Counts exact matches in an object's clip history. The history keeps growing, so the tests below
// take the count before a tap and compare it with the count after.
int Times(const std::vector<std::string>& clips, const std::string& name) {
    return static_cast<int>(std::count(clips.begin(), clips.end(), name));
}

// The parameter is the number of players at the table.
class ScrowCall : public ::testing::TestWithParam<int> {};

TEST_P(ScrowCall, TheCallEndsTheTurnAndTheRoundEndsAfterEveryBotHasMovedOnce) {
    const int players = GetParam();
    HumanTable t(players, HumanTable::SecondTurn(players, {2, 3, 4, 5}, {}));
    t.PlayToSecondTurn();
    GameMaster* gm = t.GM();
    PlayerControl* pc = t.PC();
    // Deck size and pile top are noted before the call, so the checks after it can tell that the
    // call neither drew nor discarded.
    const size_t deck = gm->Cards.size();
    GameObject* top = gm->LastCard;
    // The pile top has to be lit before the call, or finding it unlit afterwards would prove
    // nothing.
    t.Step();
    ASSERT_TRUE(t.Lit(top));

    t.TapPanel();
    EXPECT_TRUE(pc->playerInfo->open);
    t.TapScrowButton();
    EXPECT_FALSE(pc->playerInfo->open);
    EXPECT_TRUE(pc->PlayerScrowed);
    EXPECT_EQ(t.State(), "Waiting");
    EXPECT_EQ(t.Count("ScrowPanel"), 1) << "the panel hands over the turn";
    EXPECT_EQ(HumanTable::ClipsOn(pc->gameObject->GetChild(1)).back(), "Scrow Sign");
    EXPECT_FALSE(t.Lit(top));
    EXPECT_FALSE(gm->InLand->GetChild(0)->activeSelf());
    for (GameObject* c : pc->Cards) EXPECT_FALSE(t.Lit(c));
    EXPECT_EQ(gm->Cards.size(), deck) << "nothing is drawn";
    EXPECT_EQ(gm->LastCard, top) << "nothing is discarded";

    // Counted after the call, so the later `+ 1` means one further move by this bot.
    const int botMoves = t.Count("Bot1");
    // Waiting for either outcome lets a turn that wrongly comes back end the wait at once and fail
    // on the next line, not by running out of time.
    ASSERT_TRUE(t.RunTill([&] { return !t.InTable() || pc->CanPlay; }, 30.0));
    EXPECT_FALSE(t.InTable()) << "the human's turn came back after the call";
    EXPECT_EQ(t.SceneName(), "ScoreScene");
    EXPECT_EQ(t.Count("Bot1"), botMoves + 1);
    // This total covers the whole round: one move on the way to the human's second turn and one
    // after the call.
    if (players == 4) { EXPECT_EQ(t.Count("Bot3"), 2); }
}

INSTANTIATE_TEST_SUITE_P(HumanScrow, ScrowCall, ::testing::Values(2, 4));

TEST(HumanScrow, OnTheFirstTurnTheCallNeedsNoPile) {
    HumanTable t(2, {{2, 3, 4, 5}});
    t.TapPanel();
    t.TapScrowButton();
    EXPECT_TRUE(t.PC()->PlayerScrowed);
    EXPECT_EQ(t.GM()->LastCard, nullptr);
    EXPECT_EQ(t.State(), "Waiting");
}

TEST(HumanScrow, ThePanelOpensAndClosesAndAnyHitClosesItWhilePlayingOnInTheTurn) {
    HumanTable t(2, {{2, 3, 4, 5}});
    PlayerInfo* info = t.PC()->playerInfo;
    GameObject* panel = t.Find("ScrowPanel");
    t.TapPanel();
    EXPECT_TRUE(info->open);
    EXPECT_EQ(HumanTable::ClipsOn(panel).back(), "ScrowAnim");
    t.TapPanel();
    EXPECT_FALSE(info->open);
    EXPECT_EQ(HumanTable::ClipsOn(panel).back(), "ScrowBack");

    // The second tap above closed the panel, so this one opens it again.
    t.TapPanel();
    t.TapEmpty();
    EXPECT_TRUE(info->open) << "a tap that hits nothing leaves the panel open";
    t.TapDeck();
    EXPECT_FALSE(info->open);
    EXPECT_EQ(t.State(), "Drawn") << "the closing tap also drew";

    t.TapPanel();
    // Taken while the panel is open. The refused call then adds one closing clip, where an
    // accepted call adds two, as the next test shows.
    const int backs = Times(HumanTable::ClipsOn(panel), "ScrowBack");
    t.TapScrowButton();
    EXPECT_FALSE(info->open);
    EXPECT_FALSE(t.PC()->PlayerScrowed) << "no call once a card is drawn";
    EXPECT_EQ(Times(HumanTable::ClipsOn(panel), "ScrowBack"), backs + 1);
    EXPECT_EQ(t.State(), "Drawn");
}

TEST(HumanScrow, TheCallingTapClosesThePanelTwiceOverAndAfterTheCallThePanelStaysShut) {
    HumanTable t(2, {{2, 3, 4, 5}});
    PlayerInfo* info = t.PC()->playerInfo;
    GameObject* panel = t.Find("ScrowPanel");
    t.TapPanel();
    const int backs = Times(HumanTable::ClipsOn(panel), "ScrowBack");
    t.TapScrowButton();
    EXPECT_EQ(Times(HumanTable::ClipsOn(panel), "ScrowBack"), backs + 2);
    t.RunFor(0.5);
    t.TapPanel();
    EXPECT_FALSE(info->open);
    // The one opening clip is from the first tap; the tap after the call adds none.
    EXPECT_EQ(Times(HumanTable::ClipsOn(panel), "ScrowAnim"), 1);
}

// A throw that empties the hand makes the call without a tap, and leaves the panel alone.
TEST(HumanScrow, TheCallMadeByTheLastThrowLeavesAnOpenPanelOpen) {
    HumanTable t(2, HumanTable::FourThrows());
    t.ThrowTheHandAway();
    // A fatal assertion inside a helper returns from that helper alone, so the test has to check
    // for it and stop here itself.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    t.TapPanel(); // while the last card glides
    ASSERT_TRUE(t.PC()->playerInfo->open);
    ASSERT_TRUE(t.RunToHandOver());
    EXPECT_TRUE(t.PC()->PlayerScrowed);
    EXPECT_TRUE(t.PC()->playerInfo->open);
    EXPECT_EQ(t.Count("ScrowPanel"), 0) << "the throw, not the panel, handed over";
}

} // namespace
