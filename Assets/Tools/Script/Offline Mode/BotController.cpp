// A computer player: its turn decision over the cards it knows, the four every-frame
// handlers that carry a move out (discard, keep, throw, swap) and the timed sequences that
// pace the move so the human can follow it.
//
// What a bot knows: the leading `CardsKnowing` entries of `Cards`; it reads their IDs.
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
#include "BotController.h"

#include <string>

#include "BotLevels.h"
#include "BotPolicy.h"
#include "CardID.h"
#include "GameMaster.h"
#include "PlayerControl.h"
#include "SceneNames.h"
#include "TablePlumbing.h"
#include "TableRules.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"

namespace {
constexpr float kBotGlideSpeed = 7.0f;
constexpr int kSettleFrames = 2; // frames a landed keep may wait for the hand volume
}  // namespace

void BotController::Start() {
    GM = table::FindGameMaster();
    AS = gameObject->GetComponent<eng::AudioSource>();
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
    BotView v;
    v.hand.reserve(Cards.size());
    for (int i = 0; i < static_cast<int>(Cards.size()); ++i) v.hand.push_back(IdAt(i));
    v.knowing = CardsKnowing;
    v.pileTop = GM->LastCard ? table::IdOf(GM->LastCard) : 0;
    v.drawn = drawn;
    v.called = winner;
    if (GM->PC) v.otherHands.push_back(static_cast<int>(GM->PC->Cards.size()));
    for (const BotController* other : GM->BC)
        if (other != this) v.otherHands.push_back(static_cast<int>(other->Cards.size()));
    const BotPolicy& rules = policy ? *policy : NormalPolicy::Get();
    if (rules.Remembers() && memory) {
        v.seen = memory->SeenIn(Cards);
        if (GM->PC) v.othersSeen.push_back(memory->SeenIn(GM->PC->Cards));
        for (const BotController* other : GM->BC)
            if (other != this) v.othersSeen.push_back(memory->SeenIn(other->Cards));
    }
    if (rules.WantsChance()) v.chance = eng::Random::Range(0, 100);
    return v;
}

void BotController::GetNewCart() {
    const BotPolicy& rules = policy ? *policy : NormalPolicy::Get();
    const Decision first = rules.Decide(View(0));
    if (first.act == Decision::Act::Wait) {
        StartCoroutine(AwaitDecision(0));
        return;
    }
    Begin(first);
}

eng::Sequence BotController::AwaitDecision(int drawn) {
    for (;;) {
        co_await eng::Wait(0.0);
        const BotPolicy& rules = policy ? *policy : NormalPolicy::Get();
        const Decision d = rules.Decide(View(drawn));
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
        table::PlayDefaultClip(gameObject->GetChild(1));
        Announce(Move::ScrowCall);
        GM->BotTurn(gameObject);
        winner = true;
        return;
    }
    if (first.act == Decision::Act::TakePile && GM->LastCard && first.slot >= 0 &&
        first.slot < static_cast<int>(Cards.size())) {
        WatingCart = GM->LastCard;
        TakeInGround = true;
        CartElementNumper = first.slot;
        oldCard = Cards[static_cast<size_t>(first.slot)];
        Announce(Move::TakePile, WatingCart);
        StartCoroutine(WaitAndChoose(true));
        return;
    }

    WatingCart = table::DrawFromDeck(*GM);
    Announce(Move::Draw, WatingCart);
    table::PlayClip(WatingCart, botAnimation[0]);
    table::PlaySound(AS, soundEffect, 0);
    const Decision next = rules.Decide(View(table::IdOf(WatingCart)));
    if (next.act == Decision::Act::Wait) StartCoroutine(AwaitDecision(table::IdOf(WatingCart)));
    else CarryOut(next);
}

// The drawn card's fate, as decided. A slot the hand does not have is a discard.
void BotController::CarryOut(const Decision& d) {
    CardsKnowing = d.knowing;
    const int count = static_cast<int>(Cards.size());
    const bool inHand = d.slot >= 0 && d.slot < count;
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
    case Decision::Act::LookAll: StartCoroutine(WaitAndLook()); return;
    case Decision::Act::Throw:
        if (!inHand) break;
        // The thrown card leaves both lists now, so its glide out of the hand changes nothing
        // in the hand volume.
        removedCard = Cards[static_cast<size_t>(d.slot)];
        Cards.erase(Cards.begin() + d.slot);
        CartPostion.erase(CartPostion.begin() + d.slot);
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
    LayHeldCard(PileSound::Always);
    PassOrNot = false;
}

// Keep: the held card glides into its slot while the replaced card glides to the pile.
void BotController::GetCard() {
    if (!TakeIt) return;
    const bool inSlot =
        table::GlideTo(WatingCart, CartPostion[static_cast<size_t>(CartElementNumper)], kBotGlideSpeed);
    const bool onPile = table::GlideTo(oldCard, PassCard, kBotGlideSpeed);
    if (!(inSlot && onPile)) return;
    if (!TakeInGround) {
        LayOnPile(oldCard, PileSound::OnAnotherCard);
    } else {
        // Taken from the pile: the old top is in the hand now, so nothing goes under.
        if (GM->LastCard) table::PlaySound(AS, soundEffect, 1);
        GM->LastCard = oldCard;
    }
    TakeIt = false;
    TakeInGround = false;
}

// Throw: the chosen hand card glides onto the pile.
void BotController::RemoveCard() {
    if (!removedCard || !remove) return;
    if (!table::GlideTo(removedCard, PassCard, kBotGlideSpeed)) return;
    LayOnPile(removedCard, PileSound::OnAnotherCard);
    remove = false;
    removedCard = nullptr;
}

// Swap: each card glides to the place the other had when they were chosen.
void BotController::ChangeCard() {
    if (!FirstCard || !ScondCard) return;
    if (!table::Exchange(FirstCard, playerCartPos, PlayerCartRota, ScondCard, BotCartPos, BotCartRota, kBotGlideSpeed))
        return;
    table::PlaySound(AS, soundEffect, 1);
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
        Announce(Move::Keep, WatingCart, oldCard, TakeInGround);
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
    StartPower(PileSound::Silent);
    co_await eng::Wait(1.5);
    GetAllCard();
    // Nobody to swap with: the bot keeps its card and the turn moves on.
    if (!FirstCard || !ScondCard) {
        FirstCard = nullptr;
        ScondCard = nullptr;
        EndPower();
        GM->BotTurn(gameObject);
    } else {
        Announce(Move::Swap, FirstCard, ScondCard);
    }
}

eng::Sequence BotController::WaitAndLook() {
    co_await eng::Wait(1.0);
    StartPower(PileSound::OnAnotherCard);
    co_await eng::Wait(0.5);
    BotLook();
    co_await eng::Wait(1.5);
    EndPower();
    GM->BotTurn(gameObject);
}

eng::Sequence BotController::WaitAndRemove() {
    co_await eng::Wait(2.0);
    StartPower(PileSound::OnAnotherCard);
    co_await eng::Wait(1.5);
    remove = true;
    Announce(Move::Throw, removedCard);
    co_await eng::Wait(1.5);
    // A throw still gliding holds the hand-over until the card is on the pile.
    while (remove) co_await eng::Wait(0.0);
    EndPower();
    GM->BotTurn(gameObject);
}

// ---- the journal of moves ----------------------------------------------------------------

void BotController::Announce(Move move, const eng::GameObject* card, const eng::GameObject* other,
                             bool fromPile) const {
    GM->Announce(gameObject, move, card, other, fromPile);
}

// The held card goes on the pile with its power: the discard, then the power's start.
void BotController::StartPower(PileSound sound) {
    powerCard_ = WatingCart;
    LayHeldCard(sound);
    Announce(Move::PowerStarted, powerCard_);
}

void BotController::LayHeldCard(PileSound sound) {
    Announce(Move::Discard, WatingCart);
    if (sound == PileSound::Always) table::PlaySound(AS, soundEffect, 1);
    table::PlayClip(WatingCart, botAnimation[1]);
    LayOnPile(WatingCart, sound == PileSound::Always ? PileSound::Silent : sound);
    WatingCart = nullptr;
}

void BotController::LayOnPile(eng::GameObject* card, PileSound sound) {
    const bool onAnother = table::DiscardOntoPile(*GM, card);
    if (sound == PileSound::Always || (sound == PileSound::OnAnotherCard && onAnother))
        table::PlaySound(AS, soundEffect, 1);
}

void BotController::EndPower() {
    if (!powerCard_) return;
    Announce(Move::PowerEnded, powerCard_);
    powerCard_ = nullptr;
}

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

eng::GameObject* BotController::ChosenTarget() const {
    if (takeFrom_ < 0 || takeSlot_ < 0) return nullptr;
    std::vector<const std::vector<eng::GameObject*>*> hands;
    if (GM->PC) hands.push_back(&GM->PC->Cards);
    for (const BotController* other : GM->BC)
        if (other != this) hands.push_back(&other->Cards);
    if (takeFrom_ >= static_cast<int>(hands.size())) return nullptr;
    const auto& hand = *hands[static_cast<size_t>(takeFrom_)];
    return takeSlot_ < static_cast<int>(hand.size()) ? hand[static_cast<size_t>(takeSlot_)] : nullptr;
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

// One random card of every hand plays the look clip; the bot learns nothing from it.
void BotController::BotLook() {
    auto lookAt = [this](const std::vector<eng::GameObject*>& hand) {
        if (hand.empty()) return;
        eng::GameObject* card = hand[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(hand.size())))];
        Announce(Move::Look, card);
        table::PlayClip(card, names::clip::kBotLook);
    };
    lookAt(GM->PC->Cards);
    for (BotController* bot : GM->BC) lookAt(bot->Cards);
}
