// The open turn (draw, pick up the pile top, open the basra prompt) and keeping a card.
#include "CardPlaces.h"
#include "HumanTable.h"
#include "TablePlumbing.h"
#include "TableRules.h"
#include "platform/time/Time.h"

namespace {

using eng::GameObject;

// Plays the human's open turn through taps and checks what each tap does to state, highlights,
// sounds and card lists. The first group covers what may be tapped: deck, pile top and own cards.
// The second follows a keep from the first tap to the hand-over, where the kept card must lie in
// the slot and the replaced one on the pile. Card pointers and counts are taken before a tap and
// compared after it, since the tap rewrites the fields they came from.
bool OnMarker(const GameObject* card, const GameObject* marker) {
    return table::Arrived(card, marker->transform.position());
}

// Entry i of the hand lies on marker i, for every entry.
::testing::AssertionResult HandInSlotOrder(const PlayerControl& pc) {
    // The marker list must be at least as long as the hand, because both are read with the same
    // index. An empty entry fails like a misplaced card, and an empty hand passes.
    for (size_t i = 0; i < pc.Cards.size(); ++i)
        if (!pc.Cards[i] || !OnMarker(pc.Cards[i], pc.CartPostion[i]))
            return ::testing::AssertionFailure() << "entry " << i << " is not on marker " << i;
    return ::testing::AssertionSuccess();
}

TEST(HumanOpenTurn, FirstTurnHasNoPileSoOwnCardsAreDarkAndDoNotOpenThePrompt) {
    HumanTable t(2, {{2, 3, 4, 5}});
    ASSERT_EQ(t.State(), "Open");
    t.Step();
    for (GameObject* c : t.PC()->Cards) EXPECT_FALSE(t.Lit(c));
    // With no pile there is nothing to match against, so the tap must leave the turn as it was.
    t.TapOwn(1);
    EXPECT_EQ(t.State(), "Open");
    EXPECT_FALSE(t.PC()->BasraMassege->activeSelf());
}

TEST(HumanOpenTurn, DeckTapShowsTheDrawnCardAndPassControlAndPutsOutTheDeckAndPileHighlights) {
    HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 5}, {8}));
    t.PlayToSecondTurn();
    GameMaster* gm = t.GM();
    GameObject* top = gm->LastCard;
    EXPECT_TRUE(t.Lit(top)) << "the returning turn lights the pile top";
    EXPECT_TRUE(gm->InLand->GetChild(0)->activeSelf());
    // The count is taken just before the tap, so plays from the earlier turn do not enter the
    // comparison.
    const int draws = t.HumanSounds(HumanTable::kDrawSound);

    t.TapDeck();
    GameObject* drawn = t.PC()->WatingCart;
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(table::IdOf(drawn), 8);
    EXPECT_EQ(t.HumanSounds(HumanTable::kDrawSound), draws + 1);
    // The whole clip list is compared here, so the drawn card must have played this one clip and
    // no other. Tests on cards that have moved before look at the last clip instead.
    EXPECT_EQ(HumanTable::ClipsOn(drawn), std::vector<std::string>{"FlipAnimation"});
    EXPECT_TRUE(t.PC()->PassCard->activeSelf());
    EXPECT_FALSE(gm->InLand->GetChild(0)->activeSelf());
    EXPECT_FALSE(t.Lit(top));
    t.Step();
    EXPECT_TRUE(t.Lit(drawn)) << "the drawn card keeps its highlight while it waits";
    for (GameObject* c : t.PC()->Cards) EXPECT_TRUE(t.Lit(c)) << "own cards stay lit: they are the keep targets";
}

// What a tap on the pile top does depends on the top's ID. The bot takes the human's
// discarded 1 into its hand and puts its own first card, `top`, on the pile.
class PileTopTap : public ::testing::TestWithParam<int> {};

TEST_P(PileTopTap, OnlyAnElevenTwelveOrThirteenRefusesToBePicked) {
    const int top = GetParam();
    HumanTable::Stack s;
    s.human = {2, 3, 4, 6};
    s.bots = {{top, 6, 6, 6}};
    s.then = {1};
    HumanTable t(2, s);
    t.TapDeck();
    t.TapPass();
    ASSERT_TRUE(t.RunToHumanTurn());
    ASSERT_EQ(table::IdOf(t.GM()->LastCard), top);
    const int pileSounds = t.HumanSounds(HumanTable::kPileSound);

    t.TapPileTop();
    // The limit lies between 10 and 11. A 10 gives "Picked" and one more pile sound; an 11 leaves
    // the turn "Open" and the sound count unchanged.
    const bool takeable = top < 11;
    EXPECT_EQ(t.State(), takeable ? "Picked" : "Open");
    EXPECT_FALSE(t.PC()->BasraMassege->activeSelf()) << "a pile-top tap never opens the basra prompt";
    EXPECT_EQ(t.HumanSounds(HumanTable::kPileSound), pileSounds + (takeable ? 1 : 0));
    if (takeable) {
        EXPECT_EQ(t.PC()->WatingCart, t.GM()->LastCard) << "the picked card stays the pile top until kept";
        EXPECT_EQ(HumanTable::ClipsOn(t.GM()->LastCard).back(), "Select Card Animation");
        EXPECT_FALSE(t.Lit(t.GM()->LastCard));
        EXPECT_FALSE(t.GM()->InLand->GetChild(0)->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(HumanOpenTurn, PileTopTap, ::testing::Values(2, 6, 10, 11, 12, 13));

TEST(HumanOpenTurn, AnOwnCardOpensThePromptWhetherOrNotItMatchesThePileTop) {
    for (size_t slot : {size_t{0}, size_t{3}}) { // a 2 and a 6 against a 6 on the pile
        SCOPED_TRACE(slot);
        HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 6}, {}));
        t.PlayToSecondTurn();
        t.TapOwn(slot);
        EXPECT_EQ(t.State(), "Prompt open");
        EXPECT_EQ(t.PC()->BasraCardRemove, t.PC()->Cards[slot]);
        EXPECT_EQ(t.PC()->BasraPosInMyCard, static_cast<int>(slot));
        // BasraSame records the comparison but does not decide whether the prompt opens: slot 3 is
        // a 6 against a 6 and gives true, slot 0 is a 2 against a 6 and gives false.
        EXPECT_EQ(t.PC()->BasraSame, slot == 3);
        for (GameObject* c : t.PC()->Cards) EXPECT_TRUE(t.Lit(c)) << "own cards stay lit while the prompt is open";
    }
}

TEST(HumanOpenTurn, DrawingTheLastCardOfTheDeckEndsTheRoundAtTheHandOver) {
    HumanTable::Stack s;
    s.human = {2, 3, 4, 5};
    s.then = {5}; // the one card left after the deal
    // Without filler the deck holds just the one card from `then`, so a single draw empties it.
    s.fillerCount = 0;
    HumanTable t(2, s);
    ASSERT_EQ(t.GM()->Cards.size(), 1u);
    t.TapDeck();
    EXPECT_TRUE(t.GM()->Cards.empty());
    t.TapPass();
    EXPECT_EQ(t.Count("Game end .."), 1);
    // Two players give two scores, and they must be there before the score scene is loaded.
    EXPECT_EQ(t.Info()->RoundOneScore.size(), 2u) << "the round is counted at once";
    EXPECT_TRUE(t.RunTill([&] { return t.SceneName() == "ScoreScene"; }, 5.0));
}

// ---- keeping a card ----------------------------------------------------------------------

struct KeepCase {
    const char* name;
    bool secondTurn; // a pile exists
    bool fromPile;   // keep the pile top instead of a drawn card
    int buried;      // cards added under the pile by the keep
    int pileSounds;  // plays of the pile sound from the first tap to the hand-over
};

class Keep : public ::testing::TestWithParam<KeepCase> {};

TEST_P(Keep, TheKeptCardTakesTheSlotAndTheReplacedCardBecomesThePileTop) {
    const KeepCase& c = GetParam();
    HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 5}, {8}));
    if (c.secondTurn) t.PlayToSecondTurn();
    GameMaster* gm = t.GM();
    PlayerControl* pc = t.PC();
    // The replaced card and the old top are remembered now, because the keep puts other cards in
    // Cards[2] and LastCard.
    GameObject* replaced = pc->Cards[2];
    GameObject* oldTop = gm->LastCard;
    const size_t under = gm->RemovedCard.size();
    const int sounds = t.HumanSounds(HumanTable::kPileSound);

    if (c.fromPile)
        t.TapPileTop();
    else
        t.TapDeck();
    // WatingCart is read after the first tap, which sets it: to the drawn card after a deck tap,
    // to the pile top itself after a pile tap.
    GameObject* kept = pc->WatingCart;
    t.TapOwn(2);
    EXPECT_EQ(t.State(), c.fromPile ? "Keeping from pile" : "Keeping");
    EXPECT_FALSE(t.Lit(kept));
    for (GameObject* card : pc->Cards) EXPECT_FALSE(t.Lit(card));
    ASSERT_TRUE(t.RunToHandOver());

    EXPECT_EQ(t.State(), "Waiting");
    EXPECT_EQ(t.Count("here"), t.Count("PC")) << "every hand-over of the human logs \"here\"";
    EXPECT_EQ(pc->Cards[2], kept);
    EXPECT_TRUE(HandInSlotOrder(*pc));
    EXPECT_EQ(gm->LastCard, replaced);
    EXPECT_TRUE(OnMarker(replaced, pc->PassCard));
    // A drawn card that is kept pushes the old top under the pile, so the list grows by one. A
    // kept pile top moves into the hand instead, and on the first move there is no old top, so
    // both leave the list as it was.
    EXPECT_EQ(gm->RemovedCard.size(), under + static_cast<size_t>(c.buried));
    if (c.buried) {
        EXPECT_EQ(gm->RemovedCard.back(), oldTop);
        EXPECT_FALSE(oldTop->activeSelf());
    }
    EXPECT_EQ(t.HumanSounds(HumanTable::kPileSound) - sounds, c.pileSounds);
    EXPECT_FALSE(pc->PassCard->activeSelf());
    EXPECT_EQ(pc->WatingCart, nullptr);
    EXPECT_EQ(pc->oldCard, nullptr);
}

// The PileTop row counts two sounds because the pick itself already plays one, before the keep
// plays the other.
INSTANTIATE_TEST_SUITE_P(HumanKeep, Keep,
                         ::testing::Values(KeepCase{"DrawnOnTheFirstMove", false, false, 0, 0},
                                           KeepCase{"DrawnWithAPile", true, false, 1, 1},
                                           KeepCase{"PileTop", true, true, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HumanKeep, APickPutBackByTheFeltRestoresTheTurnAndCanBeRepeated) {
    HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 5}, {8}));
    t.PlayToSecondTurn();
    GameMaster* gm = t.GM();
    GameObject* top = gm->LastCard;
    // These are copies, since auto drops the reference. The checks in the loop therefore compare
    // with the lists as they stood before the first pick, card by card and in order.
    const auto under = gm->RemovedCard;
    const auto hand = t.PC()->Cards;
    const size_t deck = gm->Cards.size();

    // The second pass shows that a put-back leaves nothing behind that would block or change
    // another pick.
    for (int round = 0; round < 2; ++round) {
        t.TapPileTop();
        ASSERT_EQ(t.State(), "Picked");
        t.TapEmpty();
        EXPECT_EQ(t.State(), "Picked") << "a tap into empty space does not put it back";
        t.TapBackground();
        EXPECT_EQ(t.State(), "Open");
        EXPECT_EQ(HumanTable::ClipsOn(top).back(), "Back Card Animation");
        EXPECT_TRUE(t.Lit(top));
        EXPECT_TRUE(gm->InLand->GetChild(0)->activeSelf());
        EXPECT_EQ(t.PC()->WatingCart, nullptr);
        EXPECT_EQ(gm->LastCard, top);
        EXPECT_EQ(gm->RemovedCard, under);
        EXPECT_EQ(t.PC()->Cards, hand);
        EXPECT_EQ(gm->Cards.size(), deck);
        t.RunFor(0.5);
    }
    t.Step();
    for (GameObject* c : t.PC()->Cards) EXPECT_TRUE(t.Lit(c)) << "the open turn lights the own cards again";
    t.TapDeck();
    EXPECT_EQ(t.State(), "Drawn");
    // The 8 is still the next card, so the two picks took nothing from the deck.
    EXPECT_EQ(table::IdOf(t.PC()->WatingCart), 8);
}

TEST(HumanKeep, OneLongFrameCarriesBothCardsHomeAndCompletesTheKeep) {
    HumanTable t(2, {{2, 3, 4, 5}});
    t.TapDeck();
    t.TapOwn(0);
    const int before = t.HumanHandOvers();
    // Both cards have to finish their way within this single frame of 2.0. They must stop on their
    // targets instead of running past them, and the turn must be handed over once, not once per
    // card.
    t.engine.Frame(2.0);
    EXPECT_EQ(t.HumanHandOvers(), before + 1);
    EXPECT_EQ(t.State(), "Waiting");
    EXPECT_TRUE(HandInSlotOrder(*t.PC()));
    EXPECT_EQ(CheckCardPlaces(*t.GM()), "");
}

} // namespace
