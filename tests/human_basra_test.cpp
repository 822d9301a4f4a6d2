// The basra: the human bets that an own card equals the pile top. Yes throws a matching card
// onto the pile, or brings the pile top into the hand as a penalty card; No goes back to the
// open turn. A bet needs a free slot marker after the hand's last card.
#include <ostream>

#include "HumanTable.h"
#include "TablePlumbing.h"
#include "TableRules.h"

namespace {

using eng::GameObject;

int Index(const std::vector<std::string>& log, const std::string& line) {
    auto it = std::find(log.begin(), log.end(), line);
    return it == log.end() ? -1 : static_cast<int>(it - log.begin());
}

TEST(HumanBasra, ACorrectBetThrowsTheCardOntoThePile) {
    HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 6}, {}));
    t.PlayToSecondTurn();
    GameMaster* gm = t.GM();
    PlayerControl* pc = t.PC();
    GameObject* top = gm->LastCard;
    GameObject* six = pc->Cards[3];
    const size_t under = gm->RemovedCard.size();
    const int sounds = t.HumanSounds(HumanTable::kPileSound);
    t.TapOwn(3);
    t.Answer(true);
    EXPECT_EQ(t.Count(" Find Last card 3"), 1);
    EXPECT_EQ(t.Count("Basra Same"), 1);
    EXPECT_EQ(t.State(), "Throw, gliding");
    EXPECT_EQ(pc->Cards.size(), 3u);
    EXPECT_EQ(pc->CartPostion.size(), 7u);
    for (GameObject* c : pc->Cards) EXPECT_FALSE(t.Lit(c));
    EXPECT_FALSE(t.Lit(top));
    EXPECT_FALSE(gm->InLand->GetChild(0)->activeSelf());
    ASSERT_TRUE(t.RunToHandOver());
    EXPECT_EQ(t.State(), "Waiting");
    EXPECT_EQ(gm->LastCard, six);
    EXPECT_EQ(gm->RemovedCard.size(), under + 1);
    EXPECT_EQ(gm->RemovedCard.back(), top);
    EXPECT_EQ(t.HumanSounds(HumanTable::kPileSound) - sounds, 1);
    EXPECT_EQ(t.Count("here"), t.Count("PC"));
}

TEST(HumanBasra, AWrongBetFlipsTheCardAndTheTopGlidesIntoTheHandAsAPenalty) {
    HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 5}, {}));
    t.PlayToSecondTurn();
    GameMaster* gm = t.GM();
    PlayerControl* pc = t.PC();
    GameObject* top = gm->LastCard;
    GameObject* beneath = gm->RemovedCard.back();
    GameObject* wrong = pc->Cards[1];
    const auto hand = pc->Cards;
    const size_t under = gm->RemovedCard.size();
    const int handOvers = t.HumanHandOvers();
    const int sounds = t.HumanSounds(HumanTable::kPileSound);
    t.TapOwn(1);
    t.Answer(true);
    EXPECT_EQ(t.Count("Noo Basra"), 1);
    EXPECT_EQ(t.State(), "Penalty");
    EXPECT_EQ(gm->LastCard, beneath);
    EXPECT_TRUE(beneath->activeSelf());
    EXPECT_EQ(gm->RemovedCard.size(), under - 1);
    EXPECT_EQ(HumanTable::ClipsOn(wrong).back(), "Fliping Card Animation");
    ASSERT_TRUE(t.RunToHandOver());
    EXPECT_EQ(t.HumanHandOvers(), handOvers + 1);
    EXPECT_EQ(t.Count("here"), t.Count("PC") - 1) << "the penalty's hand-over writes no \"here\"";
    EXPECT_EQ(t.HumanSounds(HumanTable::kPileSound), sounds) << "the penalty plays no sound";
    ASSERT_EQ(pc->Cards.size(), 5u);
    EXPECT_TRUE(std::equal(hand.begin(), hand.end(), pc->Cards.begin())) << "the wrong card stays in its slot";
    EXPECT_EQ(pc->Cards[4], top);
    EXPECT_TRUE(table::Arrived(top, pc->CartPostion[4]->transform.position()));
    EXPECT_EQ(top->transform.eulerAngles(), pc->CartPostion[4]->transform.eulerAngles());
}

// The card a basra throws, and the card a wrong one brings back on top, never start a power.
TEST(HumanBasra, NoPowerComesFromAThrownOrReturnedCard) {
    { // a 13 on the pile matched by an own 13: the bot put its 13 on top taking the human's 1
        HumanTable::Stack s;
        s.human = {2, 3, 4, 13};
        s.bots = {{13, 6, 6, 6}};
        s.then = {1};
        HumanTable t(2, s);
        t.TapDeck();
        t.TapPass();
        ASSERT_TRUE(t.RunToHumanTurn());
        ASSERT_EQ(table::IdOf(t.GM()->LastCard), 13);
        t.TapOwn(3);
        t.Answer(true);
        EXPECT_EQ(t.State(), "Throw, gliding");
        ASSERT_TRUE(t.RunToHandOver());
        EXPECT_EQ(t.State(), "Waiting");
        EXPECT_EQ(table::IdOf(t.GM()->LastCard), 13);
    }
    { // a 12 comes back on top after a wrong bet: the human's 12 lies under the bot's 6
        HumanTable t(2, {{2, 3, 4, 5}, {}, {12, 6}});
        t.TapDeck();
        t.TapPass();
        t.TapOwn(0);
        t.TapBot(0, 0);
        ASSERT_TRUE(t.RunToHumanTurn());
        ASSERT_FALSE(t.GM()->RemovedCard.empty());
        GameObject* twelve = t.GM()->RemovedCard.back();
        ASSERT_EQ(table::IdOf(twelve), 12);
        t.TapOwn(1);
        t.Answer(true);
        EXPECT_EQ(t.GM()->LastCard, twelve);
        EXPECT_EQ(t.State(), "Penalty");
        ASSERT_TRUE(t.RunToHandOver());
        EXPECT_EQ(t.State(), "Waiting");
    }
}

// The pile holds only its top (the bot took the human's 1 and put its 9 there): the penalty
// empties the pile, and the discards after it build a new one.
TEST(HumanBasra, AWrongBetOnAOneCardPileLeavesThePileEmptyAndPlayGoesOn) {
    HumanTable::Stack s;
    s.human = {2, 3, 4, 5};
    s.bots = {{9, 6, 6, 6}};
    s.then = {1, 6, 5};
    HumanTable t(2, s);
    GameMaster* gm = t.GM();
    t.TapDeck();
    t.TapPass();
    ASSERT_TRUE(t.RunToHumanTurn());
    GameObject* nine = gm->LastCard;
    ASSERT_EQ(table::IdOf(nine), 9);
    ASSERT_TRUE(gm->RemovedCard.empty());

    t.TapOwn(0);
    t.Answer(true);
    EXPECT_EQ(gm->LastCard, nullptr);
    EXPECT_TRUE(gm->RemovedCard.empty());
    ASSERT_TRUE(t.RunToHandOver());
    EXPECT_EQ(t.PC()->Cards.back(), nine);

    ASSERT_TRUE(t.RunToHumanTurn()) << "the bot plays onto the empty pile";
    ASSERT_NE(gm->LastCard, nullptr);
    EXPECT_EQ(table::IdOf(gm->LastCard), 6);
    EXPECT_TRUE(gm->RemovedCard.empty());
    t.TapDeck();
    t.TapPass();
    EXPECT_EQ(table::IdOf(gm->LastCard), 5);
    ASSERT_EQ(gm->RemovedCard.size(), 1u);
    EXPECT_EQ(table::IdOf(gm->RemovedCard[0]), 6);
}

TEST(HumanBasra, NoGoesBackToTheOpenTurnAndThePromptCanOpenAgain) {
    HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 6}, {}));
    t.PlayToSecondTurn();
    t.TapOwn(3);
    t.Answer(false);
    EXPECT_EQ(t.Count("Click No"), 1);
    EXPECT_EQ(t.State(), "Open");
    EXPECT_EQ(t.PC()->Cards.size(), 4u);
    t.TapOwn(0);
    EXPECT_EQ(t.State(), "Prompt open");
    t.Answer(false);
    t.TapPileTop();
    EXPECT_EQ(t.State(), "Picked");
}

// Each wrong bet takes a spare marker; with the last marker taken, every bet is refused,
// the answer No and a bet that would win included.
TEST(HumanBasra, WithEveryMarkerTakenTheBetIsRefused) {
    HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 5}, {}));
    t.PlayToSecondTurn();
    PlayerControl* pc = t.PC();
    for (int bet = 0; bet < 4; ++bet) {
        SCOPED_TRACE(bet);
        t.TapOwn(0);
        t.Answer(true);
        ASSERT_EQ(t.Count("Noo Basra"), bet + 1);
        ASSERT_TRUE(t.RunToHumanTurn());
    }
    ASSERT_EQ(pc->Cards.size(), 8u);
    ASSERT_EQ(table::IdOf(t.GM()->LastCard), 6);
    ASSERT_EQ(table::IdOf(pc->Cards[7]), 6);

    for (auto [slot, yes] : {std::pair<size_t, bool>{0, false}, {0, true}, {7, true}}) {
        SCOPED_TRACE(slot);
        const int refused = t.Count("Sorry No Bassra More");
        t.TapOwn(slot);
        t.Answer(yes);
        EXPECT_EQ(t.Count("Sorry No Bassra More"), refused + 1);
        EXPECT_EQ(t.State(), "Open");
    }
    EXPECT_EQ(t.Count(" Find Last card 7"), 3);
    EXPECT_EQ(t.Count("Click No"), 0);
    EXPECT_EQ(t.Count("Basra Same"), 0);
    EXPECT_EQ(pc->Cards.size(), 8u);
}

TEST(HumanBasra, ALastCardKnockedOffItsMarkerStillSendsThePenaltyToTheNextFreeMarker) {
    HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 5}, {}));
    t.PlayToSecondTurn();
    PlayerControl* pc = t.PC();
    GameObject* last = pc->Cards[3];
    last->transform.SetPosition(last->transform.position() + glm::vec3(0.01f, 0.0f, 0.0f));
    GameObject* top = t.GM()->LastCard;
    t.TapOwn(0);
    t.Answer(true);
    EXPECT_EQ(t.Count(" Find Last card 3"), 0);
    ASSERT_TRUE(t.RunToHandOver());
    ASSERT_EQ(pc->Cards.size(), 5u);
    EXPECT_EQ(pc->Cards[4], top);
    EXPECT_TRUE(table::Arrived(top, pc->CartPostion[4]->transform.position()));
}

TEST(HumanBasra, ACorrectBetWithTheOnlyCardMakesTheScrowCall) {
    HumanTable::Stack s;
    s.human = {5, 5, 5, 6};
    s.bots = {{9, 9, 9, 9}};
    s.then = {13, 6, 13, 6, 13, 6};
    HumanTable t(2, s);
    for (int turn = 0; turn < 3; ++turn) {
        t.TapDeck();
        t.TapPass();
        t.TapOwn(0);
        ASSERT_TRUE(t.RunToHumanTurn());
    }
    ASSERT_EQ(t.PC()->Cards.size(), 1u);
    ASSERT_EQ(table::IdOf(t.GM()->LastCard), 6);
    t.TapOwn(0);
    t.Answer(true);
    ASSERT_TRUE(t.RunToHandOver());
    const auto log = t.InfoLog();
    EXPECT_GT(Index(log, "Scroooow"), Index(log, "Basra Same"));
    EXPECT_TRUE(t.PC()->PlayerScrowed);
    EXPECT_TRUE(t.RunTill([&] { return t.SceneName() == "ScoreScene"; }, 20.0));
}

} // namespace

namespace {

// A basra is the same card, not the same value: the pile top is a 10, and the bet is on an own
// card of value 10. Only another 10 matches; the 11, 12 and 13, which count 10 at the round's
// end as well, are wrong bets.
struct SameCardCase {
    int own;
    bool right;
};

void PrintTo(const SameCardCase& c, std::ostream* os) { *os << "own " << c.own; }

class BasraSameCard : public ::testing::TestWithParam<SameCardCase> {};

TEST_P(BasraSameCard, MatchesTheIdNotTheValue) {
    const SameCardCase c = GetParam();
    HumanTable::Stack s;
    s.human = {2, 3, 4, c.own};
    s.then = {5, 10}; // the human passes a 5, the bot draws a 10 and discards it
    HumanTable t(2, s);
    t.TapDeck();
    t.TapPass();
    ASSERT_TRUE(t.RunToHumanTurn());
    GameObject* top = t.GM()->LastCard;
    GameObject* own = t.PC()->Cards[3];
    ASSERT_EQ(table::IdOf(top), 10);
    ASSERT_NE(own, top) << "two different cards";
    ASSERT_EQ(table::CardValue(table::IdOf(own)), table::CardValue(table::IdOf(top))) << "of the same value";
    t.TapOwn(3);
    t.Answer(true);
    EXPECT_EQ(t.Count("Basra Same"), c.right ? 1 : 0);
    EXPECT_EQ(t.Count("Noo Basra"), c.right ? 0 : 1);
    EXPECT_EQ(t.MovesOf(c.right ? Move::BasraRight : Move::BasraWrong, 0), 1);
    EXPECT_EQ(t.State(), c.right ? "Throw, gliding" : "Penalty");
}

INSTANTIATE_TEST_SUITE_P(TopIsATen, BasraSameCard,
                         ::testing::Values(SameCardCase{10, true}, SameCardCase{11, false}, SameCardCase{12, false},
                                           SameCardCase{13, false}),
                         [](const auto& info) { return "Own" + std::to_string(info.param.own); });

} // namespace
