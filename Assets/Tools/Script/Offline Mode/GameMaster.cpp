// The table's controller (GameMaster.h).
//
// Sections: dealing; turn rotation; the journal of moves; round end.
#include "GameMaster.h"

#include <string>

#include "BotController.h"
#include "GameInfo.h"
#include "InterstitialAdManager.h"
#include "MatchRules.h"
#include "PlayerControl.h"
#include "PlayerInfo.h"
#include "SceneNames.h"
#include "TableMoves.h"
#include "TablePlumbing.h"
#include "TableRules.h"
#include "platform/animation/Animation.h"
#include "platform/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/screen/Screen.h"
#include "platform/time/Time.h"

GameMaster* table::FindGameMaster() {
    eng::GameObject* o = FindNamed(names::object::kGameMaster);
    return o ? o->GetComponent<GameMaster>() : nullptr;
}

// ---- dealing ----------------------------------------------------------------------------

void GameMaster::Start() {
    eng::Screen::SetSleepTimeout(eng::Screen::NeverSleep);
    AS = gameObject->GetComponent<eng::AudioSource>();
    info = GameInfo::Find();
    MoveJournal::NewRound();
    if (eng::GameObject* o = table::FindNamed(names::object::kHuman)) PC = o->GetComponent<PlayerControl>();
    StartFirstCards = true;
    StartCard = table::DrawFromDeck(*this);
    CloneCard.push_back(StartCard);
    table::PlaySound(AS, soundEffect, 0);
}

// One card glides at a time; the next sets off in the frame the previous one lands.
void GameMaster::Update() {
    if (Driver && Driver->HoldDeal()) return;
    if (StartCard) {
        eng::GameObject* target = FirstCartPostion[static_cast<size_t>(numperCard)];
        if (table::GlideTo(StartCard, target, 15.0f)) {
            StartCard = nullptr;
            if (CloneCard.size() < FirstCartPostion.size()) {
                table::PlaySound(AS, soundEffect, 0);
                StartCard = table::DrawFromDeck(*this);
                numperCard += 1;
                CloneCard.push_back(StartCard);
            }
        }
    }
    // The last card has just set off: show the human the first two dealt cards.
    if (StartFirstCards && numperCard == static_cast<int>(FirstCartPostion.size()) - 1) {
        table::PlayClip(CloneCard[0], names::clip::kLook);
        table::PlayClip(CloneCard[1], names::clip::kLook);
        StartCoroutine(GameStartWait());
        StartFirstCards = false;
    }
}

eng::Sequence GameMaster::GameStartWait() {
    co_await eng::Wait(3.0);
    if (Driver && Driver->FirstSeat() > 0) {
        // Another seat opens the round: the rotation starts at it.
        GameStart = true;
        botNumper = Driver->FirstSeat() - 1;
        StartCoroutine(WaitAndBotPlay());
        co_return;
    }
    OpenHumanTurn();
}

// The human's turn opens: the deck and the pile top (if any) are lit, the human's sign shows.
void GameMaster::OpenHumanTurn() {
    PC->CanPlay = true;
    GameStart = true;
    InLand->GetChild(0)->SetActive(true);
    if (LastCard) table::SetHighlight(LastCard, true);
    if (PlayertGreenSign) PlayertGreenSign->SetActive(true);
}

// ---- turn rotation ----------------------------------------------------------------------

void GameMaster::BotTurn(eng::GameObject* Scrowed) {
    eng::Log::Info(Scrowed ? Scrowed->name : std::string());
    Announce(Scrowed, Move::HandOver);
    // A deck emptied by this move ends the round at once, even if some bots have not had their
    // turn.
    if (!Cards.empty()) {
        StartCoroutine(WaitAndBotPlay());
        return;
    }
    eng::Log::Info("Game end ..");
    ShowAllCard();
}

eng::Sequence GameMaster::WaitAndBotPlay() {
    co_await eng::Wait(1.0);
    if (botNumper < static_cast<int>(BC.size())) {
        // The sign first: the bot's turn may end the round at once (its own scrow call came
        // round again), and the reveal puts every sign out.
        if (PlayertGreenSign) PlayertGreenSign->SetActive(false);
        for (auto* s : BotGreenSign) s->SetActive(false);
        BotGreenSign[static_cast<size_t>(botNumper)]->SetActive(true);
        BC[static_cast<size_t>(botNumper)]->GetNewCart();
        botNumper += 1;
    } else if (PC->PlayerScrowed) {
        ShowAllCard();
    } else {
        for (auto* s : BotGreenSign) s->SetActive(false);
        botNumper = 0;
        OpenHumanTurn();
    }
}

// ---- the journal of moves ----------------------------------------------------------------

int GameMaster::SeatOf(const eng::GameObject* player) const {
    if (!player) return -1;
    if (PC && (player == PC->gameObject || (PC->playerInfo && player == PC->playerInfo->gameObject))) return 0;
    for (size_t b = 0; b < BC.size(); ++b)
        if (BC[b]->gameObject == player) return static_cast<int>(b) + 1;
    return -1;
}

int GameMaster::SeatHolding(const eng::GameObject* card) const {
    // Hands keep null entries for emptied slots, so a null card must not reach the search.
    if (!card) return -1;
    if (PC && table::IndexIn(PC->Cards, card) >= 0) return 0;
    for (size_t b = 0; b < BC.size(); ++b)
        if (table::IndexIn(BC[b]->Cards, card) >= 0) return static_cast<int>(b) + 1;
    return -1;
}

table::Mover GameMaster::MoverOf(int seat) const {
    if (seat == 0 && PC) return PC->AsMover();
    if (seat >= 1 && seat <= static_cast<int>(BC.size())) return BC[static_cast<size_t>(seat - 1)]->AsMover();
    return {};
}

void GameMaster::Announce(const eng::GameObject* mover, Move move, const eng::GameObject* card,
                          const eng::GameObject* other, bool fromPile) const {
    MoveEvent e;
    e.seat = SeatOf(mover);
    e.move = move;
    e.card = card;
    e.cardId = table::IdOf(card);
    e.other = other;
    e.otherId = table::IdOf(other);
    // The holder is looked up as the hands stand at this call, so the moment at which a caller
    // announces a look or swap decides otherSeat.
    if (move == Move::Look) e.otherSeat = SeatHolding(card);
    if (move == Move::Swap) e.otherSeat = SeatHolding(other);
    if (move == Move::Discard || move == Move::PowerStarted || move == Move::PowerEnded)
        e.power = table::PowerOf(e.cardId);
    e.fromPile = fromPile;
    MoveJournal::Announce(e);
}

void GameMaster::SelectShadowBots(bool onOff) {
    for (BotController* bot : BC) table::SetHighlights(bot->Cards, onOff);
}

// ---- round end --------------------------------------------------------------------------

namespace {

// A hand as it stands once the moves under way have landed: a kept card in, the card it
// replaces out, a penalty card in (whether or not the hand's volume has seen them yet).
std::vector<eng::GameObject*> Landed(std::vector<eng::GameObject*> hand, bool keeping, eng::GameObject* kept,
                                     eng::GameObject* replaced, eng::GameObject* penalty) {
    auto add = [&hand](eng::GameObject* c) {
        if (c && table::IndexIn(hand, c) < 0) hand.push_back(c);
    };
    if (keeping && kept && replaced) {
        const int at = table::IndexIn(hand, replaced);
        if (at >= 0) hand[static_cast<size_t>(at)] = nullptr;
        add(kept);
    }
    add(penalty);
    return hand;
}

} // namespace

// The round is counted at once, every card of each hand, a card still on its way into a hand
// counted in it; the cards turn up when nothing is on its way any more (a look or a glide
// still playing is waited for, a few seconds at most), and the score scene follows that.
// With nothing moving it all comes at once.
void GameMaster::ShowAllCard() {
    if (revealDue_) return;
    if (Driver && Driver->HoldReveal()) {
        StartCoroutine(RevealWhenDriverIsReady());
        return;
    }
    auto count = [this](const std::vector<eng::GameObject*>& hand, size_t k) {
        bool any = false;
        for (eng::GameObject* card : hand) any = any || card;
        if (!any) return; // an empty hand leaves its label as it was
        numbers[k] += table::HandTotal(hand);
        ScoreText[k]->text = std::to_string(numbers[k]);
    };
    const bool humanKeeps = PC->TakeIt || PC->TakeItFromGround;
    count(Landed(PC->Cards, humanKeeps, PC->WatingCart, PC->oldCard, PC->GetLastCardBasra), 0);
    for (size_t b = 0; b < BC.size(); ++b)
        count(Landed(BC[b]->Cards, BC[b]->TakeIt, BC[b]->WatingCart, BC[b]->oldCard, nullptr), b + 1);
    for (auto* s : BotGreenSign) s->SetActive(false); // nobody's turn any more
    Announce(nullptr, Move::RoundEnd);
    FindLowes();
}

bool GameMaster::MovesUnderWay() const {
    for (const eng::Animation* a : gameObject->scene()->ComponentsOf<eng::Animation>())
        if (a->isPlaying() && a->gameObject->CompareTag(names::tag::kCard) && eng::Scene::OnActiveObject(a)) return true;
    const PlayerControl& h = *PC;
    if (StartCard || h.removedCard || h.GetLastCardBasra || h.change ||
        (h.WatingCart && (h.PassOrNot || h.TakeIt || h.TakeItFromGround || h.TakeInGround)))
        return true;
    for (const BotController* b : BC)
        if (b->TakeIt || b->PassOrNot || b->TakeInGround || b->remove || b->removedCard || (b->FirstCard && b->ScondCard))
            return true;
    return false;
}

void GameMaster::FindLowes() {
    const int lowest = match::Lowest(numbers);
    eng::Log::Info("The lowest value in the array is: " + std::to_string(lowest));
    const std::vector<int> scores = match::RoundScores(numbers);
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] == lowest) ScoreText[i]->color = eng::Colors::green;
        if (info) info->AddScore(scores[i]);
    }
    if (!MovesUnderWay()) {
        TurnUp();
        return;
    }
    revealDue_ = true;
    StartCoroutine(TurnUpWhenStill());
}

eng::Sequence GameMaster::TurnUpWhenStill() {
    constexpr double kLongest = 5.0; // longer than any glide or clip of a move
    const double until = eng::Time::time() + kLongest;
    while (MovesUnderWay() && eng::Time::time() < until) co_await eng::Wait(0.0);
    TurnUp();
}

void GameMaster::TurnUp() {
    auto up = [](const std::vector<eng::GameObject*>& hand) {
        for (eng::GameObject* card : hand)
            if (card) table::PlayClip(card, names::clip::kReveal);
    };
    up(PC->Cards);
    for (BotController* bot : BC) up(bot->Cards);
    for (eng::TextMesh* label : ScoreText) label->gameObject->SetActive(true);
    table::PlaySound(AS, soundEffect, 2);
    StartCoroutine(LoadSceneScore());
}

eng::Sequence GameMaster::LoadSceneScore() {
    co_await eng::Wait(3.0);
    if (AdManger) AdManger->ShowInterstitialAd();
    co_await eng::Wait(1.0);
    while (Driver && Driver->HoldScores()) co_await eng::Wait(0.0);
    eng::SceneManager::LoadScene(names::scene::kScore);
}

eng::Sequence GameMaster::RevealWhenDriverIsReady() {
    while (Driver && Driver->HoldReveal()) co_await eng::Wait(0.0);
    ShowAllCard();
}
