// A room's table with remote seats, in this process: scripted players answer what the table
// asks; the table judges their moves, shows each seat only its own cards and replays from its
// record.
#include <gtest/gtest.h>

#include <algorithm>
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

// The table's input: the lines waiting in `pending`, first come first taken; none left closes
// the room.
void FeedFrom(room::TableIo& io, std::vector<std::string>& pending) {
    io.next = [&pending](std::string& line) {
        if (pending.empty()) return false;
        line = pending.front();
        pending.erase(pending.begin());
        return true;
    };
    io.ready = [&pending] { return !pending.empty(); };
}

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
            pending.push_back(std::to_string(seat) + " " + Answer(standing[seat].first, ++standing[seat].second, seat));
        if (w[0] == "taken") standing.erase(seat);
        if (w[0] == "ask") {
            standing[seat] = {w, 0};
            if (extra.count(asks))
                for (const std::string& e : extra[asks]) pending.push_back(e);
            if (asks < answerUpTo) pending.push_back(std::to_string(seat) + " " + Answer(w, 0, seat));
            ++asks;
        }
    };
    FeedFrom(io, pending);
    io.record = [&](const std::string& line) { run.record.push_back(line); };
    run.fault = room::PlayTable(setup, io, &run.scores, recorded);
    return run;
}

room::TableSetup FourSeats() {
    room::TableSetup s;
    s.seed = 7;
    s.players = 4;
    s.remote = {0, 2}; // the first seat (the table's human place) and a bot's
    return s;
}

TEST(RoomTable, RemoteSeatsPlayAWholeMatchThatReplaysFromItsRecord) {
    const Played live = Play(FourSeats());
    ASSERT_EQ(live.fault, "");
    ASSERT_EQ(live.scores.size(), 4u);
    EXPECT_FALSE(live.record.empty());
    EXPECT_EQ(live.shown.at(2).back().rfind("match-over", 0), 0u);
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
        s.remote = players == 2 ? std::vector<int>{0, 1} : std::vector<int>{0, 1, 2, 3};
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
    // A basra from a seat other than the first, on a slot with no card.
    const Played noisy = Play(FourSeats(), {{0, {"2 draw", "0 keep 0", "0 take-pile 9", "0 zzz", "0 basra 7"}},
                                         {1, {"0 take-pile 0", "0 keep 7", "0 look-all 0 0 0"}},
                                         {2, {"2 basra 0"}}});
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

// The first seat tries a basra: the prompt asks, "no" turns the turn back to its start, a
// turn limit run out at the prompt answers no, "yes" makes the basra. A bot's seat whose time
// runs out is played by the room's level for that turn, and its player keeps the seat. The
// match replays from its record.
TEST(RoomTable, TheBasraPromptAndTheTurnLimit) {
    room::TableSetup s;
    s.seed = 3;
    s.players = 2;
    s.remote = {0, 1};
    // Seat 0 plays by the plain rule but at its second turn (the pile has a top then), where
    // it answers these in turn, and at its fourth, where it says yes to a basra on slot 0.
    const std::vector<std::string> script = {"basra 0", "basra no", "basra 1", "late", "draw"};
    int asked1 = 0, firsts = 0;
    size_t scripted = 0;
    bool yes = false;
    std::vector<std::string> pending, record;
    std::map<int, std::vector<std::string>> shown;
    room::TableIo io;
    io.out = [&](const std::string& line) {
        const int seat = line[0] - '0';
        shown[seat].push_back(line.substr(2));
        const auto w = Words(line.substr(2));
        if (w[0] != "ask") return;
        if (seat == 1 && asked1++ == 0) return pending.push_back("late 1");
        if (seat == 0 && w[1] == "first" && (scripted == 0 || scripted == script.size())) ++firsts;
        if (seat == 0 && firsts == 2 && scripted < script.size()) {
            const std::string a = script[scripted++];
            return pending.push_back(a == "late" ? "late 0" : "0 " + a);
        }
        if (seat == 0 && w[1] == "first" && firsts == 4 && !yes) return pending.push_back("0 basra 0");
        if (seat == 0 && w[1] == "basra" && !yes) {
            yes = true;
            return pending.push_back("0 basra yes");
        }
        pending.push_back(std::to_string(seat) + " " + Answer(w, 0, seat));
    };
    FeedFrom(io, pending);
    io.record = [&](const std::string& line) { record.push_back(line); };
    std::vector<std::vector<int>> scores;
    const std::string fault = room::PlayTable(s, io, &scores);
    ASSERT_EQ(fault, "");
    ASSERT_EQ(scores.size(), 4u);
    // Seat 0's questions and answers from its second turn on.
    std::vector<std::string> asks;
    int turns = 0;
    for (const std::string& l : shown[0]) {
        turns += l.rfind("ask first ", 0) == 0 && turns < 2;
        if (turns == 2 && (l.rfind("ask ", 0) == 0 || l == "late" || l.rfind("taken", 0) == 0)) asks.push_back(l);
    }
    ASSERT_GE(asks.size(), 10u);
    const std::string top = asks[0];
    const std::vector<std::string> want = {top, "taken basra 0", "ask basra 0", "taken basra no", top, "taken basra 1",
                                           "ask basra 1", "taken basra no", "late", top};
    EXPECT_EQ(std::vector<std::string>(asks.begin(), asks.begin() + 10), want);
    int basras = 0;
    for (const std::string& l : shown[1]) basras += l.rfind("basra-right 0 ", 0) == 0 || l.rfind("basra-wrong 0 ", 0) == 0;
    EXPECT_TRUE(yes);
    EXPECT_EQ(basras, 1);
    // Seat 1 was late once: told so, and asked again only at its next turn.
    const auto late = std::find(shown[1].begin(), shown[1].end(), "late");
    ASSERT_NE(late, shown[1].end());
    EXPECT_EQ(std::count(shown[1].begin(), shown[1].end(), "late"), 1);
    EXPECT_NE(std::find_if(late, shown[1].end(), [](const std::string& l) { return l.rfind("hand-over 1", 0) == 0; }),
              shown[1].end());
    // Played again from the record alone.
    const Played again = Play(s, {}, record, 0);
    ASSERT_EQ(again.fault, "");
    EXPECT_EQ(again.scores, scores);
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
        {11, "swap 1 0 1", false, {}}, // seat 0 has no card in slot 1
        {5, "keep 4", false, {}},      // an empty place
        {0, "basra 0", false, {}},     // not the first seat
        {12, "look-all", true, Decision::Act::LookAll},
        {12, "look-all 0 1 - 2", true, Decision::Act::LookAll},
        {12, "look-all 0 1 2", false, {}}, // a slot for each of the four seats
        {12, "look-all 1 4 0 0", false, {}}, // its own slot 4 is empty
        {12, "look-all 0 1 0 3", false, {}}, // seat 3 holds three cards
        {12, "look-all 1 0 0 0", false, {}}, // seat 0 has no card in slot 1
    };
    before.view.hand.push_back(0); // an empty place at slot 4
    before.othersHeld = {{true, false, true, true}, {true, true, true, true}, {true, true, true}};
    after = before;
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
    Decision look;
    after.view.drawn = 12;
    ASSERT_EQ(room::Judge(after, "look-all 2 0 - 1", look), "");
    EXPECT_EQ(look.slot, 0);
    EXPECT_EQ(look.lookAt, (std::vector<int>{2, -1, 1}));
    // The first seat: a basra on a card, then the prompt takes only its two answers.
    room::Ask open = before;
    open.seat = 0;
    open.basra = true;
    Decision basra;
    ASSERT_EQ(room::Judge(open, "basra 2", basra), "");
    EXPECT_EQ(basra.act, Decision::Act::Basra);
    EXPECT_NE(room::Judge(open, "basra 4", basra), "");
    open.view.pileTop = 0;
    EXPECT_NE(room::Judge(open, "basra 2", basra), "") << "no basra on an empty pile";
    open.prompt = 2;
    for (const char* bad : {"draw", "basra", "basra maybe", "basra yes 1"}) EXPECT_NE(room::Judge(open, bad, basra), "") << bad;
    ASSERT_EQ(room::Judge(open, "basra no", basra), "");
    EXPECT_EQ(basra.act, room::kBasraNo);
    ASSERT_EQ(room::Judge(open, "basra yes", basra), "");
    EXPECT_EQ(basra.act, Decision::Act::Basra);
    EXPECT_EQ(basra.slot, 2);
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
