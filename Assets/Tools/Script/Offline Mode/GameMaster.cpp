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
#include "platform/log/Log.h"
#include "platform/app/Engine.h"
#include "platform/screen/Screen.h"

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

void GameMaster::ShowAllCard() {
    if (Driver && Driver->HoldReveal()) {
        StartCoroutine(RevealWhenDriverIsReady());
        return;
    }
    auto count = [this](const std::vector<eng::GameObject*>& hand, size_t k) {
        bool any = false;
        for (eng::GameObject* card : hand) {
            if (!card) continue;
            table::PlayClip(card, names::clip::kReveal);
            any = true;
        }
        if (!any) return; // an empty hand leaves its label as it was
        numbers[k] += table::HandTotal(hand);
        ScoreText[k]->text = std::to_string(numbers[k]);
    };
    count(PC->Cards, 0);
    for (size_t b = 0; b < BC.size(); ++b) count(BC[b]->Cards, b + 1);
    for (auto* s : BotGreenSign) s->SetActive(false); // nobody's turn any more
    Announce(nullptr, Move::RoundEnd);
    FindLowes();
}

void GameMaster::FindLowes() {
    const int lowest = match::Lowest(numbers);
    eng::Log::Info("The lowest value in the array is: " + std::to_string(lowest));
    const std::vector<int> scores = match::RoundScores(numbers);
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (numbers[i] == lowest) ScoreText[i]->color = eng::Colors::green;
        if (info) info->AddScore(scores[i]);
        ScoreText[i]->gameObject->SetActive(true);
    }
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
