#include "HandRow.h"

#include "BotController.h"
#include "GameMaster.h"
#include "PlayerControl.h"
#include "TablePlumbing.h"
#include "platform/scene/VectorMath.h"
#include "platform/time/Time.h"

namespace {

constexpr float kSpacing = 0.9f;      // between card centres (a card is 0.8 wide)
constexpr float kTightSpacing = 0.84f; // from seven cards, so that eight stay clear of the prompts

} // namespace

bool& HandRow::On() {
    static bool on = false;
    return on;
}

float HandRow::X(size_t i, size_t n) {
    const float step = n >= 7 ? kTightSpacing : kSpacing;
    const float first = -0.5f * static_cast<float>(n > 0 ? n - 1 : 0) * step;
    return first + static_cast<float>(i) * step;
}

bool HandRow::Settled() const {
    if (!GM->GameStart) return false; // the deal lays the cards on the markers where they are
    const HumanTurn turn = HumanTurnOf(*PC);
    if (turn != HumanTurn::Waiting && turn != HumanTurn::Open) return false;
    for (const BotController* bot : GM->BC)
        if (bot->FirstCard || bot->ScondCard) return false; // a swap holds the places it chose
    if (PC->Cards.size() > PC->CartPostion.size()) return false;
    for (size_t i = 0; i < PC->Cards.size(); ++i) {
        const eng::GameObject* card = PC->Cards[i];
        if (!card || !table::Arrived(card, PC->CartPostion[i]->transform.position())) return false;
    }
    return true;
}

void HandRow::Update() {
    if (!On() || !PC || !GM || !Settled()) return;
    const size_t n = PC->Cards.size();
    const float step = speed * eng::Time::deltaTime();
    for (size_t i = 0; i < PC->CartPostion.size(); ++i) {
        eng::GameObject* marker = PC->CartPostion[i];
        const glm::vec3 at = marker->transform.position();
        const glm::vec3 target{X(i, n), at.y, at.z};
        if (at == target) continue;
        const glm::vec3 next = eng::MoveTowards(at, target, step);
        marker->transform.SetPosition(next);
        if (i < n) PC->Cards[i]->transform.SetPosition(next);
    }
}
