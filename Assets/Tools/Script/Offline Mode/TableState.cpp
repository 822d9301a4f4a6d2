// The live table as one value, and two values told apart.
//
// Sections: the fields, each listed once; the builder of card references; the live table as a
// state; telling two states apart.
#include "TableState.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "BotController.h"
#include "GameInfo.h"
#include "GameMaster.h"
#include "MatchRules.h"
#include "SceneNames.h"
#include "TableRules.h"
#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"

namespace {

using eng::GameObject;
using Human = TableState::Human;
using Bot = TableState::Bot;

// ---- the fields, each listed once ---------------------------------------------------------
// A field the state copies from a component is named here once: its name in a difference,
// where the state keeps it and where the component has it. TableStateOf fills from these
// lists and FirstDifference tells states apart by them, in this order.

// One copied field: its name, where the state keeps it, where the component `Live` has it.
template <typename State, typename Live, typename T, typename LiveT>
struct Copied {
    // The name as it appears in a difference, without the "human." or "bots[i]." that
    // FirstDifference puts before it.
    const char* name;
    // Pointers to members, not to values: they are applied to a given object, as in `h.*f.state =
    // pc->*f.live`. The two value types are separate because a card is a pointer in the component
    // and a CardRef in the state.
    T State::*state;
    LiveT Live::*live;
};
using HumanFlag = Copied<Human, PlayerControl, bool, bool>;
using HumanCard = Copied<Human, PlayerControl, CardRef, GameObject*>;
using BotFlag = Copied<Bot, BotController, bool, bool>;
using BotCard = Copied<Bot, BotController, CardRef, GameObject*>;

// A row added here is both filled and compared with no other change. The order of the rows decides
// which of several differences is reported.
constexpr HumanFlag kHumanFlags[] = {
    {"canPlay", &Human::canPlay, &PlayerControl::CanPlay},
    {"scrowed", &Human::scrowed, &PlayerControl::PlayerScrowed},
    {"passOrNot", &Human::passOrNot, &PlayerControl::PassOrNot},
    {"takeIt", &Human::takeIt, &PlayerControl::TakeIt},
    {"takeItFromGround", &Human::takeItFromGround, &PlayerControl::TakeItFromGround},
    {"takeInGround", &Human::takeInGround, &PlayerControl::TakeInGround},
    {"change", &Human::change, &PlayerControl::change},
    {"look", &Human::look, &PlayerControl::look},
    {"remove", &Human::remove, &PlayerControl::remove},
    {"lookInYourCart", &Human::lookInYourCart, &PlayerControl::lookInYourCart},
    {"lookInAnotherCard", &Human::lookInAnotherCard, &PlayerControl::lookInAnotherCard},
};
// These pass through Builder::Ref instead of being copied, so the state holds no pointer into the
// scene.
constexpr HumanCard kHumanCards[] = {
    {"held", &Human::held, &PlayerControl::WatingCart},
    {"replaced", &Human::replaced, &PlayerControl::oldCard},
    {"thrown", &Human::thrown, &PlayerControl::removedCard},
    {"penalty", &Human::penalty, &PlayerControl::GetLastCardBasra},
    {"swapOwn", &Human::swapOwn, &PlayerControl::FirstCard},
    {"swapOther", &Human::swapOther, &PlayerControl::ScondCard},
};
constexpr BotFlag kBotFlags[] = {
    {"called", &Bot::called, &BotController::winner},
    {"keeping", &Bot::keeping, &BotController::TakeIt},
    {"discarding", &Bot::discarding, &BotController::PassOrNot},
    {"takingPile", &Bot::takingPile, &BotController::TakeInGround},
    {"throwing", &Bot::throwing, &BotController::remove},
};
constexpr BotCard kBotCards[] = {
    {"held", &Bot::held, &BotController::WatingCart},
    {"replaced", &Bot::replaced, &BotController::oldCard},
    {"thrown", &Bot::thrown, &BotController::removedCard},
    {"swapOwn", &Bot::swapOwn, &BotController::FirstCard},
    {"swapOther", &Bot::swapOther, &BotController::ScondCard},
};

// How many fields an aggregate has: the most initializers it takes.
struct AnyField {
    // Declared without a body: it is used only inside a `requires`, which checks types and never
    // runs the conversion.
    template <typename T>
    operator T() const;
};
// Tries one more initializer at each step until the type refuses: an aggregate of three fields
// accepts 1, 2 and 3, refuses 4, and the answer is 3. AnyField converts to whatever a field needs,
// so a nested struct such as a hand counts as one field.
template <typename T, typename... Fields>
constexpr size_t FieldCount() {
    if constexpr (requires { T{Fields{}..., AnyField{}}; })
        return FieldCount<T, Fields..., AnyField>();
    else
        return sizeof...(Fields);
}
// A field added to the state and not to a list above (or to the few made otherwise, counted
// here) stops the build: it would be neither filled nor compared.
static_assert(FieldCount<Human>() == 4 /* hand, turn, turnText, prompt */ + 1 /* looked */ + std::size(kHumanFlags) +
                                          std::size(kHumanCards),
              "a field of TableState::Human is missing from the lists in TableState.cpp");
// Here 3 + 5 + 5 = 13. A field that fits neither list has to be filled and compared by hand, and
// only then counted in the first number.
static_assert(FieldCount<Bot>() == 3 /* hand, knowing, busy */ + std::size(kBotFlags) + std::size(kBotCards),
              "a field of TableState::Bot is missing from the lists in TableState.cpp");
// This checks the count alone. Before raising the number, add the new field to both TableStateOf
// and FirstDifference.
static_assert(FieldCount<TableState>() == 13, "a field of TableState is missing from TableStateOf or FirstDifference");

class Builder {
public:
    // Turns object pointers into card references for the state being built. The calls have an
    // order: AddCard for every card, then Sort, then Ref and Hand. It keeps a reference to the
    // state, which must outlive it.
    explicit Builder(TableState& s) : s_(s) {}

    void AddCard(const GameObject* o) {
        // Taken before the push below, the size is the index the new card is about to get. The
        // pairs are sorted later on their own, so `cards` itself keeps the scene's order.
        index_.emplace_back(o, static_cast<int>(s_.cards.size()));
        s_.cards.push_back({o->name, table::IdOf(o), o->activeSelf()});
    }
    // After the last card: the index is searched by address.
    void Sort() { std::sort(index_.begin(), index_.end()); }

    CardRef Ref(const GameObject* o) {
        if (!o) return {};
        // Pairs compare by address, then by index. Real indexes start at 0, so the -1 sorts just
        // before the card's own pair and the search lands on it, or on a different address when
        // the card is not listed.
        auto it = std::lower_bound(index_.begin(), index_.end(), std::make_pair(o, -1));
        if (it != index_.end() && it->first == o) return {table::IdOf(o), it->second};
        s_.strangers.push_back(o->name);
        // The size is read after the push, so the first stranger gets -2 and the second -3; -1 is
        // never given to one. Each call adds an entry, even for an object met before, so these
        // numbers depend on the order of the Ref calls in TableStateOf.
        return {table::IdOf(o), -1 - static_cast<int>(s_.strangers.size())};
    }

    TableState::Hand Hand(const GameObject* player, const std::vector<GameObject*>& cards, size_t markers) {
        TableState::Hand h;
        h.player = player ? player->name : std::string();
        h.markers = static_cast<int>(markers);
        // Empty entries are kept as empty references, so position i of the copy is still entry i
        // of the hand.
        for (const GameObject* c : cards) h.cards.push_back(Ref(c));
        return h;
    }

private:
    TableState& s_;
    std::vector<std::pair<const GameObject*, int>> index_; // card -> entry of `cards`
};

} // namespace

std::string TableState::NameOf(const CardRef& ref) const {
    if (const Card* c = CardOf(ref)) return c->name;
    // Reverses the numbering of Ref: -2 gives stranger 0 and -3 gives stranger 1. An index of -1,
    // or one of 0 and up that CardOf did not resolve, makes k negative and ends in an empty name.
    const int k = -2 - ref.index;
    return k >= 0 && k < static_cast<int>(strangers.size()) ? strangers[static_cast<size_t>(k)] : std::string();
}

// Reads the live table without changing it. The scene's cards are listed first because every later
// reference is an index into that list; the pile, the human and the bots follow, then the scores.
// A part the table does not have (no scene, player or info) keeps its default value.
TableState TableStateOf(const GameMaster& gm) {
    TableState s;
    Builder b(s);
    s.table = gm.gameObject ? gm.gameObject->name : std::string();
    if (const eng::Scene* scene = gm.gameObject ? gm.gameObject->scene() : nullptr) {
        s.cards.reserve(scene->objects().size());
        // Destroyed and untagged objects stay out of the list, so a pointer that still leads to
        // one is recorded as a stranger.
        for (const auto& o : scene->objects())
            if (!o->destroyed() && o->CompareTag(names::tag::kCard)) b.AddCard(o.get());
    }
    // Ref uses a binary search, so this has to come before its first call, for the pile top below.
    b.Sort();

    // The deck is stored as plain IDs, without Ref, so its templates never become strangers. Their
    // order is kept, and it matters: DrawFromDeck picks by position.
    for (const GameObject* tpl : gm.Cards) s.deck.push_back(table::IdOf(tpl));
    s.pileTop = b.Ref(gm.LastCard);
    for (const GameObject* c : gm.RemovedCard) s.underPile.push_back(b.Ref(c));
    s.dealing = b.Ref(gm.StartCard);
    s.dealt = gm.GameStart;
    s.nextBot = gm.botNumper;

    if (const PlayerControl* pc = gm.PC) {
        TableState::Human& h = s.human;
        h.hand = b.Hand(pc->gameObject, pc->Cards, pc->CartPostion.size());
        h.turn = HumanTurnOf(*pc);
        h.turnText = DescribeHumanTurn(*pc);
        for (const HumanFlag& f : kHumanFlags) h.*f.state = pc->*f.live;
        // A prompt object that exists but is switched off counts as no prompt.
        h.prompt = pc->BasraMassege && pc->BasraMassege->activeSelf();
        h.looked = pc->DoneCardLooking;
        for (const HumanCard& c : kHumanCards) h.*c.state = b.Ref(pc->*c.live);
    }
    const eng::Engine* engine = eng::Engine::Current();
    for (const BotController* bot : gm.BC) {
        TableState::Bot t;
        t.hand = b.Hand(bot->gameObject, bot->Cards, bot->CartPostion.size());
        t.knowing = bot->CardsKnowing;
        for (const BotFlag& f : kBotFlags) t.*f.state = bot->*f.live;
        // With no current engine a bot counts as not busy.
        t.busy = engine && engine->SequencesOf(bot) > 0;
        for (const BotCard& c : kBotCards) t.*c.state = b.Ref(bot->*c.live);
        s.bots.push_back(std::move(t));
    }

    if (GameInfo* info = gm.info) {
        s.round = info->Round;
        for (int r = 0; r < match::kRounds; ++r) {
            const std::vector<std::string>* list = info->RoundList(r);
            // A round without a list still gets an empty row, so row r stays round r and there are
            // always kRounds rows once there is an info.
            s.scores.push_back(list ? *list : std::vector<std::string>{});
        }
    }
    return s;
}

// ---- telling two states apart ------------------------------------------------------------

namespace {

std::string Text(int v) { return std::to_string(v); }
// Pass a std::string rather than a literal to Text: a char pointer would convert to bool first and
// print as "true".
std::string Text(bool v) { return v ? "true" : "false"; }
std::string Text(const std::string& v) { return "'" + v + "'"; }
std::string Text(HumanTurn v) { return NameOf(v); }
// A card of ID 7 at entry 12 reads "7#12"; the first stranger with that ID reads "7#-2".
std::string Text(const CardRef& r) { return r.none() ? "none" : Text(r.id) + "#" + Text(r.index); }
std::string Text(const TableState::Card& c) { return Text(c.name) + " " + Text(c.id) + (c.shown ? "" : " hidden"); }

// Finds the first difference; every Field call after it does nothing.
class Diff {
public:
    template <typename T>
    void Field(const std::string& name, const T& a, const T& b) {
        // The first mismatch wins, so the order of the calls in FirstDifference is the order of
        // priority. The texts are built only for that one.
        if (found_ || a == b) return;
        found_ = true;
        line_ = name + ": " + Text(a) + " / " + Text(b);
    }
    template <typename T>
    void List(const std::string& name, const std::vector<T>& a, const std::vector<T>& b) {
        if (found_) return;
        // Sizes go first: lists of 3 and 4 give "deck size: 3 / 4", and the loop after it then
        // adds nothing. The loop stops at the shorter list, so neither is read past its end.
        Field(name + " size", static_cast<int>(a.size()), static_cast<int>(b.size()));
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) Field(name + "[" + Text(static_cast<int>(i)) + "]", a[i], b[i]);
    }
    void Hand(const std::string& name, const TableState::Hand& a, const TableState::Hand& b) {
        Field(name + ".player", a.player, b.player);
        List(name + ".cards", a.cards, b.cards);
        Field(name + ".markers", a.markers, b.markers);
    }
    const std::string& line() const { return line_; }

private:
    bool found_ = false;
    std::string line_;
};

} // namespace

// Walks both states field by field and returns one line for the first mismatch, with the value of
// `a` before that of `b`, or an empty string when they are equal.
std::string FirstDifference(const TableState& a, const TableState& b) {
    if (a == b) return {};
    Diff d;
    d.Field("table", a.table, b.table);
    // The card list is compared before any reference into it. One extra card shifts the indexes
    // after it, and this way the list is reported instead of some hand that merely points into it.
    d.List("cards", a.cards, b.cards);
    d.List("strangers", a.strangers, b.strangers);
    d.List("deck", a.deck, b.deck);
    d.Field("pileTop", a.pileTop, b.pileTop);
    d.List("underPile", a.underPile, b.underPile);
    d.Field("dealing", a.dealing, b.dealing);
    d.Field("dealt", a.dealt, b.dealt);
    d.Field("nextBot", a.nextBot, b.nextBot);
    const TableState::Human &h = a.human, &k = b.human;
    d.Hand("human.hand", h.hand, k.hand);
    d.Field("human.turn", h.turn, k.turn);
    d.Field("human.turnText", h.turnText, k.turnText);
    // The prefix is made a std::string because two char pointers cannot be added. A line then
    // reads like "human.canPlay: true / false".
    for (const HumanFlag& f : kHumanFlags) d.Field(std::string("human.") + f.name, h.*f.state, k.*f.state);
    d.Field("human.prompt", h.prompt, k.prompt);
    d.Field("human.looked", h.looked, k.looked);
    for (const HumanCard& c : kHumanCards) d.Field(std::string("human.") + c.name, h.*c.state, k.*c.state);
    d.Field("bots size", static_cast<int>(a.bots.size()), static_cast<int>(b.bots.size()));
    // Bounded by both sizes, since the walk goes on after a difference in the number of bots has
    // been noted.
    for (size_t i = 0; i < a.bots.size() && i < b.bots.size(); ++i) {
        const TableState::Bot &x = a.bots[i], &y = b.bots[i];
        const std::string n = "bots[" + Text(static_cast<int>(i)) + "].";
        d.Hand(n + "hand", x.hand, y.hand);
        d.Field(n + "knowing", x.knowing, y.knowing);
        for (const BotFlag& f : kBotFlags) d.Field(n + f.name, x.*f.state, y.*f.state);
        d.Field(n + "busy", x.busy, y.busy);
        for (const BotCard& c : kBotCards) d.Field(n + c.name, x.*c.state, y.*c.state);
    }
    d.Field("round", a.round, b.round);
    d.Field("scores size", static_cast<int>(a.scores.size()), static_cast<int>(b.scores.size()));
    for (size_t r = 0; r < a.scores.size() && r < b.scores.size(); ++r)
        d.List("scores[" + Text(static_cast<int>(r)) + "]", a.scores[r], b.scores[r]);
    // The fallback covers a difference that `==` sees and the walk above does not, so unequal
    // states never give the empty string that means equal.
    return d.line().empty() ? "the states differ" : d.line();
}
