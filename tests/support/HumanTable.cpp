/*
 * Drives a stacked table through real taps, one frame per tap, and examines the card places after
 * each of those frames. The taps and the waiting loops go through Step, which runs a frame and
 * then Check; Check keeps only the first violation, and the destructor turns it into a test
 * failure. The constructors run the deal first, so a test starts with the human's turn open. The
 * reading methods work from the live PlayerControl, the log and the recorded sounds, and change
 * nothing.
 */
#include "HumanTable.h"

#include <algorithm>

#include "CardPlaces.h"
#include "TablePlumbing.h"
#include "TableRules.h"
#include "platform/time/Time.h"

HumanTable::HumanTable(int players, const Stack& stack) : TestGame(Deck(players, stack)) {
    StartTable(players);
    DealAndWaitForHuman();
    Check();
}

HumanTable::HumanTable(int players, std::vector<int> deck, std::vector<int> randoms)
    : TestGame(std::move(deck), std::move(randoms)) {
    StartTable(players);
    DealAndWaitForHuman();
    Check();
}

HumanTable::~HumanTable() {
    if (!placeFault_.empty()) ADD_FAILURE() << "a card left its place: " << placeFault_;
}

HumanTable::Stack HumanTable::SecondTurn(int players, std::vector<int> hand, std::vector<int> draws) {
    Stack s;
    s.human = std::move(hand);
    // One card for the human, then one for each bot, in turn order. With 4 players the first round
    // is 5, 6, 6, 6, and `draws` follows from the second turn on.
    s.then.push_back(5);
    for (int b = 0; b < players - 1; ++b) s.then.push_back(6);
    s.then.insert(s.then.end(), draws.begin(), draws.end());
    return s;
}

HumanTable::Stack HumanTable::FourThrows() {
    Stack s;
    s.human = {5, 5, 5, 5};
    s.bots = {{9, 9, 9, 9}};
    // Human and bot draws alternate. The list ends on the fourth 13 because that throw empties the
    // hand, so no bot draw has to be stacked after it.
    s.then = {13, 6, 13, 6, 13, 6, 13};
    return s;
}

void HumanTable::ThrowTheHandAway() {
    for (int turn = 0; turn < 4; ++turn) {
        TapDeck();
        TapPass();
        TapOwn(0);
        // The last throw has no next human turn to wait for. A failed ASSERT leaves only this
        // helper, not the test that called it.
        if (turn < 3) { ASSERT_TRUE(RunToHumanTurn()) << "turn " << turn + 2 << " never opened"; }
    }
}

void HumanTable::PlayToSecondTurn() {
    ASSERT_EQ(State(), "Open");
    TapDeck();
    ASSERT_EQ(State(), "Drawn");
    TapPass();
    ASSERT_EQ(State(), "Waiting");
    ASSERT_TRUE(RunToHumanTurn()) << "the human's second turn never opened";
    ASSERT_NE(GM()->LastCard, nullptr);
    // The last bot to move discarded a 6, so that is the card on top.
    ASSERT_EQ(table::IdOf(GM()->LastCard), 6);
}

// ---- taps ------------------------------------------------------------------------------

void HumanTable::TapObject(const eng::GameObject* o) {
    // On null the helper returns here, with no tap sent and no frame run.
    ASSERT_NE(o, nullptr);
    input.TapObject(o);
    Step();
}

void HumanTable::TapBackground() {
    ASSERT_TRUE(tools::Game::TapBackground()) << "no spot of bare felt to tap";
    Step();
}

void HumanTable::TapScrowButton() {
    const eng::GameObject* button = Find(names::object::kScrowButton);
    ASSERT_NE(button, nullptr);
    // Waits at most 30 frames, each one checked. If the button is still covered after that, the
    // tap is sent anyway.
    for (int f = 0; f < 30 && !HitsItself(button); ++f) Step();
    TapObject(button);
}

void HumanTable::TapEmpty() {
    input.TapNothing();
    Step();
}

void HumanTable::Answer(bool yes) {
    eng::Button* b = FindButton(yes ? "Yes" : "No");
    ASSERT_NE(b, nullptr) << "the basra prompt is not showing";
    input.TapButton(b);
    Step();
}

// ---- frames ----------------------------------------------------------------------------

void HumanTable::Check() {
    // Later faults are dropped so that the report names the moment the trouble began. Outside the
    // table scene there are no places to check.
    if (!placeFault_.empty() || !InTable() || !GM()) return;
    const std::string fault = CheckCardPlaces(*GM());
    if (!fault.empty()) placeFault_ = fault + " (at " + std::to_string(eng::Time::time()) + " s)";
}

void HumanTable::Step() {
    Frame();
    Check();
}

void HumanTable::RunFor(double seconds) {
    // The small tolerance in the loop keeps rounding in the summed frame times from adding one
    // extra frame.
    const double end = eng::Time::time() + seconds;
    while (eng::Time::time() < end - 1e-9) Step();
}

bool HumanTable::RunTill(const std::function<bool()>& pred, double maxSeconds) {
    const double end = eng::Time::time() + maxSeconds;
    // The predicate is tested before the clock, so one that already holds runs no frame, and one
    // that comes true on the last frame still counts.
    while (!pred()) {
        if (eng::Time::time() >= end) return false;
        Step();
    }
    return true;
}

bool HumanTable::RunToHumanTurn(double maxSeconds) {
    // Leaving the table also stops the wait, and the final InTable() turns that case into false.
    // Testing InTable() first keeps PC() from being used once the table is gone.
    return RunTill([this] { return !InTable() || PC()->CanPlay; }, maxSeconds) && InTable();
}

bool HumanTable::RunToHandOver(double maxSeconds) {
    // Only a hand-over after this call counts. Unlike RunToHumanTurn, this also returns true when
    // the table scene ends.
    const int before = HumanHandOvers();
    return RunTill([&] { return HumanHandOvers() > before || !InTable(); }, maxSeconds);
}

// ---- reading ---------------------------------------------------------------------------

HumanTable::Turn HumanTable::TurnOf(const PlayerControl& pc) {
    Turn t;
    t.state = HumanTurnOf(pc);
    // The second card decides between the two swap steps, so ownChosen and exchanging are never
    // both true.
    t.ownChosen = t.state == HumanTurn::Swap && pc.FirstCard && !pc.ScondCard;
    t.exchanging = t.state == HumanTurn::Swap && pc.ScondCard;
    t.looked = t.state == HumanTurn::LookAll ? pc.DoneCardLooking : 0;
    t.gliding = t.state == HumanTurn::Throw && pc.removedCard;
    return t;
}

std::string HumanTable::TurnState(const PlayerControl& pc) {
    const Turn t = TurnOf(pc);
    std::string s = DescribeHumanTurn(pc);
    if (t.ownChosen) s += ", own card chosen";
    if (t.exchanging) s += ", exchanging";
    if (t.state == HumanTurn::LookAll) s += ", " + std::to_string(t.looked) + " looked";
    if (t.gliding) s += ", gliding";
    return s;
}

int HumanTable::HumanHandOvers() const { return MovesOf(Move::HandOver, 0); }

int HumanTable::Count(const std::string& line) const {
    const auto lines = InfoLog();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

int HumanTable::HumanSounds(const std::string& clip) const {
    int n = 0;
    for (const auto& p : SoundsOf("PC"))
        if (p.clip == clip) ++n;
    return n;
}

bool HumanTable::Lit(const eng::GameObject* card) const {
    // A card without a highlight child reads as not lit.
    const eng::GameObject* h = table::HighlightOf(card);
    return h && h->activeSelf();
}
