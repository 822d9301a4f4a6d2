// A computer player: its turn decision over the cards it knows, the four every-frame
// handlers that carry a move out (discard, keep, throw, swap) and the timed sequences that
// pace the move so the human can follow it.
//
// What a bot knows: by the rules, the leading `CardsKnowing` entries of `Cards`, whose IDs it
// reads; a bot whose policy remembers (Easy, Hard) knows only what its seat was shown
// (BotMemory), and its view holds nothing else.
//
// Holes mended here, where the plain rules would break the game:
// - A bot whose hand is empty (it threw its last card with a drawn 13). The decision would
//   read entry 0 of an empty list. An empty hand is a known total of 0, so the scrow test
//   passes and the bot makes the scrow call on its next turn, like the human whose throw
//   empties the hand; on the turn after that the round ends as for any bot that called.
//   `BotLook` passes over an empty hand instead of picking a card from it.
// - A swap with nobody to swap with (every other player has thrown every card): the pick of
//   the target would choose from nothing. The bot then keeps its own card, the 11 stays on
//   the pile, and the turn is handed over at the moment the target would have been chosen.
//   The same hand-over happens if the card to give away is missing.
// - A keep or throw whose glide has not landed when the sequence is due to hand over. Handing
//   over then would let the round end count a hand with a card in flight (one card missing
//   from the total), or let the next player pick up a pile top that the bot is still taking
//   or is about to bury. The table's layout makes every bot glide land well inside its
//   second (the keep) or second and a half (the throw), so the hand-over keeps its time;
//   should a glide ever run longer, the hand-over waits frame by frame until it has landed
//   and the hand volume has seen the card arrive, so no card is lost or counted twice.
// - An empty entry of a hand list (a card between slots) is never a swap candidate; a random
//   give-away that lands on one gives nothing away, and the turn moves on as above.
//
// Sections: the turn (ask the policy, then act); every-frame handlers; timed sequences;
// powers; swap target and look.
#include "BotController.h"

#include <string>

#include "BotLevels.h"
#include "BotPolicy.h"
#include "CardID.h"
#include "GameMaster.h"
#include "PlayerControl.h"
#include "SceneNames.h"
#include "TableMoves.h"
#include "TablePlumbing.h"
#include "TableRules.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

namespace {
constexpr int kSettleFrames = 2; // frames a landed keep may wait for the hand volume
}  // namespace

void BotController::Start() {
    GM = table::FindGameMaster();
    AS = gameObject->GetComponent<eng::AudioSource>();
    style_ = table::BotStyle(botAnimation);
}

table::Mover BotController::AsMover() {
    return table::Mover{GM, gameObject, &Cards, &CartPostion, AS, &soundEffect, PassCard, &style_};
}

void BotController::Update() {
    PassOr();
    GetCard();
    RemoveCard();
    ChangeCard();
}

int BotController::IdAt(int index) const {
    return index >= 0 && index < static_cast<int>(Cards.size()) ? table::IdOf(Cards[static_cast<size_t>(index)]) : 0;
}


// ---- the turn: ask the policy, then act ---------------------------------------------------

BotView BotController::View(int drawn) const {
    const BotPolicy& rules = policy ? *policy : NormalPolicy::Get();
    // A policy that remembers sees its own cards only as the seat was shown them (none at all
    // without a memory); the rules' bot reads them as they are.
    const bool fair = rules.Remembers();
    BotView v;
    if (fair) {
        v.hand = memory ? memory->SeenIn(Cards) : std::vector<int>(Cards.size(), BotView::kUnseen);
        for (size_t i = 0; i < Cards.size(); ++i)
            if (!Cards[i]) v.hand[i] = 0;
    } else {
        v.hand.reserve(Cards.size());
        for (int i = 0; i < static_cast<int>(Cards.size()); ++i) v.hand.push_back(IdAt(i));
    }
    v.knowing = CardsKnowing;
    v.pileTop = GM->LastCard ? table::IdOf(GM->LastCard) : 0;
    v.drawn = drawn;
    v.called = winner;
    if (GM->PC) v.otherHands.push_back(static_cast<int>(GM->PC->Cards.size()));
    for (const BotController* other : GM->BC)
        if (other != this) v.otherHands.push_back(static_cast<int>(other->Cards.size()));
    if (fair && memory) {
        auto add = [&](const std::vector<eng::GameObject*>& hand) {
            v.othersSeen.push_back(memory->SeenIn(hand));
            v.othersKept.push_back(memory->KeptIn(hand));
        };
        if (GM->PC) add(GM->PC->Cards);
        for (const BotController* other : GM->BC)
            if (other != this) add(other->Cards);
        v.unseen = memory->Unseen();
    }
    return v;
}

Decision BotController::Ask(const BotPolicy& rules, int drawn) const {
    BotView v = View(drawn);
    if (rules.WantsChance()) v.chance = eng::Random::Range(0, 100);
    return rules.Decide(v);
}

void BotController::GetNewCart() {
    const BotPolicy& rules = policy ? *policy : NormalPolicy::Get();
    const Decision first = Ask(rules, 0);
    if (first.act == Decision::Act::Wait) {
        StartCoroutine(AwaitDecision(0));
        return;
    }
    Begin(first);
}

eng::Sequence BotController::AwaitDecision(int drawn) {
    for (;;) {
        co_await eng::Wait(0.0);
        const Decision d = Ask(policy ? *policy : NormalPolicy::Get(), drawn);
        if (d.act == Decision::Act::Wait) continue;
        if (drawn) CarryOut(d);
        else Begin(d);
        co_return;
    }
}

void BotController::Begin(const Decision& first) {
    const BotPolicy& rules = policy ? *policy : NormalPolicy::Get();
    if (first.act == Decision::Act::EndRound) {
        GM->ShowAllCard();
        return;
    }
    score = first.total;
    if (first.act == Decision::Act::Scrow) {
        eng::Log::Info(" Scrowwwwwwwwwwwwwwwwwwwwwwwww " + gameObject->name);
        table::CallScrow(AsMover());
        GM->BotTurn(gameObject);
        winner = true;
        return;
    }
    // A basra: only on a card that is the pile top's equal (what the seat remembers is what
    // it was shown, so it always is).
    if (first.act == Decision::Act::Basra && GM->LastCard && first.slot >= 0 &&
        first.slot < static_cast<int>(Cards.size()) && Cards[static_cast<size_t>(first.slot)] &&
        IdAt(first.slot) == table::IdOf(GM->LastCard)) {
        WatingCart = nullptr; // it holds no card this turn (the last one's kept card is in the hand)
        removedCard = Cards[static_cast<size_t>(first.slot)];
        table::RightBasra(AsMover(), removedCard, first.slot);
        CardsKnowing = first.knowing;
        StartCoroutine(WaitAndBasra());
        return;
    }
    // A wrong basra, decided from afar: the penalty glides to the marker after the hand's cards.
    if (first.act == Decision::Act::WrongBasra && GM->LastCard && first.slot >= 0 &&
        first.slot < static_cast<int>(Cards.size()) && Cards[static_cast<size_t>(first.slot)] &&
        Cards.size() < CartPostion.size()) {
        WatingCart = nullptr;
        eng::GameObject* penalty = table::WrongBasra(AsMover(), Cards[static_cast<size_t>(first.slot)]);
        CardsKnowing = first.knowing;
        StartCoroutine(WaitAndPenalty(penalty, static_cast<int>(Cards.size())));
        return;
    }
    if (first.act == Decision::Act::TakePile && GM->LastCard && first.slot >= 0 &&
        first.slot < static_cast<int>(Cards.size())) {
        TakeInGround = true;
        CartElementNumper = first.slot;
        oldCard = Cards[static_cast<size_t>(first.slot)];
        WatingCart = table::TakePile(AsMover());
        StartCoroutine(WaitAndChoose(true));
        return;
    }

    WatingCart = table::Draw(AsMover());
    const Decision next = Ask(rules, table::IdOf(WatingCart));
    if (next.act == Decision::Act::Wait) StartCoroutine(AwaitDecision(table::IdOf(WatingCart)));
    else CarryOut(next);
}

// The drawn card's fate, as decided. A slot the hand does not have is a discard.
void BotController::CarryOut(const Decision& d) {
    CardsKnowing = d.knowing;
    const int count = static_cast<int>(Cards.size());
    const bool inHand = d.slot >= 0 && d.slot < count;
    if (memory && d.forget >= 0 && d.forget < count) memory->Forget(Cards[static_cast<size_t>(d.forget)]);
    lookAt_.clear();
    switch (d.act) {
    case Decision::Act::Swap: {
        takeFrom_ = d.takeFrom;
        takeSlot_ = d.takeSlot;
        const int give = d.slot >= 0 ? d.slot : eng::Random::Range(0, count);
        FirstCard = count > 0 && give < count ? Cards[static_cast<size_t>(give)] : nullptr;
        if (FirstCard) {
            BotCartPos = FirstCard->transform.position();
            BotCartRota = FirstCard->transform.eulerAngles();
        }
        StartCoroutine(WaitAndChange());
        return;
    }
    case Decision::Act::LookAll:
        if (d.slot >= 0 || !d.lookAt.empty()) AimLooks(d);
        StartCoroutine(WaitAndLook());
        return;
    case Decision::Act::LookOwn:
    case Decision::Act::LookOther:
        if (eng::GameObject* card = d.act == Decision::Act::LookOwn ? (inHand ? Cards[static_cast<size_t>(d.slot)] : nullptr)
                                                                     : OtherCard(d.takeFrom, d.takeSlot)) {
            lookAt_.push_back(card);
            StartCoroutine(WaitAndLook());
            return;
        }
        break;
    case Decision::Act::Throw:
        if (!inHand) break;
        // The thrown card leaves both lists now, so its glide out of the hand changes nothing
        // in the hand volume.
        removedCard = table::TakeOut(AsMover(), d.slot);
        StartCoroutine(WaitAndRemove());
        return;
    case Decision::Act::Keep:
        if (!inHand) break;
        CartElementNumper = d.slot;
        oldCard = Cards[static_cast<size_t>(d.slot)];
        StartCoroutine(WaitAndChoose(true));
        return;
    default: break;
    }
    StartCoroutine(WaitAndChoose(false));
}

// ---- every-frame handlers ---------------------------------------------------------------

// Discard: the held card goes on the pile by its clip alone.
void BotController::PassOr() {
    if (!PassOrNot) return;
    table::Discard(AsMover(), WatingCart, table::PileSound::Always);
    WatingCart = nullptr;
    PassOrNot = false;
}

// Keep: the held card glides into its slot while the replaced card glides to the pile.
void BotController::GetCard() {
    if (!TakeIt) return;
    if (!table::GlideKeep(AsMover(), WatingCart, oldCard, CartElementNumper)) return;
    table::LandKeep(AsMover(), oldCard, TakeInGround);
    TakeIt = false;
    TakeInGround = false;
}

// Throw: the chosen hand card glides onto the pile.
void BotController::RemoveCard() {
    if (!removedCard || !remove) return;
    if (!table::GlideThrow(AsMover(), removedCard)) return;
    table::LandThrow(AsMover(), removedCard);
    remove = false;
    removedCard = nullptr;
}

// Swap: each card glides to the place the other had when they were chosen.
void BotController::ChangeCard() {
    if (!FirstCard || !ScondCard) return;
    if (!table::GlideSwap(AsMover(), FirstCard, playerCartPos, PlayerCartRota, ScondCard, BotCartPos, BotCartRota)) return;
    table::LandSwap(AsMover());
    if (auto* rec = FirstCard->GetComponent<CardID>()) rec->Owner = nullptr;
    if (auto* rec = ScondCard->GetComponent<CardID>()) rec->Owner = nullptr;
    FirstCard = nullptr;
    ScondCard = nullptr;
    EndPower();
    GM->BotTurn(gameObject);
}

// ---- timed sequences --------------------------------------------------------------------

// The kept card is registered in the hand and the replaced one is gone from it.
bool BotController::KeepSettled() const {
    if (!GM->GameStart) return true;
    return table::IndexIn(Cards, WatingCart) >= 0 && table::IndexIn(Cards, oldCard) < 0;
}

eng::Sequence BotController::WaitAndChoose(bool GetOrPASS) {
    co_await eng::Wait(1.0);
    if (GetOrPASS) {
        TakeIt = true;
        table::ChooseKeep(AsMover(), WatingCart, CartElementNumper, TakeInGround);
    } else
        PassOrNot = true;
    co_await eng::Wait(1.0);
    // A keep still under way holds the hand-over until both cards are in place.
    if (GetOrPASS) {
        while (TakeIt) co_await eng::Wait(0.0);
        // The volume reports the card's arrival in the frame's trigger pass.
        for (int f = 0; f < kSettleFrames && !KeepSettled(); ++f) co_await eng::Wait(0.0);
    }
    GM->BotTurn(gameObject);
}

eng::Sequence BotController::WaitAndChange() {
    co_await eng::Wait(1.5);
    StartPower(table::PileSound::Silent);
    co_await eng::Wait(1.5);
    GetAllCard();
    // Nobody to swap with: the bot keeps its card and the turn moves on.
    if (!FirstCard || !ScondCard) {
        FirstCard = nullptr;
        ScondCard = nullptr;
        EndPower();
        GM->BotTurn(gameObject);
    } else {
        table::ChooseSwap(AsMover(), FirstCard, ScondCard);
    }
}

eng::Sequence BotController::WaitAndLook() {
    co_await eng::Wait(1.0);
    StartPower(table::PileSound::OnAnotherCard);
    co_await eng::Wait(0.5);
    BotLook();
    co_await eng::Wait(1.5);
    EndPower();
    GM->BotTurn(gameObject);
}

// A basra: the card chosen (already out of the hand) glides onto its equal.
eng::Sequence BotController::WaitAndBasra() {
    co_await eng::Wait(1.5);
    remove = true;
    co_await eng::Wait(1.5);
    while (remove) co_await eng::Wait(0.0);
    GM->BotTurn(gameObject);
}

eng::Sequence BotController::WaitAndPenalty(eng::GameObject* penalty, int slot) {
    while (penalty && !table::GlidePenalty(AsMover(), penalty, slot)) co_await eng::Wait(0.0);
    GM->BotTurn(gameObject);
    if (penalty) table::AddToHand(AsMover(), penalty);
}

eng::Sequence BotController::WaitAndRemove() {
    co_await eng::Wait(2.0);
    StartPower(table::PileSound::OnAnotherCard);
    co_await eng::Wait(1.5);
    remove = true;
    table::Throw(AsMover(), removedCard);
    co_await eng::Wait(1.5);
    // A throw still gliding holds the hand-over until the card is on the pile.
    while (remove) co_await eng::Wait(0.0);
    EndPower();
    GM->BotTurn(gameObject);
}

// ---- powers ----------------------------------------------------------------------------

// The held card goes on the pile with its power: the discard, then the power's start.
void BotController::StartPower(table::PileSound sound) {
    powerCard_ = WatingCart;
    table::Discard(AsMover(), WatingCart, sound);
    WatingCart = nullptr;
    table::StartPower(AsMover(), powerCard_);
}

void BotController::EndPower() { table::EndPower(AsMover(), powerCard_); }

// ---- swap target and look ---------------------------------------------------------------

void BotController::PickSwapTarget() {
    eng::Log::Info("here-1");
    ScondCard = nullptr;
    if (AllCards.empty()) return;
    // The card the policy chose, if it is still there; otherwise any, by chance.
    if (eng::GameObject* chosen = ChosenTarget()) {
        ScondCard = chosen;
        playerCartPos = ScondCard->transform.position();
        PlayerCartRota = ScondCard->transform.eulerAngles();
        return;
    }
    const int i = eng::Random::Range(0, static_cast<int>(AllCards.size()));
    ScondCard = AllCards[static_cast<size_t>(i)];
    playerCartPos = ScondCard->transform.position();
    PlayerCartRota = ScondCard->transform.eulerAngles();
}

eng::GameObject* BotController::ChosenTarget() const { return OtherCard(takeFrom_, takeSlot_); }

std::vector<const std::vector<eng::GameObject*>*> BotController::OtherHands() const {
    std::vector<const std::vector<eng::GameObject*>*> hands;
    if (GM->PC) hands.push_back(&GM->PC->Cards);
    for (const BotController* other : GM->BC)
        if (other != this) hands.push_back(&other->Cards);
    return hands;
}

eng::GameObject* BotController::OtherCard(int from, int slot) const {
    if (from < 0 || slot < 0) return nullptr;
    const auto hands = OtherHands();
    if (from >= static_cast<int>(hands.size())) return nullptr;
    const auto& hand = *hands[static_cast<size_t>(from)];
    return slot < static_cast<int>(hand.size()) ? hand[static_cast<size_t>(slot)] : nullptr;
}

// The 12's looks as the policy aimed them, in the order the bot looks (the human's hand, then
// every bot's, its own included); a hand it left to chance gets a card by chance.
void BotController::AimLooks(const Decision& d) {
    auto aim = [this](const std::vector<eng::GameObject*>& hand, int slot) {
        if (hand.empty()) return;
        if (slot < 0 || slot >= static_cast<int>(hand.size()) || !hand[static_cast<size_t>(slot)])
            slot = eng::Random::Range(0, static_cast<int>(hand.size()));
        lookAt_.push_back(hand[static_cast<size_t>(slot)]);
    };
    auto slotFor = [&d](size_t other) { return other < d.lookAt.size() ? d.lookAt[other] : -1; };
    size_t other = 0;
    aim(GM->PC->Cards, slotFor(other++));
    for (BotController* bot : GM->BC) aim(bot->Cards, bot == this ? d.slot : slotFor(other++));
}

// Every card of every other player is a candidate, once; the last pick stands.
void BotController::GetAllCard() {
    AllCards.clear();
    for (eng::GameObject* card : GM->PC->Cards)
        if (card) AllCards.push_back(card);
    eng::Log::Info("here-3");
    if (GM->BC.size() > 1) {
        for (BotController* other : GM->BC) {
            if (other == this) continue;
            eng::Log::Info("here");
            for (eng::GameObject* card : other->Cards) {
                if (!card) continue;
                AllCards.push_back(card);
                eng::Log::Info("here-0");
            }
            PickSwapTarget();
        }
    } else {
        PickSwapTarget();
    }
}

// One random card of every hand plays the look clip; the rules' bot learns nothing from it.
// A look the policy aimed (a 7 or 8 at an own card, a 9 or 10 at another's, a 12's) shows the
// cards it chose, those still in a hand.
void BotController::BotLook() {
    auto show = [this](eng::GameObject* card) { table::Look(AsMover(), card); };
    if (!lookAt_.empty()) {
        for (eng::GameObject* card : lookAt_)
            if (card && GM->SeatHolding(card) >= 0) show(card);
        lookAt_.clear();
        return;
    }
    auto lookAt = [&](const std::vector<eng::GameObject*>& hand) {
        if (hand.empty()) return;
        show(hand[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(hand.size())))]);
    };
    lookAt(GM->PC->Cards);
    for (BotController* bot : GM->BC) lookAt(bot->Cards);
}
