// The human's turn as a state machine: in every state, a tap on each thing a player can tap
// makes at most one move, and exactly the one the rules name; every other tap leaves the
// whole table as it was.
#include <cctype>
#include <functional>
#include <map>

#include "HumanTable.h"

namespace {

using eng::GameObject;

// `Button` stands for two taps, one on the panel and one on its button; the other targets take one
// tap each.
enum class Target { Deck, PileTop, Pass, Background, Own, BotCard, Panel, Button, Nothing };

// The text goes into the failure trace. With no `default`, a compiler that checks enum switches
// can point out a target added without a name.
const char* Name(Target t) {
    switch (t) {
    case Target::Deck: return "deck";
    case Target::PileTop: return "pile top";
    case Target::Pass: return "pass control";
    case Target::Background: return "background";
    case Target::Own: return "own card";
    case Target::BotCard: return "bot card";
    case Target::Panel: return "scrow panel";
    case Target::Button: return "scrow panel, then its button";
    case Target::Nothing: return "nothing";
    }
    return "?";
}

// The test walks this array, so a new target is tried only once it is listed here as well as in
// the enum.
const Target kTargets[] = {Target::Deck, Target::PileTop, Target::Pass,  Target::Background, Target::Own,
                           Target::BotCard, Target::Panel, Target::Button, Target::Nothing};

// Own and bot cards are tapped at index 1, while the setups below use index 0. With `Swap, own
// card chosen`, for example, card 0 is already chosen and the tap lands on a different card.
void TapTarget(HumanTable& t, Target target) {
    switch (target) {
    case Target::Deck: t.TapDeck(); break;
    case Target::PileTop: t.TapPileTop(); break;
    case Target::Pass: t.TapPass(); break;
    case Target::Background: t.TapBackground(); break;
    case Target::Own: t.TapOwn(1); break;
    case Target::BotCard: t.TapBot(0, 1); break;
    case Target::Panel: t.TapPanel(); break;
    case Target::Button:
        t.TapPanel();
        t.TapScrowButton();
        break;
    case Target::Nothing: t.TapEmpty(); break;
    }
}

// Everything a tap could change.
struct Snapshot {
    // The fields hold the state's name, counts and object pointers, so two snapshots match when
    // the same objects lie in the same order. Whether the scrow panel is open is not among them,
    // so opening it does not count as a change to the table.
    std::string state;
    size_t deck = 0;
    const GameObject* top = nullptr;
    std::vector<GameObject*> under, own, bot, markers;
    const GameObject* held = nullptr;
    const GameObject* first = nullptr;
    int handOvers = 0, looks = 0;
    bool prompt = false, info = false, scrowed = false;
    // The defaulted comparison goes through all the fields, so a field added here is compared
    // without further code, provided `Take` fills it.
    bool operator==(const Snapshot&) const = default;
};

// Copies the card lists instead of referring to them, so the snapshot taken before a tap stays as
// it was when the table moves on.
Snapshot Take(const HumanTable& t) {
    Snapshot s;
    const PlayerControl* pc = t.PC();
    const GameMaster* gm = t.GM();
    s.state = HumanTable::TurnState(*pc);
    s.deck = gm->Cards.size();
    s.top = gm->LastCard;
    s.under = gm->RemovedCard;
    s.own = pc->Cards;
    s.markers = pc->CartPostion;
    // One bot is enough, because the test seats two players.
    s.bot = t.Bot(0)->Cards;
    s.held = pc->WatingCart;
    s.first = pc->FirstCard;
    s.handOvers = t.HumanHandOvers();
    s.looks = pc->DoneCardLooking;
    s.prompt = pc->BasraMassege->activeSelf();
    s.info = pc->CardInfo->gameObject->activeSelf();
    s.scrowed = pc->PlayerScrowed;
    return s;
}

struct StateCase {
    // Compared word for word with the table's own state text, and also used to build the test's
    // name.
    std::string name;              // the state reached by `enter`
    // The card picks the state that passing it leads to: 7 gives `Look own`, 9 `Look other`, 11
    // `Swap`, 12 `Look all` and 13 `Throw`, while 5 ends the turn.
    int draw;                      // the card the human draws on the second turn
    std::function<void(HumanTable&)> enter;
    // A target left out must keep the state. A listed one may lead back to the same state, as
    // `Own` does in `Swap, own card chosen`; listing it lifts the demand that the snapshot stay
    // equal.
    std::map<Target, std::string> moves; // the targets that make a move, and the state it leads to
    // When false, cards still gliding may change the snapshot by themselves, so a tap without a
    // move is checked by the state's name and the card places alone.
    bool settled = true;           // nothing glides: the whole table must stay as it was
};

// GoogleTest prints a case by its state's name (CTest lists the tests with it).
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest accepts only letters, digits and underscores here, so `Look all, 0 looked` becomes
// `Look_all__0_looked`. Names must still differ after this, since duplicates are refused.
std::string Label(const ::testing::TestParamInfo<StateCase>& info) {
    std::string n = info.param.name;
    // The cast matters because `isalnum` is undefined for negative values, which a plain `char`
    // can hold.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

class TurnStates : public ::testing::TestWithParam<StateCase> {};

TEST_P(TurnStates, EachTapMakesAtMostTheOneMoveItNames) {
    const StateCase& c = GetParam();
    for (Target target : kTargets) {
        SCOPED_TRACE(std::string("state ") + c.name + ", tap on the " + Name(target));
        // Each target gets a freshly dealt table, so the effect of one tap cannot leak into the
        // next.
        HumanTable t(2, HumanTable::SecondTurn(2, {2, 3, 4, 5}, {c.draw}));
        t.PlayToSecondTurn();
        // `Open` has no setup, and calling an empty `std::function` would throw.
        if (c.enter) c.enter(t);
        // If the setup misses its state, the taps would test something else, so the case ends here
        // and the remaining targets are not tried.
        ASSERT_EQ(t.State(), c.name);
        const Snapshot before = Take(t);

        TapTarget(t, target);

        const Snapshot after = Take(t);
        auto move = c.moves.find(target);
        if (move == c.moves.end()) {
            EXPECT_EQ(after.state, c.name) << "no move expected";
            if (c.settled) { EXPECT_TRUE(after == before) << "a tap that makes no move changed the table"; }
        } else {
            EXPECT_EQ(after.state, move->second);
            // Reaching `Waiting` must hand over exactly once. A move to any other state must not
            // hand over at all.
            const bool handsOver = move->second == "Waiting";
            EXPECT_EQ(after.handOvers - before.handOvers, handsOver ? 1 : 0) << "hand-overs";
            // Both sizes are unsigned, so a deck that grew would wrap to a huge number and fail
            // too. Taking the pile top gives `Picked`, which must cost the deck nothing.
            EXPECT_EQ(before.deck - after.deck, move->second == "Drawn" ? 1u : 0u) << "cards drawn";
        }
        EXPECT_EQ(t.placeFault(), "");
    }
}

void Draw(HumanTable& t) { t.TapDeck(); }
// Where this ends depends on the card drawn: 5 leads straight to `Waiting`, a power card to the
// state of its power.
void DrawPass(HumanTable& t) {
    t.TapDeck();
    t.TapPass();
}

INSTANTIATE_TEST_SUITE_P(
    HumanTurn, TurnStates,
    ::testing::Values(
        StateCase{"Open", 5, nullptr,
                  {{Target::Deck, "Drawn"},
                   {Target::PileTop, "Picked"},
                   {Target::Pass, "Picked"}, // hidden: the tap meets the pile top under it
                   {Target::Own, "Prompt open"},
                   {Target::Button, "Waiting"}}},
        StateCase{"Drawn", 5, Draw,
                  {{Target::PileTop, "Waiting"}, // the shown pass control covers the pile
                   {Target::Pass, "Waiting"},
                   {Target::Own, "Keeping"}}},
        StateCase{"Picked", 5, [](HumanTable& t) { t.TapPileTop(); },
                  {{Target::Background, "Open"}, {Target::Own, "Keeping from pile"}}},
        StateCase{"Prompt open", 5, [](HumanTable& t) { t.TapOwn(0); }, {}},
        StateCase{"Keeping", 5,
                  [](HumanTable& t) {
                      // Leaves the kept card on its way, so the test's tap comes in the middle of
                      // the move and must not start a second one.
                      t.TapDeck();
                      t.TapOwn(0);
                  },
                  {}, false},
        StateCase{"Keeping from pile", 5,
                  [](HumanTable& t) {
                      t.TapPileTop();
                      t.TapOwn(0);
                  },
                  {}, false},
        StateCase{"Look own", 7, DrawPass, {{Target::Own, "Waiting"}}},
        StateCase{"Look other", 9, DrawPass, {{Target::BotCard, "Waiting"}}},
        StateCase{"Swap", 11, DrawPass, {{Target::Own, "Swap, own card chosen"}}},
        StateCase{"Swap, own card chosen", 11,
                  [](HumanTable& t) {
                      // The power has to be started first; the tap on card 0 then fills the first
                      // half of the swap.
                      DrawPass(t);
                      t.TapOwn(0);
                  },
                  {{Target::Own, "Swap, own card chosen"}, {Target::BotCard, "Swap, exchanging"}}},
        StateCase{"Swap, exchanging", 11,
                  [](HumanTable& t) {
                      // Order matters: own card first, then the bot's, which starts the exchange.
                      DrawPass(t);
                      t.TapOwn(0);
                      t.TapBot(0, 0);
                  },
                  {}, false},
        StateCase{"Look all, 0 looked", 12, DrawPass, {{Target::Own, "Look all, 1 looked"}, {Target::BotCard, "Look all, 1 looked"}}},
        StateCase{"Throw", 13, DrawPass, {{Target::Own, "Throw, gliding"}}},
        StateCase{"Throw, gliding", 13,
                  [](HumanTable& t) {
                      DrawPass(t);
                      t.TapOwn(0);
                  },
                  {}, false},
        StateCase{"Penalty", 5,
                  [](HumanTable& t) {
                      // The tap on the own card opens the prompt, and the answer Yes turns it into
                      // the penalty.
                      t.TapOwn(0);
                      t.Answer(true);
                  },
                  {}, false},
        StateCase{"Waiting", 5, DrawPass, {}}),
    Label);

} // namespace
