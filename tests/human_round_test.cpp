// Whole rounds played by taps alone, on both tables, from the deal to the score scene, with
// the real bots and the card-place check after every frame.
#include "CardID.h"
#include "HumanTable.h"
#include "TableRules.h"

namespace {

using eng::GameObject;

std::vector<int> Randoms(uint32_t seed, int count) {
    std::vector<int> out;
    uint32_t x = seed * 2654435761u + 1u;
    for (int i = 0; i < count; ++i) {
        x = x * 1664525u + 1013904223u;
        out.push_back(static_cast<int>(x >> 8));
    }
    return out;
}

GameObject* FirstBotCard(HumanTable& t) {
    for (BotController* b : t.GM()->BC)
        for (GameObject* c : b->Cards)
            if (c) return c;
    return nullptr;
}

GameObject* Lookable(HumanTable& t) {
    for (GameObject* c : t.PC()->Cards)
        if (c && c->GetComponent<CardID>()->CanPlip) return c;
    for (BotController* b : t.GM()->BC)
        for (GameObject* c : b->Cards)
            if (c && c->GetComponent<CardID>()->CanPlip) return c;
    return nullptr;
}

// Carries a discarded card's power out, tapping what a player would tap.
void ResolvePower(HumanTable& t) {
    for (int guard = 0; guard < 8 && t.InTable(); ++guard) {
        const HumanTable::Turn turn = HumanTable::TurnOf(*t.PC());
        if (turn.WantsOwnCard()) {
            t.TapOwn(0);
        } else if (turn.WantsBotCard()) {
            GameObject* c = FirstBotCard(t);
            ASSERT_NE(c, nullptr) << "a power waits for a bot card that nobody holds";
            t.TapObject(c);
        } else if (turn.state == HumanTurn::LookAll) {
            GameObject* c = Lookable(t);
            ASSERT_NE(c, nullptr) << "the look waits for a hand that cannot be looked at";
            t.TapObject(c);
        } else {
            return;
        }
    }
    FAIL() << "the power did not end: " << t.State();
}

void DrawAndPass(HumanTable& t) {
    t.TapDeck();
    ASSERT_EQ(t.State(), "Drawn");
    t.TapPass();
    ResolvePower(t);
}

// One human turn, chosen by the turn number so that a round uses every kind of move.
void PlayTurn(HumanTable& t, int turn) {
    PlayerControl* pc = t.PC();
    GameMaster* gm = t.GM();
    const bool pile = gm->LastCard != nullptr;
    const int top = pile ? table::IdOf(gm->LastCard) : 0;
    switch (turn % 7) {
    case 0: // draw and keep
        t.TapDeck();
        t.TapOwn(static_cast<size_t>(turn) % pc->Cards.size());
        break;
    case 1:
    case 5:
        DrawAndPass(t);
        break;
    case 2: // pick the pile top and keep it, or put it back and draw
        if (pile && top < 11) {
            t.TapPileTop();
            ASSERT_EQ(t.State(), "Picked");
            if (turn % 2) {
                t.TapBackground();
                ASSERT_EQ(t.State(), "Open");
                DrawAndPass(t);
            } else {
                t.TapOwn(0);
            }
        } else {
            DrawAndPass(t);
        }
        break;
    case 3: // open the basra prompt, answer No, then draw and keep
        if (pile) {
            t.TapOwn(0);
            ASSERT_EQ(t.State(), "Prompt open");
            t.Answer(false);
            ASSERT_EQ(t.State(), "Open");
        }
        t.TapDeck();
        t.TapOwn(0);
        break;
    case 4:
    case 6: // a basra: on a matching card when there is one
        if (pile) {
            size_t slot = 0;
            for (size_t i = 0; i < pc->Cards.size(); ++i)
                if (table::IdOf(pc->Cards[i]) == top) slot = i;
            t.TapOwn(slot);
            t.Answer(true);
            if (t.State() == "Open") DrawAndPass(t); // refused: no free marker
        } else {
            DrawAndPass(t);
        }
        break;
    }
}

struct RoundCase {
    int players;
    uint32_t seed;
    int scrowTurn; // the human's turn on which to make the scrow call (-1: never)
    bool deckRunsOut = false; // a short deck, and bots that never know enough to call
};

// The human's 4 to 7, every bot's four 10s, then 24 cards of 4 to 13: a bot learns its hand
// only from cards of 3 or less, so no bot ever calls and the round ends with the deck.
std::vector<int> ShortDeck(int players) {
    std::vector<int> deck = {4, 5, 6, 7};
    for (int b = 0; b < players - 1; ++b) deck.insert(deck.end(), {10, 10, 10, 10});
    for (int i = 0; i < 24; ++i) deck.push_back(4 + i % 10);
    return deck;
}

class WholeRound : public ::testing::TestWithParam<RoundCase> {};

TEST_P(WholeRound, IsPlayedFromTheDealToTheScoreSceneByTapsAlone) {
    const RoundCase& c = GetParam();
    HumanTable t(c.players, c.deckRunsOut ? ShortDeck(c.players) : std::vector<int>{}, Randoms(c.seed, 4000));
    int turns = 0;
    while (t.InTable() && turns < 200) {
        SCOPED_TRACE("human turn " + std::to_string(turns));
        ASSERT_EQ(t.State(), "Open");
        if (turns == c.scrowTurn) {
            t.TapPanel();
            t.TapScrowButton();
            ASSERT_TRUE(t.PC()->PlayerScrowed);
        } else {
            PlayTurn(t, turns);
        }
        ++turns;
        if (HasFatalFailure()) return;
        if (!t.RunToHumanTurn(60.0)) break;
        ASSERT_EQ(t.HumanHandOvers(), turns) << "one hand-over per turn";
        ASSERT_EQ(t.placeFault(), "");
    }
    ASSERT_TRUE(t.RunTill([&] { return t.SceneName() == "ScoreScene"; }, 10.0)) << "the round never ended";
    EXPECT_EQ(t.HumanHandOvers(), turns);
    EXPECT_EQ(t.Info()->RoundOneScore.size(), static_cast<size_t>(c.players));
    if (c.scrowTurn >= 0) { EXPECT_EQ(turns, c.scrowTurn + 1) << "the call was the human's last turn"; }
    if (c.deckRunsOut) { EXPECT_EQ(t.Count("Game end .."), 1); }
    EXPECT_GT(turns, 3);
}

INSTANTIATE_TEST_SUITE_P(HumanRound, WholeRound,
                         ::testing::Values(RoundCase{2, 1, -1}, RoundCase{2, 2, -1}, RoundCase{2, 3, 9},
                                           RoundCase{4, 1, -1}, RoundCase{4, 2, -1}, RoundCase{4, 3, 6},
                                           RoundCase{2, 4, -1, true}, RoundCase{4, 4, -1, true}),
                         [](const auto& info) {
                             return std::to_string(info.param.players) + "PlayersSeed" +
                                    std::to_string(info.param.seed) + (info.param.scrowTurn >= 0 ? "Scrow" : "") +
                                    (info.param.deckRunsOut ? "DeckRunsOut" : "");
                         });

} // namespace
