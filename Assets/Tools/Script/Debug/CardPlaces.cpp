/*
 * Reduces a table's state to one line of text: the first breach of the card-place rules, or an
 * empty string when there is none. The GameMaster overload takes a TableState of the live table
 * and passes it on, so the real work needs no live objects. Faults in the shape of the lists are
 * looked for first, then each reference from the pile, the hands and the moves is counted into a
 * Tally per card, and last Cards() judges the tallies. That order matters, because a card that
 * looks lost after one list may still turn up in a later one.
 */
#include "CardPlaces.h"

#include <vector>

#include "GameMaster.h"
#include "TableState.h"

namespace {

enum class Kind { Hand, Top, Under, Move };

// One place a card was found in, kept only to describe a violation.
struct Place {
    Kind kind = Kind::Hand;
    // Borrowed from the TableState being checked, as are the strings passed to Move, so a Place
    // must not outlive that state.
    const std::string* owner = nullptr; // the hand's or the move's player object name
    const char* field = "";            // a move's field name
    int index = -1;                    // entry index in a hand or under the pile
};

// Where a card named by a move under way may also be: in at most `maxHand` hand entries, and
// on the pile top never, possibly, or necessarily.
enum class TopRule { Never, May, Must };
struct MoveRule {
    int maxHand = 0;
    TopRule top = TopRule::Never;
};
constexpr MoveRule kHeld{0, TopRule::Never};        // held, or gliding between places
constexpr MoveRule kBetween{1, TopRule::Never};     // gliding between two hand volumes or out of one
constexpr MoveRule kPicked{0, TopRule::Must};       // a picked pile top, not yet on its way
constexpr MoveRule kPickedKept{1, TopRule::Must};   // a picked pile top gliding into a hand
constexpr MoveRule kBotPick{1, TopRule::May};       // a bot's pile take, before and during its glide

struct Tally {
    int hand = 0, top = 0, under = 0, moves = 0;
    // Holds the rule of the move noted last. Cards() reads it after ruling out zero moves and more
    // than one, so by then it belongs to the card's single move.
    MoveRule rule;
    Place seen[3];
    // Keeps counting past the three stored places, which is how Places knows that it has to add
    // "and more".
    int seenCount = 0;
    void Note(const Place& p) {
        if (seenCount < 3) seen[seenCount] = p;
        ++seenCount;
    }
};

std::string Describe(const Place& p) {
    const std::string who = p.owner ? *p.owner : std::string("?");
    switch (p.kind) {
    case Kind::Hand: return who + ".Cards[" + std::to_string(p.index) + "]";
    case Kind::Top: return "the pile top";
    case Kind::Under: return "under the pile [" + std::to_string(p.index) + "]";
    case Kind::Move: return who + "." + p.field;
    }
    return "?";
}

// Joins the noted places for a message. A card noted four times gives its first three places with
// " and " between them, then " and more".
std::string Places(const Tally& t) {
    if (t.seenCount == 0) return "no place";
    std::string s;
    for (int i = 0; i < t.seenCount && i < 3; ++i) s += (i ? " and " : "") + Describe(t.seen[i]);
    if (t.seenCount > 3) s += " and more";
    return s;
}

std::string CardName(const TableState::Card& c) { return "card '" + c.name + "' (" + std::to_string(c.id) + ")"; }

class Checker {
public:
    // One tally per card, in the order of state.cards, so that a CardRef's index picks the tally
    // directly.
    explicit Checker(const TableState& state) : state_(state) { tally_.resize(state.cards.size()); }

    // Records the card at `p`; false (with `error` set) when the reference is no card of the round.
    bool Add(const CardRef& card, const Place& p, const char* what) {
        // Must come before the subscript below, which relies on card.index pointing into the
        // round's cards.
        if (!card.card()) {
            error = Describe(p) + " (" + what + ") names '" + state_.NameOf(card) + "', which is no card of this round";
            return false;
        }
        Tally& t = tally_[static_cast<size_t>(card.index)];
        switch (p.kind) {
        case Kind::Hand: ++t.hand; break;
        case Kind::Top: ++t.top; break;
        case Kind::Under: ++t.under; break;
        case Kind::Move: ++t.moves; break;
        }
        t.Note(p);
        return true;
    }

    // Empty entries are passed over without complaint, because they are a breach only while the
    // human's turn is open, which CheckCardPlaces tests by itself. The index still counts them, so
    // a message gives the real position in the hand.
    bool Hand(const TableState::Hand& hand) {
        for (size_t i = 0; i < hand.cards.size(); ++i)
            if (!hand.cards[i].none() &&
                !Add(hand.cards[i], {Kind::Hand, &hand.player, "", static_cast<int>(i)}, "a hand entry"))
                return false;
        return true;
    }

    // A reference that is empty or not under way is left uncounted and passes: a field that merely
    // remembers an old card must not make that card look as if it were in two places.
    bool Move(const std::string& owner, const char* field, const CardRef& card, bool underWay, MoveRule rule) {
        if (card.none() || !underWay) return true;
        if (!Add(card, {Kind::Move, &owner, field, -1}, "a move under way")) return false;
        // Set after Add, which has by then shown that the index belongs to a card of the round.
        tally_[static_cast<size_t>(card.index)].rule = rule;
        return true;
    }

    // The per-card rules, in the order the cards were made.
    bool Cards() {
        for (size_t k = 0; k < state_.cards.size(); ++k) {
            const TableState::Card& c = state_.cards[k];
            const Tally& t = tally_[k];
            // Moves are left out of this sum because a move may legitimately overlap a resting
            // place. A picked pile top that has reached the hand has hand 1, top 1 and moves 1:
            // rest is 2, yet kPickedKept lets it pass.
            const int rest = t.hand + t.top + t.under;
            if (t.under > 0) {
                if (c.shown) return Fail(c, t, "is under the pile but shown");
                // Tested before the wider rest > 1 below, which would also be true here but would
                // give a less exact message.
                if (t.under > 1) return Fail(c, t, "is under the pile twice");
                if (rest > 1 || t.moves > 0) return Fail(c, t, "is under the pile and somewhere else too");
                continue;
            }
            if (!c.shown) return Fail(c, t, "is hidden but not under the pile");
            // Has to be rejected before t.rule is used, since a second move overwrites the rule of
            // the first.
            if (t.moves > 1) return Fail(c, t, "is named by two moves at once");
            if (t.hand > 1) return Fail(c, t, "is in two hand entries");
            if (t.moves == 0) {
                if (rest == 0) return Fail(c, t, "is in no place (lost)");
                // At this point nothing is under the pile and there is at most one hand entry, so
                // a sum of 2 means one hand entry plus the pile top.
                if (rest > 1) return Fail(c, t, "is in two places");
                continue;
            }
            // Named by a move under way: held or between places, or where that move may leave it.
            if (t.hand > t.rule.maxHand) return Fail(c, t, "is in a hand while its move holds it out of one");
            if (t.top == 1 && t.rule.top == TopRule::Never) return Fail(c, t, "is the pile top during its move");
            // A picked pile top stays on the pile until the keep completes, so its absence from
            // there is a breach even if it is already in a hand.
            if (t.top == 0 && t.rule.top == TopRule::Must) return Fail(c, t, "is a picked pile top but not on the pile");
        }
        return true;
    }

    bool Fail(const TableState::Card& c, const Tally& t, const char* what) {
        error = CardName(c) + " " + what + ": " + Places(t);
        return false;
    }

    std::string error;

private:
    const TableState& state_;
    std::vector<Tally> tally_;
};

std::string Entries(const TableState::Hand& hand) {
    return (hand.player.empty() ? std::string("?") : hand.player) + " holds " + std::to_string(hand.cards.size()) +
           " entries but only " + std::to_string(hand.markers) + " slot markers";
}

} // namespace

std::string CheckCardPlaces(const GameMaster& gm) {
    // With no object or scene there is no table to read, and the answer is the same empty string
    // as for a table in order.
    if (!gm.gameObject || !gm.gameObject->scene()) return "";
    return CheckCardPlaces(TableStateOf(gm));
}

std::string CheckCardPlaces(const TableState& s) {
    Checker check(s);

    // Lists first.
    if (!s.underPile.empty() && s.pileTop.none())
        return std::to_string(s.underPile.size()) + " cards are under the pile but the pile has no top";
    const TableState::Human& pc = s.human;
    // An empty player name stands for a table without a human; the human's list checks, hand and
    // moves are then all skipped.
    const bool human = !pc.hand.player.empty();
    if (human) {
        // Spare markers are fine, missing ones are not: 4 entries with 5 markers pass, 5 entries
        // with 4 markers fail.
        if (static_cast<int>(pc.hand.cards.size()) > pc.hand.markers) return Entries(pc.hand);
        if (pc.canPlay)
            for (size_t i = 0; i < pc.hand.cards.size(); ++i)
                if (pc.hand.cards[i].none())
                    return pc.hand.player + ".Cards[" + std::to_string(i) + "] is empty while the human's turn is open";
    }
    for (const TableState::Bot& bot : s.bots)
        if (static_cast<int>(bot.hand.cards.size()) > bot.hand.markers) return Entries(bot.hand);

    // Where every card is.
    const std::string& table = s.table;
    // The order of the calls from here on decides which bad reference is reported when there are
    // several: pile, dealt card, human, then bots.
    if (!s.pileTop.none() && !check.Add(s.pileTop, {Kind::Top, &table, "", -1}, "the pile top")) return check.error;
    for (size_t i = 0; i < s.underPile.size(); ++i) {
        const CardRef& c = s.underPile[i];
        if (c.none()) return "under the pile [" + std::to_string(i) + "] is empty";
        if (!check.Add(c, {Kind::Under, &table, "", static_cast<int>(i)}, "under the pile")) return check.error;
    }
    if (!check.Move(table, "StartCard", s.dealing, true, kBetween)) return check.error;

    if (human) {
        const std::string& me = pc.hand.player;
        if (!check.Hand(pc.hand)) return check.error;
        // The waiting pick is tested first, so it wins if several flags are set. A card held
        // through passOrNot alone falls to kHeld and may be in no list at all.
        const MoveRule held = pc.takeInGround       ? kPicked
                              : pc.takeItFromGround ? kPickedKept
                              : pc.takeIt           ? kBetween
                                                    : kHeld;
        const bool holding = pc.passOrNot || pc.takeInGround || pc.takeIt || pc.takeItFromGround;
        // The replaced card counts only once a keep is running; while the human is still choosing,
        // oldCard is just a leftover.
        const bool keeping = pc.takeIt || pc.takeItFromGround;
        if (!check.Move(me, "WatingCart", pc.held, holding, held) ||
            !check.Move(me, "oldCard", pc.replaced, keeping, kBetween) ||
            !check.Move(me, "removedCard", pc.thrown, true, kHeld) ||
            !check.Move(me, "GetLastCardBasra", pc.penalty, true, kHeld) ||
            !check.Move(me, "FirstCard", pc.swapOwn, pc.change, kBetween) ||
            !check.Move(me, "ScondCard", pc.swapOther, pc.change, kBetween))
            return check.error;
    }
    for (const TableState::Bot& bot : s.bots) {
        const std::string& me = bot.hand.player;
        if (!check.Hand(bot.hand)) return check.error;
        // Any one of the three modes makes the bot's held card a move. Its swap cards below need
        // no such flag and count whenever they are set, unlike the human's, which depend on
        // change.
        const bool underWay = bot.keeping || bot.discarding || bot.busy;
        if (!check.Move(me, "WatingCart", bot.held, underWay, bot.takingPile ? kBotPick : kBetween) ||
            !check.Move(me, "oldCard", bot.replaced, bot.keeping, kBetween) ||
            !check.Move(me, "removedCard", bot.thrown, true, kHeld) ||
            !check.Move(me, "FirstCard", bot.swapOwn, true, kBetween) ||
            !check.Move(me, "ScondCard", bot.swapOther, true, kBetween))
            return check.error;
    }

    // Only now has every list and move been counted, so a card with an empty tally really is lost.
    if (!check.Cards()) return check.error;
    return "";
}
