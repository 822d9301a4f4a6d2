// The human's turn. Every frame seven handlers run in a fixed order; each acts only while its
// mode flag is set, reads the tap for itself (its own ray, first hit only) and clears its flag
// when its step is done:
//   1 GetNewCart   CanPlay            draw, pick up the pile top, or open the basra prompt
//   2 PassOr       PassOrNot; lookInYourCart; lookInAnotherCard
//   3 GetCard      PassOrNot; TakeInGround; TakeIt; TakeItFromGround
//   4 ChangeCard   change             the swap of a discarded 11
//   5 Looking      look               the look at every hand of a discarded 12
//   6 Removing     remove; removedCard the throw of a discarded 13, and a correct basra
//   7 GetNotBasra  GetLastCardBasra   the penalty card of a wrong basra
// A tap is offered to every section whose flag is set when it runs; the sections want
// different tags or different card lists, so one tap makes at most one move.
//
// Holes mended here, where the plain rules would lose a card or leave the turn stuck:
// - A wrong basra while the pile holds only its top card (nothing underneath): there is no
//   earlier discard to bring back as the top. The top goes into the hand as the penalty and
//   the pile is left empty (`GM->LastCard` none); every later discard onto the pile tests for
//   an empty pile, so play goes on as at the start of a round.
// - A power with nobody to use it on. A look at another player's card (9, 10) when no bot
//   holds a card, a swap (11) when no bot or the human holds no card, a look at the own hand
//   (7, 8) or a throw (13) with an empty own hand: no tap could ever end them. Such a power
//   ends the turn at once (prompt hidden, highlights off, turn handed over, "here").
// - The look at every hand (12) when some hand is empty: an empty hand needs no look, so the
//   look ends when every hand that holds a card has been looked at (at once if none does).
// - A swap whose bot card still carries the human's owner mark. The mark is left on the human's
//   cards by an earlier swap or look; such a card can reach a bot through the pile. The own-card
//   tap does not take it (it is not in the hand), and the bot-card tap refused it for its mark,
//   so a lit bot card ignored the tap (and the swap was stuck if it was the only one). A card in
//   a bot's hand is now always a valid second card.
// - The basra's search for the marker under the hand's last card finds none when that card
//   does not lie exactly on a marker: the penalty card would land on marker 0 (or whatever the
//   last search found) on top of a hand card, and the hand's lists would go out of step. The
//   penalty then takes the marker that follows the hand's entries (entry n of the lists for a
//   hand of n cards), and the basra is refused ("Sorry No Bassra More") when there is none.
// - A basra answer with the prompt already closed does nothing (the answers live on the prompt).
// - A deck tap with an empty deck draws nothing (the round ends at the hand-over before that).
//
// Sections: small shared steps; the seven handlers (1 to 7, as above); the turn's state, for
// readers.
#include "PlayerControl.h"

#include <string>

#include "BotController.h"
#include "CardID.h"
#include "GameMaster.h"
#include "PlayerInfo.h"
#include "SceneNames.h"
#include "TableMoves.h"
#include "TablePlumbing.h"
#include "TableRules.h"
#include "platform/log/Log.h"

namespace {

using eng::GameObject;

const char* const kLookOwnText = "Select One of your Cards\nto see it..";
const char* const kLookOtherText = "Select One Card\nfrom another Player\nto see it..";
const char* const kSwapText = "Swap a Card with\nanother Player..";
const char* const kLookAllText = "Look at one Card\nfrom each Players\nand also your Cards";
const char* const kThrowText = "Throw a card from\nyour Cards..";

bool Tagged(const GameObject* o, const char* tag) { return o && o->CompareTag(tag); }

CardID* RecordOf(const GameObject* card) { return card ? card->GetComponent<CardID>() : nullptr; }

bool HoldsACard(const std::vector<GameObject*>& hand) {
    for (GameObject* c : hand)
        if (c) return true;
    return false;
}

} // namespace

void PlayerControl::Start() {
    GM = table::FindGameMaster();
    AS = gameObject->GetComponent<eng::AudioSource>();
}

void PlayerControl::Update() {
    GetNewCart();
    PassOr();
    GetCard();
    ChangeCard();
    Looking();
    Removing();
    GetNotBasra();
}

// ---- small shared steps -------------------------------------------------------------------

table::Mover PlayerControl::AsMover() {
    static const table::MoveStyle style = table::HumanStyle();
    return table::Mover{GM, gameObject, &Cards, &CartPostion, AS, &soundEffect, PassCard, &style};
}

void PlayerControl::EndPower() { table::EndPower(AsMover(), powerCard_); }

void PlayerControl::HandOver() {
    EndPower();
    GM->BotTurn(gameObject);
    eng::Log::Info("here");
}

void PlayerControl::ShowPrompt(const char* text) {
    CardInfo->text = text;
    CardInfo->gameObject->SetActive(true);
}

void PlayerControl::HidePrompt() { CardInfo->gameObject->SetActive(false); }

int PlayerControl::OwnSlotOf(const GameObject* hit) const {
    if (!Tagged(hit, names::tag::kCard)) return -1;
    return table::IndexIn(Cards, hit);
}

BotController* PlayerControl::BotHolding(const GameObject* hit) const {
    if (!Tagged(hit, names::tag::kCard)) return nullptr;
    for (BotController* bot : GM->BC)
        if (table::IndexIn(bot->Cards, hit) >= 0) return bot;
    return nullptr;
}

bool PlayerControl::AnyBotCard() const {
    for (BotController* bot : GM->BC)
        if (HoldsACard(bot->Cards)) return true;
    return false;
}

// ---- 1. the open turn ---------------------------------------------------------------------

void PlayerControl::GetNewCart() {
    if (!CanPlay) return;

    // The own cards are the basra candidates as long as there is a pile top.
    if (GM->LastCard) table::SetHighlights(Cards, true);

    if (GameObject* hit = table::TappedObject(); Tagged(hit, names::tag::kDeck) && !GM->Cards.empty()) DrawCard(hit);
    if (GameObject* hit = table::TappedObject();
        Tagged(hit, names::tag::kCard) && hit == GM->LastCard && table::TakeableFromPile(table::IdOf(hit)))
        PickUpPileTop(hit);
    if (GameObject* hit = table::TappedObject(); Tagged(hit, names::tag::kCard)) OfferBasra(hit);
}

// Deck tap: the drawn card turns up for the human, to keep or to discard.
void PlayerControl::DrawCard(GameObject* deck) {
    GameObject* card = table::Draw(AsMover());
    GM->InLand->GetChild(0)->SetActive(false);
    if (GM->LastCard) table::SetHighlight(GM->LastCard, false);
    table::SetHighlight(card, true);
    WatingCart = card;
    if (GameObject* glow = deck->GetChild(0)) glow->SetActive(false);
    PassOrNot = true;
    PassCard->SetActive(true);
    CanPlay = false;
}

// Pile-top tap (on a card that may be taken): the top is lifted, to keep or to put back.
void PlayerControl::PickUpPileTop(GameObject* top) {
    WatingCart = table::TakePile(AsMover());
    table::SetHighlight(top, false);
    GM->InLand->GetChild(0)->SetActive(false);
    TakeInGround = true;
    CanPlay = false;
}

// Own-card tap: the basra prompt opens (only with a pile top to match).
void PlayerControl::OfferBasra(GameObject* own) {
    if (!BasraOffered) return;
    for (size_t i = 0; i < Cards.size(); ++i) {
        if (Cards[i] != own || !GM->LastCard) continue;
        CanPlay = false;
        BasraMassege->SetActive(true);
        BasraPosInMyCard = static_cast<int>(i);
        BasraCardRemove = own;
        BasraSame = table::IdOf(own) == table::IdOf(GM->LastCard);
        if (BasraSame) break;
    }
}

// ---- 2. discard, and the two single looks --------------------------------------------------

void PlayerControl::PassOr() {
    if (PassOrNot && Tagged(table::TappedObject(), names::tag::kPass)) {
        table::Discard(AsMover(), WatingCart, table::PileSound::Twice);
        if (table::PowerOf(table::IdOf(WatingCart)) != table::Power::None) {
            powerCard_ = WatingCart;
            table::StartPower(AsMover(), WatingCart);
        }
        switch (table::PowerOf(table::IdOf(WatingCart))) {
        case table::Power::Swap: StartSwap(); break;
        case table::Power::LookAll: StartLookAll(); break;
        case table::Power::Throw: StartThrow(); break;
        case table::Power::LookOwn: StartLookOwn(); break;
        case table::Power::LookOther: StartLookOther(); break;
        case table::Power::None: DiscardWithoutPower(); break;
        }
        return; // the looks do not see the tap that discarded
    }
    if (lookInYourCart && LookAtOwnCard()) return;
    if (lookInAnotherCard) LookAtBotCard();
}

// The discarded card lies on the pile now. The 11, 12 and 13 stay lit and held until their
// power is done.
void PlayerControl::StartSwap() {
    GM->SelectShadowBots(true);
    change = true;
    for (GameObject* c : Cards) {
        table::SetHighlight(c, true);
        if (CardID* rec = RecordOf(c)) rec->Owner = gameObject;
    }
    PassOrNot = false;
    PassCard->SetActive(false);
    ShowPrompt(kSwapText);
}

void PlayerControl::StartLookAll() {
    DoneCardLooking = 0;
    PassOrNot = false;
    PassCard->SetActive(false);
    LookCard();
    ShowPrompt(kLookAllText);
}

void PlayerControl::StartThrow() {
    PassOrNot = false;
    PassCard->SetActive(false);
    table::SetHighlights(Cards, true);
    ShowPrompt(kThrowText);
    remove = true;
}

// Every other card leaves the human's hold at once.
void PlayerControl::LayDownDrawnCard() {
    table::SetHighlight(WatingCart, false);
    WatingCart = nullptr;
    PassCard->SetActive(false);
}

void PlayerControl::StartLookOwn() {
    LayDownDrawnCard();
    ShowPrompt(kLookOwnText);
    table::SetHighlights(Cards, true);
    lookInYourCart = true;
    PassOrNot = false;
}

void PlayerControl::StartLookOther() {
    LayDownDrawnCard();
    table::SetHighlights(Cards, false);
    GM->SelectShadowBots(true);
    ShowPrompt(kLookOtherText);
    lookInAnotherCard = true;
    PassOrNot = false;
}

void PlayerControl::DiscardWithoutPower() {
    LayDownDrawnCard();
    table::SetHighlights(Cards, false);
    HandOver();
    PassOrNot = false;
}

// The look at an own card (7, 8). True when it ended this frame.
bool PlayerControl::LookAtOwnCard() {
    if (!HoldsACard(Cards)) { // nothing to look at
        lookInYourCart = false;
        HidePrompt();
        HandOver();
        return true;
    }
    GameObject* hit = table::TappedObject();
    if (OwnSlotOf(hit) < 0) return false;
    table::Look(AsMover(), hit);
    table::SetHighlights(Cards, false);
    lookInYourCart = false;
    HidePrompt();
    HandOver();
    return true;
}

// The look at a card of another player (9, 10).
void PlayerControl::LookAtBotCard() {
    if (!AnyBotCard()) { // no bot holds a card to look at
        GM->SelectShadowBots(false);
        lookInAnotherCard = false;
        HidePrompt();
        HandOver();
        return;
    }
    GameObject* hit = table::TappedObject();
    if (!BotHolding(hit)) return;
    table::Look(AsMover(), hit);
    GM->SelectShadowBots(false);
    lookInAnotherCard = false;
    HidePrompt();
    HandOver();
}

// ---- 3. keeping a card ---------------------------------------------------------------------

// The card in play will replace the card in slot i; nothing is highlighted any more.
void PlayerControl::ChooseSlot(int i, bool fromPile) {
    table::SetHighlight(WatingCart, false);
    CartElementNumper = i;
    oldCard = table::ChooseKeep(AsMover(), WatingCart, i, fromPile);
    table::SetHighlights(Cards, false);
}

void PlayerControl::GetCard() {
    // Slot choice after a draw.
    if (PassOrNot) {
        GameObject* hit = table::TappedObject();
        if (const int i = OwnSlotOf(hit); i >= 0) {
            ChooseSlot(i, false);
            PassOrNot = false;
            TakeIt = true;
            return; // the glides begin next frame
        }
    }

    // Slot choice, or the cancel, after a pile pick.
    if (TakeInGround) {
        GameObject* hit = table::TappedObject();
        if (const int i = OwnSlotOf(hit); i >= 0) {
            ChooseSlot(i, true);
            TakeItFromGround = true;
            TakeInGround = false;
            return;
        }
        if (Tagged(hit, names::tag::kBackground)) {
            table::SetHighlights(Cards, false);
            table::PutBack(AsMover(), WatingCart);
            table::SetHighlight(GM->LastCard, true);
            GM->InLand->GetChild(0)->SetActive(true);
            WatingCart = nullptr;
            TakeInGround = false;
            CanPlay = true;
        }
    }

    // The keep: the card in play glides to the slot, the replaced card to the pile.
    if ((TakeIt || TakeItFromGround) && table::GlideKeep(AsMover(), WatingCart, oldCard, CartElementNumper)) FinishKeep();
}

// The replaced card is the new pile top.
void PlayerControl::FinishKeep() {
    PassCard->SetActive(false);
    table::LandKeep(AsMover(), oldCard, TakeItFromGround);
    oldCard = nullptr;
    WatingCart = nullptr;
    TakeInGround = false;
    TakeIt = false;
    TakeItFromGround = false;
    HandOver();
}

// ---- 4. the swap ---------------------------------------------------------------------------

void PlayerControl::ChangeCard() {
    if (!change) return;

    if (!ScondCard) {
        if (!HoldsACard(Cards) || !AnyBotCard()) { // nothing to swap with
            FirstCard = nullptr;
            HidePrompt();
            GM->SelectShadowBots(false);
            for (GameObject* c : Cards) {
                table::SetHighlightColor(c, eng::Colors::white);
                table::SetHighlight(c, false);
            }
            HandOver();
            change = false;
            return;
        }
        GameObject* hit = table::TappedObject();
        if (Tagged(hit, names::tag::kCard)) {
            CardID* rec = RecordOf(hit);
            const GameObject* owner = rec ? rec->Owner : nullptr;
            if (owner == gameObject && table::IndexIn(Cards, hit) >= 0) {
                // The own card: the choice (and its red mark) may move until a bot card is chosen.
                for (GameObject* c : Cards) table::SetHighlightColor(c, eng::Colors::white);
                playerCartPos = hit->transform.position();
                PlayerCartRota = hit->transform.eulerAngles();
                FirstCard = hit;
                table::SetHighlightColor(hit, eng::Colors::red);
            } else if (FirstCard && BotHolding(hit)) {
                ScondCard = hit;
                table::ChooseSwap(AsMover(), FirstCard, ScondCard);
                BotCartPos = hit->transform.position();
                BotCartRota = hit->transform.eulerAngles();
                HidePrompt();
                if (CardID* first = RecordOf(FirstCard)) first->Owner = nullptr;
                GM->SelectShadowBots(false);
                for (GameObject* c : Cards) {
                    table::SetHighlightColor(c, eng::Colors::white);
                    table::SetHighlight(c, false);
                }
            }
        }
    }

    // Exchange: each card glides to where the other lay when it was chosen.
    if (FirstCard && ScondCard) {
        if (table::GlideSwap(AsMover(), FirstCard, BotCartPos, BotCartRota, ScondCard, playerCartPos, PlayerCartRota)) {
            FirstCard = nullptr;
            ScondCard = nullptr;
            table::LandSwap(AsMover());
            HandOver();
            change = false;
        }
    }
}

// ---- 5. the look at every hand -------------------------------------------------------------

void PlayerControl::LookCard() {
    AllCards.clear();
    GM->SelectShadowBots(true);
    looksNeeded_ = 0;
    for (GameObject* c : Cards) {
        if (!c) continue;
        table::SetHighlight(c, true);
        if (CardID* rec = RecordOf(c)) {
            rec->CanPlip = true;
            rec->Owner = gameObject;
        }
    }
    if (HoldsACard(Cards)) looksNeeded_ += 1;
    for (BotController* bot : GM->BC) {
        for (GameObject* c : bot->Cards) {
            if (!c) continue;
            AllCards.push_back(c);
            if (CardID* rec = RecordOf(c)) {
                rec->CanPlip = true;
                rec->Owner = bot->gameObject;
            }
        }
        if (HoldsACard(bot->Cards)) looksNeeded_ += 1;
    }
    look = true;
}

void PlayerControl::Looking() {
    if (!look) return;
    if (DoneCardLooking < looksNeeded_) {
        GameObject* hit = table::TappedObject();
        CardID* rec = Tagged(hit, names::tag::kCard) ? RecordOf(hit) : nullptr;
        if (!rec || !rec->CanPlip) return;
        DoneCardLooking += 1;
        table::Look(AsMover(), hit);
        const std::vector<GameObject*>* hand = nullptr;
        if (rec->Owner == gameObject) {
            hand = &Cards;
        } else {
            for (BotController* bot : GM->BC)
                if (bot->gameObject == rec->Owner) hand = &bot->Cards;
        }
        if (hand) {
            for (GameObject* c : *hand) {
                if (!c) continue;
                table::SetHighlight(c, false);
                if (CardID* r = RecordOf(c)) r->CanPlip = false;
            }
        }
    }
    if (DoneCardLooking >= looksNeeded_) {
        look = false;
        HidePrompt();
        HandOver();
    }
}

// ---- 6. the throw (and a correct basra) ----------------------------------------------------

void PlayerControl::Removing() {
    if (remove) {
        if (!HoldsACard(Cards)) { // nothing to throw
            remove = false;
            HidePrompt();
            HandOver();
            return;
        }
        GameObject* hit = table::TappedObject();
        if (const int i = OwnSlotOf(hit); i >= 0) {
            removedCard = table::ChooseThrow(AsMover(), i);
            remove = false;
            table::SetHighlights(Cards, false);
            return; // the glide starts next frame
        }
    }

    if (removedCard && table::GlideThrow(AsMover(), removedCard)) {
        HandOver();
        HidePrompt();
        if (Cards.size() <= 0) {
            eng::Log::Info("Scroooow");
            playerInfo->GetScrow();
        }
        table::LandThrow(AsMover(), removedCard);
        table::SetHighlight(removedCard, false);
        removedCard = nullptr;
    }
}

// ---- 7. the basra --------------------------------------------------------------------------

void PlayerControl::basra(bool yesOrNo) {
    if (!BasraMassege || !BasraMassege->activeSelf()) return;
    if (BasraJudge && BasraJudge(yesOrNo)) return;

    // A penalty card needs the marker after the one under the hand's last card.
    bool found = false;
    GameObject* last = Cards.empty() ? nullptr : Cards.back();
    for (size_t i = 0; last && i < CartPostion.size(); ++i) {
        if (!table::Arrived(last, CartPostion[i]->transform.position())) continue;
        found = true;
        eng::Log::Info(" Find Last card " + std::to_string(i));
        if (i + 1 >= CartPostion.size()) {
            RefuseBasra();
            return;
        }
        LastCardPosBasra = static_cast<int>(i + 1);
    }
    if (!found) {
        // The last card is off its marker: the penalty takes the marker after the hand's entries.
        if (Cards.size() >= CartPostion.size()) {
            RefuseBasra();
            return;
        }
        LastCardPosBasra = static_cast<int>(Cards.size());
    }

    if (!yesOrNo) {
        eng::Log::Info("Click No");
        BasraMassege->SetActive(false);
        CanPlay = true;
        return;
    }

    BasraMassege->SetActive(false);
    CanPlay = false;
    table::SetHighlights(Cards, false);
    table::SetHighlight(GM->LastCard, false);
    GM->InLand->GetChild(0)->SetActive(false);
    if (BasraSame)
        RightBasra();
    else
        WrongBasra();
}

// The card matches the pile top: it is thrown onto the pile (the glide is Removing's).
void PlayerControl::RightBasra() {
    eng::Log::Info("Basra Same");
    table::RightBasra(AsMover(), BasraCardRemove, BasraPosInMyCard);
    removedCard = BasraCardRemove;
}

// The card does not match: it turns up for a moment, and the pile top comes into the hand as
// a penalty (the glide is GetNotBasra's) while the card under it becomes the top again.
void PlayerControl::WrongBasra() {
    eng::Log::Info("Noo Basra");
    GetLastCardBasra = table::WrongBasra(AsMover(), BasraCardRemove);
}

void PlayerControl::RefuseBasra() {
    eng::Log::Info("Sorry No Bassra More");
    BasraMassege->SetActive(false);
    CanPlay = true;
}

void PlayerControl::GetNotBasra() {
    if (!GetLastCardBasra) return;
    if (table::GlidePenalty(AsMover(), GetLastCardBasra, LastCardPosBasra)) {
        GM->BotTurn(gameObject);
        table::AddToHand(AsMover(), GetLastCardBasra);
        GetLastCardBasra = nullptr;
    }
}

// ---- the turn's state, for readers -----------------------------------------------------

HumanTurns HumanTurnsSet(const PlayerControl& pc) {
    HumanTurns on;
    if (pc.BasraMassege && pc.BasraMassege->activeSelf()) on.push_back(HumanTurn::Prompt);
    if (pc.CanPlay) on.push_back(HumanTurn::Open);
    if (pc.PassOrNot) on.push_back(HumanTurn::Drawn);
    if (pc.TakeInGround) on.push_back(HumanTurn::Picked);
    if (pc.TakeIt) on.push_back(HumanTurn::Keeping);
    if (pc.TakeItFromGround) on.push_back(HumanTurn::KeepingFromPile);
    if (pc.lookInYourCart) on.push_back(HumanTurn::LookOwn);
    if (pc.lookInAnotherCard) on.push_back(HumanTurn::LookOther);
    if (pc.change) on.push_back(HumanTurn::Swap);
    if (pc.look) on.push_back(HumanTurn::LookAll);
    if (pc.remove || pc.removedCard) on.push_back(HumanTurn::Throw);
    if (pc.GetLastCardBasra) on.push_back(HumanTurn::Penalty);
    return on;
}

HumanTurn HumanTurnOf(const PlayerControl& pc) {
    const HumanTurns on = HumanTurnsSet(pc);
    if (on.empty()) return HumanTurn::Waiting;
    return on.size() == 1 ? on[0] : HumanTurn::Invalid;
}

const char* NameOf(HumanTurn turn) {
    switch (turn) {
    case HumanTurn::Waiting: return "Waiting";
    case HumanTurn::Prompt: return "Prompt open";
    case HumanTurn::Open: return "Open";
    case HumanTurn::Drawn: return "Drawn";
    case HumanTurn::Picked: return "Picked";
    case HumanTurn::Keeping: return "Keeping";
    case HumanTurn::KeepingFromPile: return "Keeping from pile";
    case HumanTurn::LookOwn: return "Look own";
    case HumanTurn::LookOther: return "Look other";
    case HumanTurn::Swap: return "Swap";
    case HumanTurn::LookAll: return "Look all";
    case HumanTurn::Throw: return "Throw";
    case HumanTurn::Penalty: return "Penalty";
    case HumanTurn::Invalid: return "Invalid";
    }
    return "Invalid";
}

std::string DescribeHumanTurn(const PlayerControl& pc) {
    const HumanTurns on = HumanTurnsSet(pc);
    if (on.empty()) return NameOf(HumanTurn::Waiting);
    if (on.size() == 1) return NameOf(on[0]);
    std::string all = NameOf(HumanTurn::Invalid) + std::string(":");
    for (HumanTurn t : on) all += std::string(" ") + NameOf(t);
    return all;
}
