#include "CardPlaces.h"

#include <unordered_map>
#include <vector>

#include "BotController.h"
#include "GameMaster.h"
#include "PlayerControl.h"
#include "SceneNames.h"
#include "TableRules.h"
#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"

namespace {

using eng::GameObject;

enum class Kind { Hand, Top, Under, Move };

// One place a card was found in, kept only to describe a violation.
struct Place {
    Kind kind = Kind::Hand;
    const GameObject* owner = nullptr; // the hand's or the move's player object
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
    MoveRule rule;
    Place seen[3];
    int seenCount = 0;
    void Note(const Place& p) {
        if (seenCount < 3) seen[seenCount] = p;
        ++seenCount;
    }
};

std::string Describe(const Place& p) {
    const std::string who = p.owner ? p.owner->name : std::string("?");
    switch (p.kind) {
    case Kind::Hand: return who + ".Cards[" + std::to_string(p.index) + "]";
    case Kind::Top: return "the pile top";
    case Kind::Under: return "under the pile [" + std::to_string(p.index) + "]";
    case Kind::Move: return who + "." + p.field;
    }
    return "?";
}

std::string Places(const Tally& t) {
    if (t.seenCount == 0) return "no place";
    std::string s;
    for (int i = 0; i < t.seenCount && i < 3; ++i) s += (i ? " and " : "") + Describe(t.seen[i]);
    if (t.seenCount > 3) s += " and more";
    return s;
}

std::string CardName(const GameObject* c) { return "card '" + c->name + "' (" + std::to_string(table::IdOf(c)) + ")"; }

class Checker {
public:
    explicit Checker(const eng::Scene& scene) {
        for (const auto& o : scene.objects())
            if (!o->destroyed() && o->CompareTag(names::tag::kCard)) {
                index_.emplace(o.get(), static_cast<int>(cards_.size()));
                cards_.push_back(o.get());
            }
        tally_.resize(cards_.size());
    }

    // Records `card` at `p`; false (with `error` set) when the reference is no card of the round.
    bool Add(const GameObject* card, const Place& p, const char* what) {
        auto it = index_.find(card);
        if (it == index_.end()) {
            error = Describe(p) + " (" + what + ") names '" + card->name + "', which is no card of this round";
            return false;
        }
        Tally& t = tally_[static_cast<size_t>(it->second)];
        switch (p.kind) {
        case Kind::Hand: ++t.hand; break;
        case Kind::Top: ++t.top; break;
        case Kind::Under: ++t.under; break;
        case Kind::Move: ++t.moves; break;
        }
        t.Note(p);
        return true;
    }

    bool Hand(const GameObject* owner, const std::vector<GameObject*>& cards) {
        for (size_t i = 0; i < cards.size(); ++i)
            if (cards[i] && !Add(cards[i], {Kind::Hand, owner, "", static_cast<int>(i)}, "a hand entry")) return false;
        return true;
    }

    bool Move(const GameObject* owner, const char* field, const GameObject* card, bool underWay, MoveRule rule) {
        if (!card || !underWay) return true;
        if (!Add(card, {Kind::Move, owner, field, -1}, "a move under way")) return false;
        tally_[static_cast<size_t>(index_.at(card))].rule = rule;
        return true;
    }

    // The per-card rules, in scene order.
    bool Cards() {
        for (size_t k = 0; k < cards_.size(); ++k) {
            const GameObject* c = cards_[k];
            const Tally& t = tally_[k];
            const int rest = t.hand + t.top + t.under;
            if (t.under > 0) {
                if (c->activeSelf()) return Fail(c, t, "is under the pile but shown");
                if (t.under > 1) return Fail(c, t, "is under the pile twice");
                if (rest > 1 || t.moves > 0) return Fail(c, t, "is under the pile and somewhere else too");
                continue;
            }
            if (!c->activeSelf()) return Fail(c, t, "is hidden but not under the pile");
            if (t.moves > 1) return Fail(c, t, "is named by two moves at once");
            if (t.hand > 1) return Fail(c, t, "is in two hand entries");
            if (t.moves == 0) {
                if (rest == 0) return Fail(c, t, "is in no place (lost)");
                if (rest > 1) return Fail(c, t, "is in two places");
                continue;
            }
            // Named by a move under way: held or between places, or where that move may leave it.
            if (t.hand > t.rule.maxHand) return Fail(c, t, "is in a hand while its move holds it out of one");
            if (t.top == 1 && t.rule.top == TopRule::Never) return Fail(c, t, "is the pile top during its move");
            if (t.top == 0 && t.rule.top == TopRule::Must) return Fail(c, t, "is a picked pile top but not on the pile");
        }
        return true;
    }

    bool Fail(const GameObject* c, const Tally& t, const char* what) {
        error = CardName(c) + " " + what + ": " + Places(t);
        return false;
    }

    std::string error;

private:
    std::vector<const GameObject*> cards_;
    std::unordered_map<const GameObject*, int> index_;
    std::vector<Tally> tally_;
};

bool BotMoveUnderWay(const BotController& bot) {
    const eng::Engine* e = eng::Engine::Current();
    return bot.TakeIt || bot.PassOrNot || (e && e->SequencesOf(&bot) > 0);
}

std::string Entries(const GameObject* owner, size_t cards, size_t markers) {
    return (owner ? owner->name : std::string("?")) + " holds " + std::to_string(cards) + " entries but only " +
           std::to_string(markers) + " slot markers";
}

} // namespace

std::string CheckCardPlaces(const GameMaster& gm) {
    const eng::Scene* scene = gm.gameObject ? gm.gameObject->scene() : nullptr;
    if (!scene) return "";
    Checker check(*scene);

    // Lists first.
    if (!gm.RemovedCard.empty() && !gm.LastCard)
        return std::to_string(gm.RemovedCard.size()) + " cards are under the pile but the pile has no top";
    const PlayerControl* pc = gm.PC;
    if (pc) {
        if (pc->Cards.size() > pc->CartPostion.size())
            return Entries(pc->gameObject, pc->Cards.size(), pc->CartPostion.size());
        if (pc->CanPlay)
            for (size_t i = 0; i < pc->Cards.size(); ++i)
                if (!pc->Cards[i])
                    return "PC.Cards[" + std::to_string(i) + "] is empty while the human's turn is open";
    }
    for (const BotController* bot : gm.BC)
        if (bot->Cards.size() > bot->CartPostion.size())
            return Entries(bot->gameObject, bot->Cards.size(), bot->CartPostion.size());

    // Where every card is.
    const GameObject* table = gm.gameObject;
    if (gm.LastCard && !check.Add(gm.LastCard, {Kind::Top, table, "", -1}, "the pile top")) return check.error;
    for (size_t i = 0; i < gm.RemovedCard.size(); ++i) {
        const GameObject* c = gm.RemovedCard[i];
        if (!c) return "under the pile [" + std::to_string(i) + "] is empty";
        if (!check.Add(c, {Kind::Under, table, "", static_cast<int>(i)}, "under the pile")) return check.error;
    }
    if (!check.Move(table, "StartCard", gm.StartCard, true, kBetween)) return check.error;

    if (pc) {
        const GameObject* me = pc->gameObject;
        if (!check.Hand(me, pc->Cards)) return check.error;
        const MoveRule held = pc->TakeInGround       ? kPicked
                              : pc->TakeItFromGround ? kPickedKept
                              : pc->TakeIt           ? kBetween
                                                     : kHeld;
        const bool holding = pc->PassOrNot || pc->TakeInGround || pc->TakeIt || pc->TakeItFromGround;
        const bool keeping = pc->TakeIt || pc->TakeItFromGround;
        if (!check.Move(me, "WatingCart", pc->WatingCart, holding, held) ||
            !check.Move(me, "oldCard", pc->oldCard, keeping, kBetween) ||
            !check.Move(me, "removedCard", pc->removedCard, true, kHeld) ||
            !check.Move(me, "GetLastCardBasra", pc->GetLastCardBasra, true, kHeld) ||
            !check.Move(me, "FirstCard", pc->FirstCard, pc->change, kBetween) ||
            !check.Move(me, "ScondCard", pc->ScondCard, pc->change, kBetween))
            return check.error;
    }
    for (const BotController* bot : gm.BC) {
        const GameObject* me = bot->gameObject;
        if (!check.Hand(me, bot->Cards)) return check.error;
        if (!check.Move(me, "WatingCart", bot->WatingCart, BotMoveUnderWay(*bot), bot->TakeInGround ? kBotPick : kBetween) ||
            !check.Move(me, "oldCard", bot->oldCard, bot->TakeIt, kBetween) ||
            !check.Move(me, "removedCard", bot->removedCard, true, kHeld) ||
            !check.Move(me, "FirstCard", bot->FirstCard, true, kBetween) ||
            !check.Move(me, "ScondCard", bot->ScondCard, true, kBetween))
            return check.error;
    }

    if (!check.Cards()) return check.error;
    return "";
}
