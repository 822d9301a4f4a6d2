// A room's table with remote seats, in this process: scripted players answer what the table
// asks; the table judges their moves, shows each seat only its own cards and replays from its
// record.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "RoomMoves.h"
#include "RoomTable.h"
#include "ScriptedPlayer.h"
#include "SeatView.h"

namespace {

using room::Words;

using testplayer::Answer;

struct Played {
    std::map<int, std::vector<std::string>> shown; // seat -> lines
    std::vector<std::string> record;
    std::vector<std::vector<int>> scores;
    std::string fault;
};

// Plays a match; `extra` lines are sent before the answer to the n-th ask (to test refusals).
// `retry`: a refused answer is followed by the player's next try (no noise lines then).
Played Play(const room::TableSetup& setup, std::map<int, std::vector<std::string>> extra = {},
            const std::vector<std::string>& recorded = {}, int answerUpTo = 1 << 30, bool retry = false) {
    Played run;
    std::vector<std::string> pending;
    std::map<int, std::pair<std::vector<std::string>, int>> standing; // seat -> its ask, tries refused
    int asks = 0;
    room::TableIo io;
    io.out = [&](const std::string& line) {
        const int seat = line[0] - '0';
        const std::string text = line.substr(2);
        run.shown[seat].push_back(text);
        const auto w = Words(text);
        if (retry && w[0] == "refused" && standing.count(seat) && standing[seat].second < 2)
            pending.push_back(std::to_string(seat) + " " + Answer(standing[seat].first, ++standing[seat].second));
        if (w[0] == "taken") standing.erase(seat);
        if (w[0] == "ask") {
            standing[seat] = {w, 0};
            if (extra.count(asks))
                for (const std::string& e : extra[asks]) pending.push_back(e);
            if (asks < answerUpTo) pending.push_back(std::to_string(seat) + " " + Answer(w));
            ++asks;
        }
    };
    io.next = [&](std::string& line) {
        if (pending.empty()) return false;
        line = pending.front();
        pending.erase(pending.begin());
        return true;
    };
    io.ready = [&] { return !pending.empty(); };
    io.record = [&](const std::string& line) { run.record.push_back(line); };
    run.fault = room::PlayTable(setup, io, &run.scores, recorded);
    return run;
}

room::TableSetup FourSeats() {
    room::TableSetup s;
    s.seed = 7;
    s.players = 4;
    s.remote = {1, 2};
    return s;
}

TEST(RoomTable, RemoteSeatsPlayAWholeMatchThatReplaysFromItsRecord) {
    const Played live = Play(FourSeats());
    ASSERT_EQ(live.fault, "");
    ASSERT_EQ(live.scores.size(), 4u);
    EXPECT_FALSE(live.record.empty());
    EXPECT_EQ(live.shown.at(1).back().rfind("match-over", 0), 0u);
    // Played again from the record alone, with nobody answering: the same match.
    const Played again = Play(FourSeats(), {}, live.record, 0);
    ASSERT_EQ(again.fault, "");
    EXPECT_EQ(again.scores, live.scores);
    // The same lines shown, but for the asks (a replay answers them from the record).
    auto table = [](std::map<int, std::vector<std::string>> shown) {
        for (auto& [seat, lines] : shown)
            std::erase_if(lines, [](const std::string& l) { return l.rfind("ask ", 0) == 0 || l.rfind("thinking ", 0) == 0; });
        return shown;
    };
    EXPECT_EQ(table(again.shown), table(live.shown));
}

TEST(RoomTable, EachSeatIsShownOnlyWhatItMaySee) {
    const Played live = Play(FourSeats());
    ASSERT_EQ(live.fault, "");
    for (const auto& [seat, lines] : live.shown) {
        int dealt = 0, ownDraws = 0;
        for (const std::string& line : lines) {
            const auto w = Words(line);
            const bool own = w.size() > 1 && w[1] == std::to_string(seat);
            if (w[0] == "draw") {
                EXPECT_EQ(w.size(), own ? 3u : 2u) << seat << ": " << line;
                ownDraws += own;
            }
            if (w[0] == "look") { EXPECT_EQ(w.size(), own ? 5u : 4u) << seat << ": " << line; }
            if (w[0] == "dealt") {
                EXPECT_TRUE(own) << line;
                EXPECT_EQ(w.size(), 5u) << line; // the seat, the hand's size and the two cards shown
                ++dealt;
            }
            // A card kept from a draw is the mover's secret; from the pile all saw it.
            if (w[0] == "keep" && !own) { EXPECT_LE(w.size(), 5u) << line; }
        }
        EXPECT_EQ(dealt, 4) << seat;
        EXPECT_GT(ownDraws, 0) << seat;
    }
}

// A client's view of the table, built from its lines alone, follows every card it was shown:
// at each reveal each card it knew is the card turned up, in its slot.
TEST(RoomTable, ASeatsLinesAreEnoughToFollowEveryCardItWasShown) {
    for (const int players : {2, 4})
    for (const uint64_t seed : {1, 2, 3, 7}) {
        room::TableSetup s = FourSeats();
        s.seed = seed;
        s.players = players;
        s.remote = players == 2 ? std::vector<int>{1} : std::vector<int>{1, 2, 3};
        const Played live = Play(s, {}, {}, 1 << 30, true);
        ASSERT_EQ(live.fault, "") << players << " players, seed " << seed;
        for (const auto& [seat, lines] : live.shown) {
            SeatView view(seat);
            int known = 0;
            for (const std::string& line : lines) {
                if (line.rfind("reveal ", 0) == 0)
                    for (const auto& hand : view.hands())
                        for (int id : hand) known += id != 0;
                ASSERT_EQ(view.Take(line), "") << seat << ": " << line;
            }
            EXPECT_EQ(view.wrongAtReveal(), 0) << "seat " << seat << " of " << players << ", seed " << seed;
            EXPECT_GT(known, 0);
            EXPECT_EQ(view.scores().size(), 4u);
            EXPECT_EQ(static_cast<int>(view.totals().size()), players);
        }
    }
}

TEST(RoomTable, WrongMovesAreRefusedAndChangeNothing) {
    const Played clean = Play(FourSeats());
    ASSERT_EQ(clean.fault, "");
    // Out of turn, a move of the other phase, a slot the hand does not have, a power the card
    // does not have, words that are no move.
    const Played noisy = Play(FourSeats(), {{0, {"2 draw", "1 keep 0", "1 take-pile 9", "1 zzz", "3 draw"}},
                                         {1, {"1 take-pile 0", "1 swap 0 1 0", "1 keep 7"}}});
    ASSERT_EQ(noisy.fault, "");
    EXPECT_EQ(noisy.scores, clean.scores);
    EXPECT_EQ(noisy.record, clean.record);
    int refused = 0;
    for (const auto& [seat, lines] : noisy.shown)
        for (const std::string& l : lines) refused += l.rfind("refused ", 0) == 0;
    EXPECT_GE(refused, 6);
}

TEST(RoomTable, AnAwaySeatIsPlayedByTheRoomsLevel) {
    // Seat 1's player answers nothing: once they are away the level plays the seat.
    room::TableSetup s = FourSeats();
    s.remote = {1};
    const Played run = Play(s, {{0, {"away 1"}}}, {}, 0);
    ASSERT_EQ(run.fault, "");
    EXPECT_EQ(run.scores.size(), 4u);
}

TEST(RoomMoves, JudgesEachMoveAgainstWhatTheSeatMayDo) {
    room::Ask before;
    before.seat = 1;
    before.view.hand = {3, 5, 9, 2};
    before.view.pileTop = 4;
    before.view.otherHands = {4, 4, 3};
    room::Ask after = before;
    struct Case {
        int drawn;
        const char* words;
        bool ok;
        Decision::Act act;
    };
    const Case cases[] = {
        {0, "draw", true, Decision::Act::Draw},
        {0, "take-pile 3", true, Decision::Act::TakePile},
        {0, "take-pile 4", false, {}},
        {0, "take-pile -1", false, {}},
        {0, "scrow", true, Decision::Act::Scrow},
        {0, "keep 0", false, {}},
        {0, "draw now", false, {}},
        {5, "keep 2", true, Decision::Act::Keep},
        {5, "pass", true, Decision::Act::Discard},
        {5, "draw", false, {}},
        {5, "throw 0", false, {}},
        {13, "throw 1", true, Decision::Act::Throw},
        {13, "pass", false, {}},
        {12, "pass", true, Decision::Act::LookAll},
        {7, "look 3", true, Decision::Act::LookOwn},
        {8, "look 0 1", false, {}},
        {10, "look 0 3", true, Decision::Act::LookOther},
        {9, "look 1 0", false, {}},   // its own seat
        {9, "look 3 3", false, {}},   // seat 3 holds three cards
        {5, "look 0", false, {}},
        {11, "swap 0 3 2", true, Decision::Act::Swap},
        {11, "swap 0 3 3", false, {}}, // seat 3 holds three cards
        {11, "swap 0 1 0", false, {}}, // its own seat
        {11, "swap 0 4 0", false, {}},
    };
    for (const Case& c : cases) {
        room::Ask ask = c.drawn ? after : before;
        ask.view.drawn = c.drawn;
        Decision d;
        const std::string why = room::Judge(ask, c.words, d);
        EXPECT_EQ(why.empty(), c.ok) << c.words << " with " << c.drawn << ": " << why;
        if (c.ok && why.empty()) { EXPECT_EQ(d.act, c.act) << c.words; }
    }
    Decision swap;
    after.view.drawn = 11;
    ASSERT_EQ(room::Judge(after, "swap 2 3 1", swap), "");
    EXPECT_EQ(swap.slot, 2);
    EXPECT_EQ(swap.takeFrom, 2); // seat 3 is the third other hand of seat 1 (0, 2, 3)
    EXPECT_EQ(swap.takeSlot, 1);
}

TEST(RoomMoves, ANameIsTwentyCharactersOfText) {
    EXPECT_EQ(room::CleanName("  Ana  "), "Ana");
    EXPECT_EQ(room::CleanName("a\x1b[31mb\nc"), "a[31mbc");
    EXPECT_EQ(room::CleanName(std::string(30, 'x')), std::string(20, 'x'));
    EXPECT_EQ(room::CleanName("\xc3\xa9t\xc3\xa9"), "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(room::CleanName(std::string(25, '\xc3') ), "");
    const std::string twenty = room::CleanName("\xe2\x82\xac" + std::string(30, 'y'));
    EXPECT_EQ(twenty, "\xe2\x82\xac" + std::string(19, 'y'));
}

} // namespace
