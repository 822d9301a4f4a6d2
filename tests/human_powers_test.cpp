// Discarding a drawn card and the five powers: look at an own card (7, 8), at a bot card
// (9, 10), the swap (11), the look at every hand (12) and the throw (13).
#include "CardID.h"
#include "HumanTable.h"
#include "TablePlumbing.h"

namespace {

using eng::GameObject;

// The Discard cases compare these texts whole with CardInfo->text, so a moved line break or a
// changed dot in a prompt fails the test.
const char* const kLookOwn = "Select One of your Cards\nto see it..";
const char* const kLookOther = "Select One Card\nfrom another Player\nto see it..";
const char* const kSwap = "Swap a Card with\nanother Player..";
const char* const kLookAll = "Look at one Card\nfrom each Players\nand also your Cards";
const char* const kThrow = "Throw a card from\nyour Cards..";

// Null entries are skipped and an empty list passes for either value of `on`. AllLit(..., false)
// therefore means that no card is lit, which is stronger than the negation of AllLit(..., true).
bool AllLit(const HumanTable& t, const std::vector<GameObject*>& cards, bool on) {
    for (GameObject* c : cards)
        if (c && t.Lit(c) != on) return false;
    return true;
}

// A bot with no cards agrees with both values of `on`, so this says something only about the bots
// that still hold cards.
bool BotsLit(const HumanTable& t, bool on) {
    for (BotController* b : t.GM()->BC)
        if (!AllLit(t, b->Cards, on)) return false;
    return true;
}

// Colour is read apart from Lit: a chosen card differs from its lit neighbours by red against
// white, and the colour can be read while the highlight is out.
eng::Color HighlightColor(const GameObject* card) {
    return table::HighlightOf(card)->GetComponent<eng::SpriteRenderer>()->color;
}

// The owner mark can be null, and it does not tell who holds the card: a card that has changed
// hands may still carry the mark of an earlier holder.
GameObject* OwnerOf(const GameObject* card) { return card->GetComponent<CardID>()->Owner; }

// Plays `turns` plain turns (draw, pass) and runs to the human's next turn each time.
void PlainTurns(HumanTable& t, int turns) {
    // The drawn cards must have no power, or the pass would open a prompt and the human's turn
    // would stay unfinished. An ASSERT that fails here leaves only this helper, so the callers
    // check the resulting table themselves before going on.
    for (int i = 0; i < turns; ++i) {
        t.TapDeck();
        ASSERT_EQ(t.State(), "Drawn");
        t.TapPass();
        ASSERT_TRUE(t.RunToHumanTurn()) << "turn " << i;
    }
}

// ---- the discard -------------------------------------------------------------------------

struct DiscardCase {
    // Id of the card the human draws and passes.
    int id;
    const char* state;  // the state the "Pass" tap leads to
    const char* prompt; // the prompt shown, or null
    // Highlights expected right after the pass: on the human's hand, and on the bots' hands.
    bool ownLit, botsLit;
};

class Discard : public ::testing::TestWithParam<DiscardCase> {};

TEST_P(Discard, TheCardGoesOnThePileAndItsIdChoosesThePower) {
    const DiscardCase& c = GetParam();
    // The last list is what the deck gives next, so the first draw of the second turn is the card
    // under test. Starting at the second turn also means a pile top is already there to be
    // covered.
    HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 5}, {c.id}));
    t.PlayToSecondTurn();
    GameMaster* gm = t.GM();
    PlayerControl* pc = t.PC();
    GameObject* oldTop = gm->LastCard;
    // Pile size, sounds and hand-overs have already grown during the first turn, so each is noted
    // beforehand and only the difference is checked.
    const size_t under = gm->RemovedCard.size();
    t.TapDeck();
    // The drawn card has to be noted before the pass, because for ids below 11 the pass clears
    // WatingCart.
    GameObject* drawn = pc->WatingCart;
    const int sounds = t.HumanSounds(HumanTable::kPileSound);
    const int handOvers = t.HumanHandOvers();

    t.TapPass();

    EXPECT_EQ(t.State(), c.state);
    EXPECT_EQ(t.HumanSounds(HumanTable::kPileSound) - sounds, 2) << "two plays of the pile sound at once";
    EXPECT_EQ(gm->LastCard, drawn);
    // LastCard is the top and is not part of RemovedCard, which holds what lies beneath with the
    // newest at the back. Covering a top therefore adds exactly one entry, the old top.
    ASSERT_EQ(gm->RemovedCard.size(), under + 1);
    EXPECT_EQ(gm->RemovedCard.back(), oldTop);
    EXPECT_FALSE(oldTop->activeSelf());
    EXPECT_EQ(HumanTable::ClipsOn(drawn).back(), "Back Card Animation");
    EXPECT_FALSE(pc->PassCard->activeSelf());
    // With a 10 the bots' cards are lit, but the drawn card is dark and WatingCart is null. With
    // an 11 the drawn card keeps its light and stays in WatingCart.
    const bool lasting = c.id >= 11; // 11, 12, 13 stay lit and held as the power runs
    EXPECT_EQ(t.Lit(drawn), lasting);
    EXPECT_EQ(pc->WatingCart, lasting ? drawn : nullptr);
    EXPECT_TRUE(AllLit(t, pc->Cards, c.ownLit));
    EXPECT_TRUE(BotsLit(t, c.botsLit));
    EXPECT_EQ(pc->CardInfo->gameObject->activeSelf(), c.prompt != nullptr);
    if (c.prompt) { EXPECT_EQ(pc->CardInfo->text, c.prompt); }
    EXPECT_EQ(t.HumanHandOvers() - handOvers, c.prompt ? 0 : 1) << "a card without a power ends the turn at once";
    // Equal counts of the two log lines show that no hand-over so far has left out its "here", as
    // the penalty of a wrong basra does.
    EXPECT_EQ(t.Count("here"), t.Count("PC"));
}

// Ids 1 and 6 are the two ends of the range without a power; from 7 on each id has its own case,
// because neighbours such as 10 and 11 differ in what is lit and what is kept.
INSTANTIATE_TEST_SUITE_P(HumanDiscard, Discard,
                         ::testing::Values(DiscardCase{1, "Waiting", nullptr, false, false},
                                           DiscardCase{6, "Waiting", nullptr, false, false},
                                           DiscardCase{7, "Look own", kLookOwn, true, false},
                                           DiscardCase{8, "Look own", kLookOwn, true, false},
                                           DiscardCase{9, "Look other", kLookOther, false, true},
                                           DiscardCase{10, "Look other", kLookOther, false, true},
                                           DiscardCase{11, "Swap", kSwap, true, true},
                                           DiscardCase{12, "Look all, 0 looked", kLookAll, true, true},
                                           DiscardCase{13, "Throw", kThrow, true, false}),
                         [](const auto& info) { return "Id" + std::to_string(info.param.id); });

TEST(HumanDiscard, OntoAnEmptyPileTheCardJustBecomesTheTop) {
    // This is the first turn of the round, with nothing discarded yet, so there is no old top to
    // move and RemovedCard must stay empty.
    HumanTable t(2, {{2, 3, 4, 5}, {}, {6}});
    t.TapDeck();
    GameObject* drawn = t.PC()->WatingCart;
    t.TapPass();
    EXPECT_EQ(t.GM()->LastCard, drawn);
    EXPECT_TRUE(t.GM()->RemovedCard.empty());
}

// ---- the single looks --------------------------------------------------------------------

TEST(HumanLook, ASevenShowsTheTappedOwnCardAndEndsTheTurn) {
    HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 5}, {7}));
    t.PlayToSecondTurn();
    t.TapDeck();
    t.TapPass();
    GameObject* card = t.PC()->Cards[2];
    const int handOvers = t.HumanHandOvers();
    t.TapOwn(2);
    // The tap itself ends the turn: no frame is run between it and these checks, and the flip clip
    // has only just been started on the card.
    EXPECT_EQ(t.State(), "Waiting");
    EXPECT_EQ(HumanTable::ClipsOn(card).back(), "Fliping Card Animation");
    EXPECT_TRUE(AllLit(t, t.PC()->Cards, false));
    EXPECT_FALSE(t.PC()->CardInfo->gameObject->activeSelf());
    EXPECT_EQ(t.HumanHandOvers(), handOvers + 1);
    EXPECT_EQ(t.Count("here"), t.Count("PC"));
}

// The parameter is the index of the bot whose card is looked at, 0 to 2 on the four-player table.
class LookOther : public ::testing::TestWithParam<size_t> {};

TEST_P(LookOther, ATenShowsACardOfAnyBotAndPutsOutEveryBotHighlight) {
    const size_t bot = GetParam();
    HumanTable t(4, HumanTable::SecondTurn(4, {2, 3, 4, 5}, {10}));
    t.PlayToSecondTurn();
    t.TapDeck();
    t.TapPass();
    GameObject* card = t.Bot(bot)->Cards[3];
    // A tap on the wrong kind of card must leave the power open, so that the valid tap after it
    // still counts.
    t.TapOwn(0);
    EXPECT_EQ(t.State(), "Look other") << "an own card is not a card of another player";
    t.TapBot(bot, 3);
    EXPECT_EQ(t.State(), "Waiting");
    EXPECT_EQ(HumanTable::ClipsOn(card).back(), "Fliping Card Animation");
    EXPECT_TRUE(BotsLit(t, false));
    EXPECT_FALSE(t.PC()->CardInfo->gameObject->activeSelf());
    EXPECT_EQ(t.Count("here"), t.Count("PC"));
    // While up, the face reads as the human sees it from every seat (a 6 is no 9): face up,
    // its top toward the far side of the table.
    t.RunFor(1.0);
    // World rotation is compared because the seats face different ways: one local rotation could
    // not read upright from all of them. Upright for the human means the identity matrix,
    // whichever bot holds the card.
    const glm::mat3 face = card->GetChild(0)->transform.WorldRotation();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(face[i][j], i == j ? 1.0f : 0.0f, 1e-4f) << i << "," << j;
    t.RunFor(2.0);
    // Back at rest the local angles are what counts, and they must be exactly zero, or each look
    // would leave the face a little turned within its card.
    EXPECT_EQ(card->GetChild(0)->transform.localEulerAngles, glm::vec3(0.0f)) << "and lies down again as it was";
}

INSTANTIATE_TEST_SUITE_P(HumanLook, LookOther, ::testing::Values(0u, 1u, 2u));

// ---- the swap ------------------------------------------------------------------------------

struct SwapCase {
    int players;
    // Index of the bot to swap with; it has to stay below players - 1, as the human takes one of
    // the places.
    size_t bot;
};

class Swap : public ::testing::TestWithParam<SwapCase> {};

TEST_P(Swap, TheLastOwnCardChosenAndTheBotCardTradePlacesAndHands) {
    const SwapCase& c = GetParam();
    HumanTable t(c.players, HumanTable::SecondTurn(c.players, {2, 3, 4, 5}, {11}));
    t.PlayToSecondTurn();
    PlayerControl* pc = t.PC();
    BotController* bot = t.Bot(c.bot);
    t.TapDeck();
    t.TapPass();
    // The 11 has marked the hand as the human's by now, which gives the later check for a cleared
    // mark on the card given away its meaning.
    for (GameObject* own : pc->Cards) EXPECT_EQ(OwnerOf(own), pc->gameObject);

    GameObject* a = pc->Cards[0];
    GameObject* b = pc->Cards[2];
    GameObject* theirs = bot->Cards[1];
    // The three places are copied before any tap, since the exchange moves the cards and their
    // transforms would then give the new places.
    const glm::vec3 aAt = a->transform.position();
    const glm::vec3 bAt = b->transform.position();
    const glm::vec3 theirsAt = theirs->transform.position();
    // Choosing is not final until a bot card is tapped. Slot 0 is tapped first and slot 2 after
    // it, so slot 2 is the one traded and slot 0 has to turn white again.
    t.TapOwn(0);
    EXPECT_EQ(pc->FirstCard, a);
    EXPECT_EQ(HighlightColor(a), eng::Colors::red);
    t.TapOwn(2);
    EXPECT_EQ(pc->FirstCard, b) << "a second own card moves the choice";
    EXPECT_EQ(HighlightColor(a), eng::Colors::white);
    EXPECT_EQ(HighlightColor(b), eng::Colors::red);
    const int sounds = t.HumanSounds(HumanTable::kPileSound);

    t.TapBot(c.bot, 1);
    EXPECT_EQ(t.State(), "Swap, exchanging");
    EXPECT_FALSE(pc->CardInfo->gameObject->activeSelf());
    EXPECT_TRUE(BotsLit(t, false));
    // An entry may be null while the exchange runs, so the loop passes over it, as AllLit does.
    for (GameObject* own : pc->Cards)
        if (own) {
            EXPECT_FALSE(t.Lit(own));
            EXPECT_EQ(HighlightColor(own), eng::Colors::white);
        }
    EXPECT_EQ(OwnerOf(b), nullptr) << "the card given away loses its owner mark";
    ASSERT_TRUE(t.RunToHandOver());

    EXPECT_EQ(t.State(), "Waiting");
    // Cards trade slots as well as places: the bot's card takes slot 2 of the hand and the human's
    // card slot 1 of the bot, so each slot still matches where its card lies.
    EXPECT_EQ(pc->Cards[2], theirs);
    EXPECT_EQ(bot->Cards[1], b);
    EXPECT_EQ(pc->Cards[0], a);
    EXPECT_TRUE(table::Arrived(a, aAt)) << "the first choice stays in place";
    EXPECT_TRUE(table::Arrived(theirs, bAt));
    EXPECT_TRUE(table::Arrived(b, theirsAt));
    EXPECT_EQ(OwnerOf(theirs), nullptr) << "the card from the bot keeps the mark it had";
    EXPECT_EQ(t.HumanSounds(HumanTable::kPileSound) - sounds, 1);
    EXPECT_EQ(t.Count("here"), t.Count("PC"));
    EXPECT_EQ(pc->FirstCard, nullptr);
    EXPECT_EQ(pc->ScondCard, nullptr);
}

// Two players leave one bot to swap with and four leave three, so these four cases cover each seat
// of both tables.
INSTANTIATE_TEST_SUITE_P(HumanSwap, Swap,
                         ::testing::Values(SwapCase{2, 0}, SwapCase{4, 0}, SwapCase{4, 1}, SwapCase{4, 2}),
                         [](const auto& info) {
                             return std::to_string(info.param.players) + "PlayersBot" + std::to_string(info.param.bot);
                         });

// An own card keeps the human's owner mark after a swap; kept out of the hand, it can reach a
// bot through the pile. The swap must still take it as the bot's card.
TEST(HumanSwap, ABotCardStillMarkedAsTheHumansIsAValidSecondCard) {
    // The deck order follows who draws: the human an 11, the bot a 6, the human a 5. The bot then
    // takes the 3 from the pile and draws nothing, so the second 11 falls to the human on turn 3.
    HumanTable::Stack s;
    s.human = {2, 3, 2, 2};
    s.bots = {{9, 9, 9, 9}};
    s.then = {11, 6, 5, 11};
    HumanTable t(2, s);
    PlayerControl* pc = t.PC();
    // Turn 1: swap the 2 in slot 0 for the bot's last 9; the 3 keeps the human's mark.
    t.TapDeck();
    t.TapPass();
    GameObject* three = pc->Cards[1];
    t.TapOwn(0);
    t.TapBot(0, 3);
    ASSERT_TRUE(t.RunToHumanTurn());
    // Turn 2: keep a 5 in place of the 3, which goes on the pile; the bot takes the low top.
    t.TapDeck();
    t.TapOwn(1);
    ASSERT_TRUE(t.RunToHumanTurn());
    // Both facts have to hold before the last swap, or it would prove nothing: the 3 is in the
    // bot's slot 0 and still carries the human's mark.
    ASSERT_EQ(t.Bot(0)->Cards[0], three);
    ASSERT_EQ(OwnerOf(three), pc->gameObject);
    // Turn 3: another 11.
    t.TapDeck();
    t.TapPass();
    t.TapOwn(0);
    t.TapBot(0, 0);
    // Judged by its mark alone, the 3 would pass for another own card and the choice would merely
    // move. The exchanging state shows that it was taken as the second card.
    EXPECT_EQ(t.State(), "Swap, exchanging");
    ASSERT_TRUE(t.RunToHandOver());
    // Slot 0 gave away the 9 that came from the bot on turn 1, and the 3 is back in the human's
    // hand.
    EXPECT_EQ(pc->Cards[0], three);
}

// ---- the look at every hand ----------------------------------------------------------------

struct LookAllCase {
    const char* name;
    int players;
    std::vector<int> order; // hands in the order looked at: -1 the human, b bot b
};

class LookAll : public ::testing::TestWithParam<LookAllCase> {};

TEST_P(LookAll, OneLookPerHandInAnyOrderThenTheTurnEnds) {
    const LookAllCase& c = GetParam();
    HumanTable t(c.players, HumanTable::SecondTurn(c.players, {2, 3, 4, 5}, {12}));
    t.PlayToSecondTurn();
    PlayerControl* pc = t.PC();
    t.TapDeck();
    t.TapPass();
    // Pointers to the bots' own card lists, not copies, so the checks after the looks read the
    // hands as they are then.
    std::vector<std::vector<GameObject*>*> hands;
    for (size_t b = 0; b < t.GM()->BC.size(); ++b) hands.push_back(&t.Bot(b)->Cards);
    // AllCards holds the bots' cards without the human's: 4 entries for two players, 4 * 3 = 12
    // for four.
    EXPECT_EQ(pc->AllCards.size(), 4u * hands.size());

    for (size_t k = 0; k < c.order.size(); ++k) {
        SCOPED_TRACE(k);
        const int who = c.order[k];
        std::vector<GameObject*>& hand = who < 0 ? pc->Cards : *hands[static_cast<size_t>(who)];
        // Each look takes a different slot. For the order 1, -1, 0, 2 these are slot 0 of bot 1,
        // slot 1 of the human, slot 2 of bot 0 and slot 3 of bot 2.
        GameObject* card = hand[k % 4];
        const int handOvers = t.HumanHandOvers();
        t.TapObject(card);
        EXPECT_EQ(pc->DoneCardLooking, static_cast<int>(k + 1));
        EXPECT_EQ(HumanTable::ClipsOn(card).back(), "Fliping Card Animation");
        EXPECT_TRUE(AllLit(t, hand, false));
        const bool last = k + 1 == c.order.size();
        // Only the look at the last hand ends the turn, and it does so within the tap.
        EXPECT_EQ(t.HumanHandOvers() - handOvers, last ? 1 : 0);
        if (!last) {
            // The neighbouring card of the same hand is tapped, so it is the hand that is refused
            // and not just a card already seen. After the last look this is left out, as the turn
            // is over.
            t.TapObject(hand[(k + 1) % 4]);
            EXPECT_EQ(pc->DoneCardLooking, static_cast<int>(k + 1)) << "a hand already looked at does not count";
        }
    }
    EXPECT_EQ(t.State(), "Waiting");
    EXPECT_FALSE(pc->CardInfo->gameObject->activeSelf());
    EXPECT_EQ(t.Count("here"), t.Count("PC"));
    // The looks clear CanPlip and the highlight but leave the owner marks, so after a 12 the bots'
    // cards carry their bot's mark, where the plain swap above finds null.
    for (GameObject* own : pc->Cards) {
        EXPECT_FALSE(own->GetComponent<CardID>()->CanPlip);
        EXPECT_FALSE(t.Lit(own));
        EXPECT_EQ(OwnerOf(own), pc->gameObject);
    }
    for (size_t b = 0; b < hands.size(); ++b)
        for (GameObject* card : *hands[b]) {
            EXPECT_FALSE(card->GetComponent<CardID>()->CanPlip);
            EXPECT_FALSE(t.Lit(card));
            EXPECT_EQ(OwnerOf(card), t.Bot(b)->gameObject);
        }
}

INSTANTIATE_TEST_SUITE_P(HumanLookAll, LookAll,
                         ::testing::Values(LookAllCase{"TwoPlayersOwnFirst", 2, {-1, 0}},
                                           LookAllCase{"TwoPlayersOwnLast", 2, {0, -1}},
                                           LookAllCase{"FourPlayersOwnBetween", 4, {1, -1, 0, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the throw -----------------------------------------------------------------------------

TEST(HumanThrow, TheCardGlidesLitOntoThePileAndTheHandLosesItsEntryAndMarker) {
    HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 5}, {13, 8}));
    t.PlayToSecondTurn();
    GameMaster* gm = t.GM();
    PlayerControl* pc = t.PC();
    t.TapDeck();
    GameObject* thirteen = pc->WatingCart;
    t.TapPass();
    // Copies, because the throw erases an entry from both lists and the old order is needed to
    // tell which card and which marker went.
    const std::vector<GameObject*> cards = pc->Cards, markers = pc->CartPostion;
    const int sounds = t.HumanSounds(HumanTable::kPileSound);

    t.TapOwn(1);
    EXPECT_EQ(t.State(), "Throw, gliding");
    EXPECT_EQ(pc->Cards, (std::vector<GameObject*>{cards[0], cards[2], cards[3]}));
    std::vector<GameObject*> fewer = markers;
    // Card and marker go at the same index, which keeps entry i of one list matched to entry i of
    // the other: cards[2] moves down to entry 1 together with markers[2].
    fewer.erase(fewer.begin() + 1);
    EXPECT_EQ(pc->CartPostion, fewer);
    EXPECT_TRUE(AllLit(t, pc->Cards, false));
    // One frame into the glide, the highlight must still be on; it goes out only once the card has
    // reached the pile.
    t.Step();
    EXPECT_TRUE(t.Lit(cards[1])) << "the thrown card stays lit on its way";
    ASSERT_TRUE(t.RunToHandOver());

    EXPECT_EQ(t.State(), "Waiting");
    EXPECT_EQ(gm->LastCard, cards[1]);
    EXPECT_FALSE(t.Lit(cards[1]));
    EXPECT_TRUE(table::Arrived(cards[1], pc->PassCard->transform.position()));
    EXPECT_EQ(cards[1]->transform.eulerAngles(), pc->PassCard->transform.eulerAngles());
    // The 13 that gave the throw was the top until the thrown card landed, so now it is the newest
    // card beneath.
    EXPECT_EQ(gm->RemovedCard.back(), thirteen);
    EXPECT_FALSE(thirteen->activeSelf());
    // A thrown card plays the pile sound once, where a passed card plays it twice.
    EXPECT_EQ(t.HumanSounds(HumanTable::kPileSound) - sounds, 1);
    EXPECT_FALSE(pc->CardInfo->gameObject->activeSelf());
    EXPECT_EQ(t.Count("here"), t.Count("PC"));
    EXPECT_EQ(t.Count("Scroooow"), 0);

    // Later keeps use the remaining entries: slot 1 is now the card on the third marker.
    ASSERT_TRUE(t.RunToHumanTurn());
    t.TapDeck();
    GameObject* eight = pc->WatingCart;
    t.TapOwn(1);
    ASSERT_TRUE(t.RunToHandOver());
    EXPECT_EQ(pc->Cards[1], eight);
    // The kept card glides to the marker now at entry 1, the old third one; the place of the
    // thrown card stays empty.
    EXPECT_TRUE(table::Arrived(eight, markers[2]->transform.position()));
    EXPECT_EQ(pc->Cards.size(), 3u);
}

TEST(HumanThrow, ThrowingTheLastCardMakesTheScrowCallAndTheRoundEndsAfterTheBotsMove) {
    HumanTable t(2, HumanTable::FourThrows());
    PlayerControl* pc = t.PC();
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        t.TapDeck();
        t.TapPass();
        ASSERT_EQ(t.State(), "Throw");
        // The hand closes up after each throw, so slot 0 is valid all four times as it shrinks
        // from 4 cards to 0.
        t.TapOwn(0);
        ASSERT_TRUE(t.RunToHandOver());
        // After the fourth throw the human gets no further turn, so waiting for one would fail.
        if (turn < 3) { ASSERT_TRUE(t.RunToHumanTurn()); }
    }
    EXPECT_TRUE(pc->Cards.empty());
    EXPECT_TRUE(pc->PlayerScrowed);
    const auto log = t.InfoLog();
    auto scrow = std::find(log.begin(), log.end(), "Scroooow");
    // This has to stop the test when the call is missing, since the next line steps back from the
    // iterator and reads it.
    ASSERT_NE(scrow, log.end());
    EXPECT_EQ(*(scrow - 1), "here") << "the call comes after the hand-over";
    EXPECT_EQ(HumanTable::ClipsOn(pc->gameObject->GetChild(1)).back(), "Scrow Sign");
    EXPECT_FALSE(t.GM()->InLand->GetChild(0)->activeSelf());
    EXPECT_TRUE(t.RunTill([&] { return t.SceneName() == "ScoreScene"; }, 20.0));
    // Three moves between the human's throws and one after the last make the 4.
    EXPECT_EQ(t.Count("Bot1"), 4) << "the bot moved once more, then the round ended";
}

// ---- powers with nobody to use them on -----------------------------------------------------

// The bot throws its four cards with four drawn 13s, so on the fifth turn it holds none.
HumanTable::Stack EmptyBot(int power) {
    HumanTable::Stack s;
    s.human = {2, 3, 4, 5};
    s.bots = {{9, 9, 9, 9}};
    // Human and bot draw in turn: four 5s that the human passes, four 13s with which the bot
    // throws its 9s, and the ninth draw is the power. The human keeps four cards because a 5 has
    // no power.
    s.then = {5, 13, 5, 13, 5, 13, 5, 13, power};
    return s;
}

class NoBotCard : public ::testing::TestWithParam<int> {};

TEST_P(NoBotCard, APowerThatWantsABotCardEndsTheTurnWhenNoBotHoldsOne) {
    const int power = GetParam();
    HumanTable t(2, EmptyBot(power));
    PlainTurns(t, 4);
    ASSERT_TRUE(t.Bot(0)->Cards.empty());
    const int handOvers = t.HumanHandOvers();
    t.TapDeck();
    t.TapPass();
    // A 12 also covers the human's own hand, so it still opens and one own look completes it. The
    // 9, 10 and 11 have no valid target at all, and the turn ends within one frame without a tap.
    if (power == 12) { // the empty hand needs no look: the own look is the only one
        EXPECT_EQ(t.State(), "Look all, 0 looked");
        t.TapOwn(0);
    } else {
        t.Step();
    }
    EXPECT_EQ(t.State(), "Waiting");
    EXPECT_EQ(t.HumanHandOvers(), handOvers + 1);
    EXPECT_FALSE(t.PC()->CardInfo->gameObject->activeSelf());
    EXPECT_TRUE(AllLit(t, t.PC()->Cards, false));
    EXPECT_EQ(t.Count("here"), t.Count("PC"));
}

INSTANTIATE_TEST_SUITE_P(HumanPowers, NoBotCard, ::testing::Values(9, 10, 11, 12));

TEST(HumanPowers, TheLookAtEveryHandSkipsAnEmptyHandOnTheFourPlayerTable) {
    HumanTable::Stack s;
    s.human = {2, 3, 4, 5};
    s.bots = {{9, 9, 9, 9}};
    // One round takes four draws: the human passes a 5, bot 0 throws a card with a 13 and the
    // other two bots get a 6 each. After 4 * 4 = 16 draws bot 0 is empty and the 17th, the 12,
    // falls to the human.
    for (int turn = 0; turn < 4; ++turn) s.then.insert(s.then.end(), {5, 13, 6, 6});
    s.then.push_back(12);
    HumanTable t(4, s);
    PlainTurns(t, 4);
    ASSERT_TRUE(t.Bot(0)->Cards.empty());
    t.TapDeck();
    t.TapPass();
    // Three hands still hold cards, so three looks end the turn. If the empty hand of bot 0 were
    // counted, the power would wait for a fourth look that no tap could give.
    t.TapBot(2, 0);
    t.TapOwn(1);
    EXPECT_EQ(t.State(), "Look all, 2 looked");
    t.TapBot(1, 3);
    EXPECT_EQ(t.State(), "Waiting");
    EXPECT_EQ(t.PC()->DoneCardLooking, 3);
}

} // namespace
