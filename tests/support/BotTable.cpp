#include "BotTable.h"

#include <algorithm>

#include "PlayerInfo.h"
#include "platform/animation/Animation.h"
#include "platform/time/Time.h"

std::vector<int> BotTable::Deck(const Stack& stack, int filler, int fillerCount) {
    std::vector<int> deck = stack.human;
    for (const auto& hand : stack.bots) deck.insert(deck.end(), hand.begin(), hand.end());
    deck.insert(deck.end(), stack.then.begin(), stack.then.end());
    deck.insert(deck.end(), static_cast<size_t>(fillerCount), filler);
    return deck;
}

BotTable::BotTable(int players, const Stack& stack, std::vector<int> randoms)
    : TableFixture(Deck(stack), std::move(randoms)) {
    StartTable(players);
    DealAndWaitForHuman();
}

void BotTable::HumanDiscards() {
    GameMaster* gm = GM();
    PlayerControl* pc = PC();
    pc->CanPlay = false;
    eng::GameObject* card = table::DrawFromDeck(*gm);
    table::DiscardOntoPile(*gm, card);
    gm->BotTurn(pc->gameObject);
}

void BotTable::HumanThrows(size_t index) {
    GameMaster* gm = GM();
    PlayerControl* pc = PC();
    pc->CanPlay = false;
    eng::GameObject* card = pc->Cards[index];
    pc->Cards.erase(pc->Cards.begin() + static_cast<long>(index));
    pc->CartPostion.erase(pc->CartPostion.begin() + static_cast<long>(index));
    card->transform.SetPosition(pc->PassCard->transform.position());
    table::DiscardOntoPile(*gm, card);
    gm->BotTurn(pc->gameObject);
    if (pc->Cards.empty()) pc->PlayerScrowed = true;
}

void BotTable::HumanCallsScrow() {
    PlayerControl* pc = PC();
    pc->CanPlay = false;
    pc->PlayerScrowed = true;
    GM()->BotTurn(pc->playerInfo ? pc->playerInfo->gameObject : pc->gameObject);
}

int BotTable::HandOvers(const std::string& mover) const {
    const auto lines = InfoLog();
    return static_cast<int>(std::count(lines.begin(), lines.end(), mover));
}

bool BotTable::RunUntilHandOvers(const std::string& mover, int count, double maxSeconds) {
    return RunUntil([&] { return HandOvers(mover) >= count; }, maxSeconds);
}

double BotTable::RunUntilTurnOf(size_t i, double maxSeconds) {
    return TimeWhen([&] { return GM()->BotGreenSign[i]->activeSelf(); }, maxSeconds);
}

double BotTable::TimeWhen(const std::function<bool()>& pred, double maxSeconds) {
    return RunUntil(pred, maxSeconds) ? eng::Time::time() : -1.0;
}

std::vector<int64_t> BotTable::SoundFrames(const std::string& source, const std::string& clip) const {
    std::vector<int64_t> out;
    for (const auto& p : SoundsOf(source))
        if (p.clip == clip) out.push_back(p.frame);
    return out;
}

std::vector<std::string> BotTable::ClipsOn(const eng::GameObject* card) {
    const auto* a = card ? card->GetComponent<eng::Animation>() : nullptr;
    return a ? a->history() : std::vector<std::string>{};
}

::testing::AssertionResult AtMoment(double actual, double expected) {
    // A handler that a sequence switches on acts in the next frame, hence two frames' slack.
    const double frame = TableFixture::kFrame;
    if (actual >= expected - 1e-6 && actual < expected + 2 * frame + 1e-6) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at " << actual << " s, expected in the frame at or after " << expected
                                         << " s";
}
