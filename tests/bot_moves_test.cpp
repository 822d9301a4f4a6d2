// A bot's move carried out in game time: when each card goes where, when the turn is handed
// over, and which sound plays at which moment, for every kind of move, on both tables, onto a
// pile with a top and onto an empty one (the human made the scrow call instead of discarding).
#include "BotTable.h"
#include "TableRules.h"
#include "TableState.h"

#include <algorithm>
#include <map>
#include <ostream>

#include "platform/time/Time.h"

namespace {

enum class Kind { Keep, KeepFromPile, Discard, Swap, Look, Throw, Scrow };

struct MoveCase {
    const char* name;
    Kind kind;
    std::vector<int> hand;
    int knowing;
    int pile;   // 0: the human calls scrow, the pile stays empty
    int drawn;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

const MoveCase kMoves[] = {
    {"Keep", Kind::Keep, {9, 9, 9, 9}, 2, 6, 5},
    {"KeepOntoEmptyPile", Kind::Keep, {9, 9, 9, 9}, 2, 0, 5},
    {"KeepFromPile", Kind::KeepFromPile, {9, 9, 9, 9}, 2, 4, 6},
    {"Discard", Kind::Discard, {9, 5, 7, 7}, 2, 6, 10},
    {"DiscardOntoEmptyPile", Kind::Discard, {9, 5, 7, 7}, 2, 0, 10},
    {"Swap", Kind::Swap, {9, 9, 9, 9}, 2, 6, 11},
    {"SwapOntoEmptyPile", Kind::Swap, {9, 9, 9, 9}, 2, 0, 11},
    {"Look", Kind::Look, {9, 9, 9, 9}, 2, 6, 12},
    {"LookOntoEmptyPile", Kind::Look, {9, 9, 9, 9}, 2, 0, 12},
    {"Throw", Kind::Throw, {9, 9, 9, 9}, 2, 6, 13},
    {"ThrowOntoEmptyPile", Kind::Throw, {9, 9, 9, 9}, 2, 0, 13},
    {"Scrow", Kind::Scrow, {1, 2, 1, 3}, 4, 6, 6},
};

// What happened during one bot turn, in game time.
struct Timeline {
    double decision = -1;
    double handOver = -1;
    double modeOn = -1;   // keep, throw or swap glides switched on
    double lookAt = -1;   // the first "BotLook" clip
    std::vector<std::pair<double, int>> tops;  // each new pile top: when, which ID
    std::vector<double> pileSounds, drawSounds;
    eng::GameObject* held = nullptr;  // the card the bot drew or took, right after its decision
};

int LookClips(BotTable& t) {
    int n = 0;
    auto count = [&n](const std::vector<eng::GameObject*>& hand) {
        for (auto* c : hand)
            for (const auto& clip : BotTable::ClipsOn(c)) n += clip == "BotLook";
    };
    count(t.PC()->Cards);
    for (auto* bot : t.GM()->BC) count(bot->Cards);
    return n;
}

// Runs bot 0's turn from its decision to its hand-over, frame by frame.
Timeline RecordTurn(BotTable& t) {
    Timeline tl;
    GameMaster* gm = t.GM();
    BotController* bot = t.Bot(0);
    std::map<int64_t, double> when;
    const int handOvers = t.HandOvers("Bot1");
    tl.decision = t.RunUntilTurnOf(0);
    when[t.engine.frame()] = tl.decision;
    tl.held = bot->WatingCart;
    eng::GameObject* top = gm->LastCard;
    while (t.HandOvers("Bot1") == handOvers && eng::Time::time() < tl.decision + 10.0) {
        t.Frame();
        const double now = eng::Time::time();
        when[t.engine.frame()] = now;
        if (gm->LastCard != top) tl.tops.push_back({now, table::IdOf(top = gm->LastCard)});
        if (tl.modeOn < 0 && (bot->TakeIt || bot->remove || bot->ScondCard)) tl.modeOn = now;
        if (tl.lookAt < 0 && LookClips(t) > 0) tl.lookAt = now;
    }
    if (t.HandOvers("Bot1") > handOvers) tl.handOver = eng::Time::time();
    for (int64_t f : t.SoundFrames("Bot1", BotTable::kPileSound))
        if (when.count(f)) tl.pileSounds.push_back(when[f]);
    for (int64_t f : t.SoundFrames("Bot1", BotTable::kDrawSound))
        if (when.count(f)) tl.drawSounds.push_back(when[f]);
    return tl;
}

class BotMoves : public ::testing::TestWithParam<std::tuple<int, MoveCase>> {};

// The first bot as the table's state has it.
TableState::Bot BotState(const BotTable& t) { return TableStateOf(*t.GM()).bots.at(0); }

// How many moves of this kind the seat has announced this round.
int MovesOf(int seat, Move move) {
    const auto& moves = MoveJournal::ThisRound();
    return static_cast<int>(
        std::count_if(moves.begin(), moves.end(), [&](const MoveEvent& e) { return e.seat == seat && e.move == move; }));
}

TEST_P(BotMoves, RunOnTheClockWithTheirSounds) {
    const int players = std::get<0>(GetParam());
    const MoveCase& c = std::get<1>(GetParam());
    std::vector<std::vector<int>> bots{c.hand};
    for (int b = 1; b < players - 1; ++b) bots.push_back({9, 9, 9, 9});
    std::vector<int> then;
    if (c.pile) then.push_back(c.pile);
    then.push_back(c.drawn);
    BotTable t(players, {{5, 5, 5, 5}, bots, then});
    BotController* bot = t.Bot(0);
    bot->CardsKnowing = c.knowing;
    const bool hadTop = c.pile != 0;
    if (hadTop)
        t.HumanDiscards();
    else
        t.HumanCallsScrow();

    const Timeline tl = RecordTurn(t);
    const double T = tl.decision;
    ASSERT_GE(T, 0.0) << "the bot's turn never came";
    ASSERT_GE(tl.handOver, 0.0) << "the bot never handed over";
    const bool draws = c.kind != Kind::KeepFromPile && c.kind != Kind::Scrow;
    EXPECT_EQ(tl.drawSounds, draws ? std::vector<double>{T} : std::vector<double>{}) << "slot 0 as the card is drawn";

    switch (c.kind) {
    case Kind::Keep:
    case Kind::KeepFromPile: {
        EXPECT_TRUE(AtMoment(tl.modeOn, T + 1.0)) << "glides start";
        ASSERT_EQ(tl.tops.size(), 1u);
        const double landed = tl.tops[0].first;
        EXPECT_EQ(tl.tops[0].second, 9) << "the replaced card is the new top";
        EXPECT_GT(landed, T + 1.0);
        EXPECT_LT(landed, T + 2.0) << "the keep lands within its second";
        const bool sound = hadTop;  // from the pile: the pile had its top, the card now taken
        EXPECT_EQ(tl.pileSounds, sound ? std::vector<double>{landed} : std::vector<double>{});
        EXPECT_TRUE(AtMoment(tl.handOver, T + 2.0));
        EXPECT_EQ(t.GM()->RemovedCard.size(), c.kind == Kind::Keep && hadTop ? 1u : 0u)
            << "a taken pile top does not go under the pile";
        break;
    }
    case Kind::Discard:
        ASSERT_EQ(tl.tops.size(), 1u);
        EXPECT_TRUE(AtMoment(tl.tops[0].first, T + 1.0));
        EXPECT_EQ(tl.tops[0].second, c.drawn);
        EXPECT_EQ(tl.pileSounds, std::vector<double>{tl.tops[0].first}) << "slot 1 always";
        EXPECT_TRUE(AtMoment(tl.handOver, T + 2.0));
        EXPECT_EQ(t.GM()->RemovedCard.size(), hadTop ? 1u : 0u);
        break;
    case Kind::Swap:
        ASSERT_EQ(tl.tops.size(), 1u);
        EXPECT_TRUE(AtMoment(tl.tops[0].first, T + 1.5));
        EXPECT_EQ(tl.tops[0].second, 11);
        EXPECT_TRUE(AtMoment(tl.modeOn, T + 3.0)) << "the target is chosen";
        EXPECT_GT(tl.handOver, tl.modeOn);
        EXPECT_EQ(tl.pileSounds, std::vector<double>{tl.handOver}) << "only the completed swap sounds";
        EXPECT_TRUE(BotState(t).swapOwn.none() && BotState(t).swapOther.none()) << "both cards are home";
        EXPECT_EQ(MovesOf(1, Move::Swap), 1) << "the swap is announced once";
        break;
    case Kind::Look:
        ASSERT_EQ(tl.tops.size(), 1u);
        EXPECT_TRUE(AtMoment(tl.tops[0].first, T + 1.0));
        EXPECT_EQ(tl.tops[0].second, 12);
        EXPECT_EQ(tl.pileSounds, hadTop ? std::vector<double>{tl.tops[0].first} : std::vector<double>{});
        EXPECT_TRUE(AtMoment(tl.lookAt, T + 1.5));
        EXPECT_TRUE(AtMoment(tl.handOver, T + 3.0));
        break;
    case Kind::Throw: {
        ASSERT_EQ(tl.tops.size(), 2u);
        EXPECT_TRUE(AtMoment(tl.tops[0].first, T + 2.0));
        EXPECT_EQ(tl.tops[0].second, 13);
        EXPECT_TRUE(AtMoment(tl.modeOn, T + 3.5)) << "the thrown card starts to glide";
        const double arrived = tl.tops[1].first;
        EXPECT_EQ(tl.tops[1].second, 9);
        EXPECT_GT(arrived, T + 3.5);
        EXPECT_LT(arrived, T + 5.0);
        std::vector<double> sounds;
        if (hadTop) sounds.push_back(tl.tops[0].first);  // before the 13 goes on, if there was a top
        sounds.push_back(arrived);                       // the 13 is the top by then
        EXPECT_EQ(tl.pileSounds, sounds);
        EXPECT_TRUE(AtMoment(tl.handOver, T + 5.0));
        EXPECT_EQ(BotState(t).hand.cards.size(), 3u);
        EXPECT_EQ(MovesOf(1, Move::Throw), 1) << "the throw is announced once";
        break;
    }
    case Kind::Scrow: {
        EXPECT_EQ(tl.handOver, T) << "the scrow call hands over at once";
        EXPECT_TRUE(tl.tops.empty());
        EXPECT_TRUE(tl.pileSounds.empty());
        const std::string line = " Scrowwwwwwwwwwwwwwwwwwwwwwwww Bot1";
        const auto log = t.InfoLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), line), 1);
        const auto sign = BotTable::ClipsOn(bot->gameObject->GetChild(1));
        EXPECT_EQ(sign.size(), 1u) << "the scrow sign plays its default clip";
        // Everybody else moves once more; when the bot is due again, the round ends.
        ASSERT_TRUE(t.RunUntil([&] { return t.PC()->CanPlay; }, 30.0));
        t.HumanDiscards();
        const size_t deck = t.GM()->Cards.size();
        ASSERT_TRUE(t.RunUntil([&] {
            const auto l = t.InfoLog();
            return std::any_of(l.begin(), l.end(), [](const std::string& s) {
                return s.rfind("The lowest value in the array is: ", 0) == 0;
            });
        }, 10.0)) << "the round did not end on the bot's next turn";
        EXPECT_EQ(t.GM()->Cards.size(), deck) << "the bot drew nothing";
        EXPECT_EQ(t.HandOvers("Bot1"), 1);
        EXPECT_FALSE(t.GM()->BotGreenSign[0]->activeSelf()) << "the caller's turn sign is out at the reveal";
        break;
    }
    }
    const TableState::Bot after = BotState(t);
    EXPECT_FALSE(after.keeping || after.throwing || after.discarding) << "no move is left running at the hand-over";

    // The bot's own clips on the card it drew: element 0 as it is drawn, element 1 as it
    // goes onto the pile (a kept card glides instead).
    if (draws) {
        std::vector<std::string> clips{"Bot Draw 1"};
        if (c.kind != Kind::Keep) clips.push_back("Bot Discard 1");
        EXPECT_EQ(BotTable::ClipsOn(tl.held), clips);
    } else if (c.kind == Kind::KeepFromPile) {
        const auto clips = BotTable::ClipsOn(tl.held);
        EXPECT_EQ(std::count(clips.begin(), clips.end(), "Bot Draw 1"), 0);
        EXPECT_EQ(std::count(clips.begin(), clips.end(), "Bot Discard 1"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BothTables, BotMoves, ::testing::Combine(::testing::Values(2, 4), ::testing::ValuesIn(kMoves)),
                         [](const auto& info) {
                             return std::to_string(std::get<0>(info.param)) + "Players" + std::get<1>(info.param).name;
                         });

} // namespace
