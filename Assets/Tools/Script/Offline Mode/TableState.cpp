#include "TableState.h"

#include <unordered_map>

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

class Builder {
public:
    explicit Builder(TableState& s) : s_(s) {}

    void AddCard(const GameObject* o) {
        index_.emplace(o, static_cast<int>(s_.cards.size()));
        s_.cards.push_back({o->name, table::IdOf(o), o->activeSelf()});
    }

    CardRef Ref(const GameObject* o) {
        if (!o) return {};
        if (auto it = index_.find(o); it != index_.end()) return {table::IdOf(o), it->second};
        s_.strangers.push_back(o->name);
        return {table::IdOf(o), -1 - static_cast<int>(s_.strangers.size())};
    }

    TableState::Hand Hand(const GameObject* player, const std::vector<GameObject*>& cards, size_t markers) {
        TableState::Hand h;
        h.player = player ? player->name : std::string();
        h.markers = static_cast<int>(markers);
        for (const GameObject* c : cards) h.cards.push_back(Ref(c));
        return h;
    }

private:
    TableState& s_;
    std::unordered_map<const GameObject*, int> index_;
};

} // namespace

std::string TableState::NameOf(const CardRef& ref) const {
    if (const Card* c = CardOf(ref)) return c->name;
    const int k = -2 - ref.index;
    return k >= 0 && k < static_cast<int>(strangers.size()) ? strangers[static_cast<size_t>(k)] : std::string();
}

TableState TableStateOf(const GameMaster& gm) {
    TableState s;
    Builder b(s);
    s.table = gm.gameObject ? gm.gameObject->name : std::string();
    if (const eng::Scene* scene = gm.gameObject ? gm.gameObject->scene() : nullptr)
        for (const auto& o : scene->objects())
            if (!o->destroyed() && o->CompareTag(names::tag::kCard)) b.AddCard(o.get());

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
        h.canPlay = pc->CanPlay;
        h.scrowed = pc->PlayerScrowed;
        h.passOrNot = pc->PassOrNot;
        h.takeIt = pc->TakeIt;
        h.takeItFromGround = pc->TakeItFromGround;
        h.takeInGround = pc->TakeInGround;
        h.change = pc->change;
        h.look = pc->look;
        h.remove = pc->remove;
        h.lookInYourCart = pc->lookInYourCart;
        h.lookInAnotherCard = pc->lookInAnotherCard;
        h.prompt = pc->BasraMassege && pc->BasraMassege->activeSelf();
        h.looked = pc->DoneCardLooking;
        h.held = b.Ref(pc->WatingCart);
        h.replaced = b.Ref(pc->oldCard);
        h.thrown = b.Ref(pc->removedCard);
        h.penalty = b.Ref(pc->GetLastCardBasra);
        h.swapOwn = b.Ref(pc->FirstCard);
        h.swapOther = b.Ref(pc->ScondCard);
    }
    const eng::Engine* engine = eng::Engine::Current();
    for (const BotController* bot : gm.BC) {
        TableState::Bot t;
        t.hand = b.Hand(bot->gameObject, bot->Cards, bot->CartPostion.size());
        t.knowing = bot->CardsKnowing;
        t.called = bot->winner;
        t.keeping = bot->TakeIt;
        t.discarding = bot->PassOrNot;
        t.takingPile = bot->TakeInGround;
        t.throwing = bot->remove;
        t.busy = engine && engine->SequencesOf(bot) > 0;
        t.held = b.Ref(bot->WatingCart);
        t.replaced = b.Ref(bot->oldCard);
        t.thrown = b.Ref(bot->removedCard);
        t.swapOwn = b.Ref(bot->FirstCard);
        t.swapOther = b.Ref(bot->ScondCard);
        s.bots.push_back(std::move(t));
    }

    if (GameInfo* info = gm.info) {
        s.round = info->Round;
        for (int r = 0; r < match::kRounds; ++r) {
            const std::vector<std::string>* list = info->RoundList(r);
            s.scores.push_back(list ? *list : std::vector<std::string>{});
        }
    }
    return s;
}
