#include "TableLooks.h"

#include "BotController.h"
#include "GameMaster.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/time/Time.h"

namespace {
constexpr float kCardLayer = 0.0042f; // how much one card adds to the stack
constexpr float kBase = 0.015f;       // the stack's height with no card left (its last board)
} // namespace

void DeckStack::Update() {
    if (!GM || !Stack) return;
    const size_t left = GM->Cards.size();
    if (left == shown_) return;
    shown_ = left;
    const float h = kBase + kCardLayer * static_cast<float>(left);
    Stack->size.y = h;
    Stack->offset.y = floorY + 0.5f * h;
}

void CardFlight::Update() {
    if (!Body) return;
    const glm::vec3 p = transform().localPosition; // a card lies at the top of the scene: no parent
    const bool moving = seen_ && p != last_;
    last_ = p;
    seen_ = true;
    const float want = moving ? 0.22f : 0.0f;
    if (lift_ == want) return;
    // Up fast, down a little slower, as a card tossed onto felt.
    const float rate = moving ? 14.0f : 9.0f;
    lift_ += (want - lift_) * std::min(1.0f, rate * eng::Time::deltaTime());
    if (std::fabs(lift_ - want) < 0.004f) lift_ = want;
    // Up from the table in the body's own units, whichever way the card lies.
    const glm::mat3 r = Body->transform().WorldRotation();
    Body->offset = glm::transpose(r) * glm::vec3(0.0f, lift_, 0.0f) / glm::max(Body->transform().localScale, glm::vec3(1e-4f));
    if (lift_ != want)
        if (eng::Engine* e = eng::Engine::Current()) e->WakePictureAt(eng::Time::nowMicros() + 16667);
}

void SeatBadge::Update() {
    if (!Bot || !Line) return;
    const int now = TurnSign && TurnSign->activeSelf() ? -1 : Bot->CardsKnowing;
    if (now == shown_) return;
    shown_ = now;
    Line->text = now < 0 ? "thinking" : "knows " + std::to_string(now);
}
