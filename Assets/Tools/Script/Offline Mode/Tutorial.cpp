#include "Tutorial.h"

#include <algorithm>
#include <functional>

#include "BotController.h"
#include "DeckSetup.h"
#include "GameInfo.h"
#include "GameMaster.h"
#include "MatchResult.h"
#include "PlayerControl.h"
#include "PlayerInfo.h"
#include "SceneNames.h"
#include "TablePlumbing.h"
#include "TableRules.h"
#include "platform/app/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"
#include "platform/random/Random.h"
#include "platform/scene/Camera.h"
#include "platform/time/Time.h"

namespace {

// These flags live outside the component because they carry news across scene loads: pending lasts
// from Begin to Awake, active from Awake to OnDestroy, and the match offer from Leave until it is
// taken.
bool g_pending = false;
bool g_active = false;
bool g_offerMatch = false;

// What each step says: what to tap, why, and the gentle line after a wrong tap.
struct Words {
    const char* line;
    const char* why;
    const char* nudge;
};

Words WordsFor(Tutorial::Step s) {
    using S = Tutorial::Step;
    const char* wait = "Wait a moment: Bot 1 is playing its turn.";
    switch (s) {
    case S::FirstLook:
        return {"Your first two cards are face up for a moment: a 2 and a 9.",
                "Remember them: from now on every card lies face down.", "Just watch for now: your turn opens in a moment."};
    case S::Draw:
        return {"Tap the deck to draw a card.", "Every turn starts with a card from the deck (or the pile's top).",
                "Not that one: tap the deck, marked with the ring."};
    case S::Keep:
        return {"You drew a 1. Tap your 9 to keep the 1 in its place.",
                "The lowest hand wins the round: the 9 goes onto the pile.", "Tap the 9, the second card of your row."};
    case S::BotAfterKeep:
    case S::BotAfterDiscard:
    case S::BotAfterLook:
    case S::BotAfterBasra:
    case S::BotAfterThrow:
        return {"Bot 1 takes its turn.", "Watch the pile: what the others lay down tells you about their hands.", wait};
    case S::DrawAgain:
        return {"Your turn again: tap the deck.", "Draw first, then decide what to do with the card.",
                "Tap the deck, marked with the ring."};
    case S::Discard:
        return {"A 6 would not lower your hand. Tap the pile to lay it there.",
                "A card you do not want goes onto the pile.", "Tap the pile, marked with the ring."};
    case S::DrawPower:
        return {"Tap the deck once more.", "Some cards have a power when you lay them on the pile.",
                "Tap the deck, marked with the ring."};
    case S::UsePower:
        return {"A 7! Tap the pile to lay it down and use its power.",
                "A 7 or an 8 on the pile lets you look at one of your own cards.", "Tap the pile, marked with the ring."};
    case S::LookOwn:
        return {"Tap your third card: you have not seen it yet.", "Knowing your own cards is half the game.",
                "Tap your third card, marked with the ring."};
    case S::Basra:
        return {"Bot 1 laid a 5, the same as your third card. Tap that card.",
                "A basra: at a turn's start, throw away a card equal to the pile's top.",
                "Tap your third card, the 5."};
    case S::BasraYes:
        return {"Tap Yes to make the basra.", "Right, and your card is gone; wrong, and the pile's top joins your hand.",
                "Tap Yes."};
    case S::WrongBasra:
        return {"Bot 1 laid a 10. Tap your last card to guess a basra.",
                "You have not seen that card: a basra on a guess can go wrong.", "Tap your last card, marked with the ring."};
    case S::WrongBasraYes:
        return {"Tap Yes to try it.", "Right, and your card is gone; wrong, and the 10 joins your hand.", "Tap Yes."};
    case S::BotAfterWrong:
        return {"Wrong: it was a 6, so the 10 joined your hand. Bot 1 takes its turn.",
                "Make a basra only with a card you know.", wait};
    case S::DrawNine:
        return {"Your turn: tap the deck.", "Every card from 7 to 13 has a power on the pile.",
                "Tap the deck, marked with the ring."};
    case S::LayNine:
        return {"A 9! Tap the pile to lay it down and use its power.",
                "A 9 or a 10 on the pile lets you look at a card of another player.", "Tap the pile, marked with the ring."};
    case S::LookBot:
        return {"Tap Bot 1's card in the ring to see it.", "What you see of the others tells you how low they are.",
                "Tap Bot 1's card, marked with the ring."};
    case S::BotAfterNine:
        return {"Bot 1 holds an 8. Bot 1 takes its turn.", "Remember it: you will not want that card.", wait};
    case S::DrawEleven:
        return {"Your turn: tap the deck.", "Draw first, then decide what to do with the card.",
                "Tap the deck, marked with the ring."};
    case S::LayEleven:
        return {"An 11! Tap the pile to lay it down and use its power.",
                "An 11 swaps one of your cards for a card of another player, unseen.", "Tap the pile, marked with the ring."};
    case S::SwapOwn:
        return {"Tap your 10: that is the card you give away.", "Give your highest card.",
                "Tap your 10, the last card of your row."};
    case S::SwapBot:
        return {"Now tap Bot 1's card in the ring, not the 8 you saw.", "Most cards are lower than a 10.",
                "Tap Bot 1's card, marked with the ring."};
    case S::BotAfterSwap:
        return {"Your 10 is Bot 1's now. Bot 1 takes its turn.", "Bot 1 did not see the card it got.", wait};
    case S::DrawTwelve:
        return {"Your turn: tap the deck.", "A power works only when you lay its card on the pile.",
                "Tap the deck, marked with the ring."};
    case S::LayTwelve:
        return {"A 12! Tap the pile to lay it down and use its power.",
                "A 12 lets you look at one card of every hand, yours too.", "Tap the pile, marked with the ring."};
    case S::LookAllBot:
        return {"Tap Bot 1's card in the ring to see it.", "One card of each other player first.",
                "Tap Bot 1's card, marked with the ring."};
    case S::LookAllOwn:
        return {"Now tap the card you took from Bot 1.", "Then one of yours: what did the swap bring?",
                "Tap your last card, marked with the ring."};
    case S::BotAfterTwelve:
        return {"A 1: a good swap! Bot 1 takes its turn.", "Your hand is low now: a 2, a 1, a 6 and a 1.", wait};
    case S::DrawThirteen:
        return {"Your turn: tap the deck.", "One more power to learn.", "Tap the deck, marked with the ring."};
    case S::LayThirteen:
        return {"A 13! Tap the pile to lay it down and use its power.",
                "A 13 lets you throw one of your cards onto the pile.", "Tap the pile, marked with the ring."};
    case S::ThrowOwn:
        return {"Tap your 6 to throw it away.", "Throw your highest card: a smaller hand is a lower total.",
                "Tap your 6, marked with the ring."};
    case S::ScrowPanel:
        return {"You hold a 2 and two 1s: 4 in all, a low hand. Tap the scrow panel.",
                "The round ends after everyone else has had one more turn.",
                "Tap the scrow panel, marked with the ring."};
    case S::ScrowButton:
        return {"Tap SCROW! to make the call.", "Call when you think your hand is the lowest.", "Tap SCROW!"};
    case S::LastTurn:
        return {"Bot 1 plays its last turn; then every hand is shown.",
                "The lowest total scores 0; everybody else scores their total.", "Wait a moment: the round is ending."};
    case S::Done: break;
    }
    return {"", "", ""};
}

// A line of the box wrapped to its label's width at the size it is drawn on this screen
// (a phone's letters are larger than the box's own); a seat's name stays on one line ("Bot 1").
std::string Fitted(const eng::Label& label, const std::string& text) {
    const eng::CanvasPlacement on = eng::Canvas::OnScreen();
    return eng::FitToWidth(match::NamesKeptTogether(text), label.Placed(on).w,
                           std::max(label.fontSize, on.Units(eng::Canvas::kTextCss)));
}

// The lines a text takes as drawn, each about 1.17 of its size tall.
float LinesTall(const eng::Label& label, const eng::CanvasPlacement& on) {
    if (label.text.empty()) return 0.0f;
    const float size = std::max(label.fontSize * eng::UI::TextScale(), on.Units(eng::Canvas::kTextCss));
    const auto lines = 1 + std::count(label.text.begin(), label.text.end(), '\n');
    return static_cast<float>(lines) * size * 1.17f + 2.0f;
}

// Climbs the parents and counts the object itself as inside. A null object or a null root gives
// false, so a panel that was not set matches nothing.
bool Within(const eng::GameObject* o, const eng::GameObject* root) {
    for (; o; o = o->transform.parent ? o->transform.parent->gameObject : nullptr)
        if (o == root) return true;
    return false;
}

} // namespace

const std::vector<int>& Tutorial::Deck() {
    // The human's hand, the bot's, then the draws: the human's 1, the bot's 10, the human's
    // 6, the bot's 10, the human's 7, the bot's 5, the bot's 10 after the basra and another
    // after the wrong one, the human's 9, the bot's 10, the human's 11, the bot's 10, the
    // human's 12, the bot's 10, the human's 13, the bot's 10, the bot's last 10; then 10s.
    static const std::vector<int> deck = {2, 9, 5, 6, 5, 5, 8, 1, 1, 10, 6, 10, 7, 5, 10, 10, 9, 10, 11, 10,
                                          12, 10, 13, 10, 10, 10, 10, 10, 10, 10};
    return deck;
}

void Tutorial::Begin() {
    // A copy goes into DeckSetup before the scene loads. It stays there until OnDestroy empties
    // it.
    DeckSetup::Deck() = Deck();
    g_pending = true;
    eng::SceneManager::LoadScene(names::scene::kTwoPlayers);
}

bool Tutorial::Pending() { return g_pending; }
bool Tutorial::Active() { return g_active; }

bool Tutorial::TakeOfferMatch() {
    // Reading the offer also clears it, so one finished tutorial leads to one offer at most.
    const bool offer = g_offerMatch;
    g_offerMatch = false;
    return offer;
}

void Tutorial::Awake() {
    g_pending = false;
    g_active = true;
}

void Tutorial::Start() {
    GM = table::FindGameMaster();
    // Every random pick is the first one, so the stacked deck is drawn in its order. (This
    // component starts before the table's controller deals.)
    eng::Random::SetSource(std::make_unique<eng::ScriptedSource>());
    if (eng::Engine* engine = eng::Engine::Current()) {
        // The previous source is kept for two uses: the filter polls it for the real pointer, and
        // OnDestroy puts it back.
        filter_.inner = engine->input();
        engine->SetInput(&filter_);
    }
    // The callback captures `this`, so the subscription must not outlive the component; OnDestroy
    // resets it.
    moves_ = MoveJournal::Subscribe([this](const MoveEvent& e) { OnMove(e); });
    Show();
}

void Tutorial::OnDestroy() {
    // The old source is restored only while the filter is still the installed one. If something
    // else has replaced it since, that source is left in place.
    if (eng::Engine* engine = eng::Engine::Current(); engine && engine->input() == &filter_) engine->SetInput(filter_.inner);
    if (lit_) lit_->color = litWas_;
    moves_.Reset();
    DeckSetup::Deck().clear();
    // Replaces the fixed first picks with a fresh seed, since the random source is shared and
    // would otherwise outlast the tutorial.
    eng::Random::Seed(eng::Random::FreshSeed());
    g_active = false;
}

void Tutorial::Update() {
    // The table's controller finds the human when it starts, after this component.
    if (!PC && GM) PC = GM->PC;
    if (!Scrow && PC) Scrow = PC->playerInfo;
    if (!GM || !PC) return;
    switch (step_) {
    case Step::FirstLook:
        if (PC->CanPlay) Go(Step::Draw);
        break;
    case Step::BotAfterKeep:
    case Step::BotAfterDiscard:
    case Step::BotAfterLook:
    case Step::BotAfterBasra:
    case Step::BotAfterWrong:
    case Step::BotAfterNine:
    case Step::BotAfterSwap:
    case Step::BotAfterTwelve:
    case Step::BotAfterThrow:
        if (botMoved_ && PC->CanPlay) Go(static_cast<Step>(static_cast<int>(step_) + 1));
        break;
    case Step::Basra:
    case Step::WrongBasra:
        if (PC->BasraMassege && PC->BasraMassege->activeSelf())
            Go(step_ == Step::Basra ? Step::BasraYes : Step::WrongBasraYes);
        break;
    case Step::SwapOwn:
        if (PC->FirstCard) Go(Step::SwapBot);
        break;
    case Step::ScrowPanel:
        if (Scrow && Scrow->open) Go(Step::ScrowButton);
        break;
    case Step::LastTurn:
        if (endAt_ >= 0.0 && eng::Time::time() >= endAt_) Finish();
        break;
    case Step::Done:
        // Back from the pause panel: the table stays still under the closing panel.
        if (!leaving_ && eng::Time::scale() > 0.0) eng::Time::SetScale(0.0);
        if (End && End->activeSelf() && eng::Canvas::OnScreen().size != endLaidOn_) PlaceEnd();
        break;
    default: break;
    }
    // The screen turned (or changed its size), or the table was laid out anew under the box:
    // the box is laid again.
    if (Box && Box->activeSelf()) {
        const eng::CanvasPlacement on = eng::Canvas::OnScreen();
        if (on.size != laidOn_ || (on.portrait && !FreeBands(on).Near(laidBands_))) Stack();
    }
    // The ring follows the card it marks.
    const eng::GameObject* target = Target();
    if (Mark) {
        if (Mark->activeSelf() != (target != nullptr)) Mark->SetActive(target != nullptr);
        if (target) {
            const glm::vec3 at = target->transform.position() + glm::vec3(0.0f, 0.02f, 0.0f);
            if (Mark->transform.position() != at) Mark->transform.SetPosition(at);
        }
    }
}

void Tutorial::OnMove(const MoveEvent& e) {
    if (e.move == Move::HandOver && e.seat == 1) botMoved_ = true;
    if (e.move == Move::RoundEnd && step_ == Step::LastTurn) endAt_ = eng::Time::time() + 1.0;
    if (e.seat != 0) return;
    switch (step_) {
    case Step::Draw:
        if (e.move == Move::Draw) Go(Step::Keep);
        break;
    case Step::Keep:
        if (e.move == Move::Keep) Go(Step::BotAfterKeep);
        break;
    case Step::DrawAgain:
        if (e.move == Move::Draw) Go(Step::Discard);
        break;
    case Step::Discard:
        if (e.move == Move::Discard) Go(Step::BotAfterDiscard);
        break;
    case Step::DrawPower:
        if (e.move == Move::Draw) Go(Step::UsePower);
        break;
    case Step::UsePower:
        if (e.move == Move::PowerStarted) Go(Step::LookOwn);
        break;
    case Step::LookOwn:
        if (e.move == Move::Look) Go(Step::BotAfterLook);
        break;
    case Step::BasraYes:
        if (e.move == Move::BasraRight) Go(Step::BotAfterBasra);
        break;
    case Step::WrongBasraYes:
        if (e.move == Move::BasraWrong) Go(Step::BotAfterWrong);
        break;
    case Step::DrawNine:
    case Step::DrawEleven:
    case Step::DrawTwelve:
    case Step::DrawThirteen:
        // Each draw's step is followed by its card's: lay it on the pile.
        if (e.move == Move::Draw) Go(static_cast<Step>(static_cast<int>(step_) + 1));
        break;
    case Step::LayNine:
        if (e.move == Move::PowerStarted) Go(Step::LookBot);
        break;
    case Step::LayEleven:
        if (e.move == Move::PowerStarted) Go(Step::SwapOwn);
        break;
    case Step::LayTwelve:
        if (e.move == Move::PowerStarted) Go(Step::LookAllBot);
        break;
    case Step::LayThirteen:
        if (e.move == Move::PowerStarted) Go(Step::ThrowOwn);
        break;
    case Step::LookBot:
        if (e.move == Move::Look) Go(Step::BotAfterNine);
        break;
    case Step::SwapBot:
        if (e.move == Move::Swap) Go(Step::BotAfterSwap);
        break;
    case Step::LookAllBot:
        if (e.move == Move::Look) Go(Step::LookAllOwn);
        break;
    case Step::LookAllOwn:
        if (e.move == Move::Look) Go(Step::BotAfterTwelve);
        break;
    case Step::ThrowOwn:
        if (e.move == Move::Throw) Go(Step::BotAfterThrow);
        break;
    case Step::ScrowButton:
        if (e.move == Move::ScrowCall) Go(Step::LastTurn);
        break;
    default: break;
    }
}

void Tutorial::Go(Step next) {
    step_ = next;
    botMoved_ = false;
    nudge_.clear();
    Show();
}

void Tutorial::Show() {
    const Words w = WordsFor(step_);
    line_ = w.line;
    why_ = w.why;
    Stack();
    // An interface button to tap is lit while its step lasts.
    eng::Button* button = TargetButton();
    if (button != lit_) {
        if (lit_) lit_->color = litWas_;
        lit_ = button;
        if (lit_) {
            litWas_ = lit_->color;
            lit_->color = {0.85f, 0.62f, 0.18f, 1.0f};
        }
    }
}

void Tutorial::Refused() {
    nudge_ = WordsFor(step_).nudge;
    Stack();
}

// Sideways, the box's lines stand one under the other, each as tall as it is drawn (at least
// as tall as the box was made for: a desktop's two lines each), and the box ends under the
// Skip button. Where a finger is taller than the button was made (a phone, a small window),
// Skip goes up beside the title, so that the box, grown with the larger letters, stays short
// enough to keep off the scrow panel under it.
void Tutorial::Stack() {
    if (!Box || !Line || !Why || !Nudge) return;
    eng::Button* skip = nullptr;
    eng::Label* title = nullptr;
    for (eng::GameObject* c : Box->children()) {
        if (auto* b = c->GetComponent<eng::Button>()) skip = b;
        if (auto* l = c->GetComponent<eng::Label>(); l && l != Line && l != Why && l != Nudge) title = l;
    }
    auto* panel = Box->GetComponent<eng::Panel>();
    if (!skip || !panel || !title) return;
    const eng::CanvasPlacement on = eng::Canvas::OnScreen();
    laidOn_ = on.size;
    if (on.portrait) {
        StackUpright(on, *panel, *skip);
        return;
    }
    Line->text = Fitted(*Line, line_);
    Why->text = Fitted(*Why, why_);
    Nudge->text = nudge_.empty() ? std::string() : Fitted(*Nudge, nudge_);
    constexpr float kLineLeast = 58.0f, kWhyLeast = 48.0f, kGap = 4.0f, kSkipWide = 160.0f, kSkipTall = 44.0f;
    const float finger = on.Units(eng::Canvas::kFingerCss);
    const float right = panel->rect.x + panel->rect.w;
    const bool skipUp = finger > kSkipTall + 0.5f;
    const float gap = skipUp ? 1.0f : kGap; // (a phone's box packs its lines closer)
    if (skipUp) {
        skip->rect = {right - kSkipWide - 10.0f, panel->rect.y + 2.0f, kSkipWide, finger};
        title->rect.w = skip->rect.x - 8.0f - title->rect.x;
        Line->rect.y = skip->rect.y + finger + gap;
    } else {
        skip->rect.h = kSkipTall;
        title->rect.w = panel->rect.w - 24.0f;
        Line->rect.y = title->rect.y + 32.0f;
    }
    Line->rect.h = std::max(kLineLeast, LinesTall(*Line, on));
    Why->rect.y = Line->rect.y + Line->rect.h + gap;
    Why->rect.h = std::max(kWhyLeast, LinesTall(*Why, on));
    Nudge->rect.y = Why->rect.y + Why->rect.h + gap;
    Nudge->rect.h = std::max(kWhyLeast, LinesTall(*Nudge, on));
    if (!skipUp) skip->rect = {right - kSkipWide - 10.0f, Nudge->rect.y + Nudge->rect.h + 10.0f, kSkipWide, kSkipTall};
    const float bottom = skipUp ? Nudge->rect.y + Nudge->rect.h : skip->rect.y + skip->rect.h;
    panel->rect.h = bottom + (skipUp ? 2.0f : 8.0f) - panel->rect.y;
}

// Upright, the box takes a band as wide as the screen that the table leaves free: under your
// seat, above the status line; or else under the far hand, above the deck and the pile (while
// no drawn card is held up there); or else above your hand, under the middle's pieces; never
// the band where the step's prompt shows (the basra prompt lies under your seat, a power's
// prompt above your hand). Its lines stand left of Skip (the title is for a
// screen held sideways), and a gentle line takes the reason's place.
void Tutorial::StackUpright(const eng::CanvasPlacement& on, eng::Panel& panel, eng::Button& skip) {
    constexpr float kEdge = 16.0f, kPad = 8.0f, kGap = 2.0f, kSkipWide = 160.0f, kSkipTall = 44.0f, kClear = 6.0f;
    auto put = [](eng::UIElement& e, const eng::CanvasRect& r) {
        e.portrait = r;
        e.portraitAnchor = eng::Anchor::TopLeft; // (so its place is the canvas's own)
    };
    const float finger = std::max(kSkipTall, on.Units(eng::Canvas::kFingerCss));
    const float x = kEdge, w = on.size.x - 2.0f * kEdge;
    const float textX = x + 12.0f, textW = w - 24.0f - kSkipWide - 8.0f;
    put(*Line, {textX, 0.0f, textW, 10.0f});
    put(*Why, {textX, 0.0f, textW, 10.0f});
    put(*Nudge, {textX, 0.0f, textW, 10.0f});
    Line->text = Fitted(*Line, line_);
    Why->text = nudge_.empty() ? Fitted(*Why, why_) : std::string();
    Nudge->text = nudge_.empty() ? std::string() : Fitted(*Nudge, nudge_);
    const float lineH = LinesTall(*Line, on), whyH = LinesTall(nudge_.empty() ? *Why : *Nudge, on);
    const float h = std::max(finger, lineH + kGap + whyH) + 2.0f * kPad;

    // The bands, from where the table's pieces show now.
    const Band bands = FreeBands(on);
    laidBands_ = bands;
    const bool basraPrompt = PC && PC->BasraMassege && PC->BasraMassege->activeSelf();
    const bool powerPrompt = PC && PC->CardInfo && PC->CardInfo->gameObject->activeSelf() && !PC->CardInfo->text.empty();
    struct Room {
        float top, bottom;
        bool allowed;
    };
    // (Over the middle only while no drawn card is held up there.)
    bool held = false;
    for (Step drawn : {Step::Keep, Step::Discard, Step::UsePower, Step::LayNine, Step::LayEleven, Step::LayTwelve,
                       Step::LayThirteen})
        held = held || step_ == drawn;
    const Room rooms[3] = {{bands.underSeat + kClear, bands.status - kClear, !basraPrompt},
                           {bands.underFar + kClear, bands.middle - kClear, !held},
                           {bands.overHand + kClear, bands.hand - kClear, !powerPrompt}};
    const Room* best = nullptr;
    for (const Room& r : rooms) {
        if (!r.allowed) continue;
        if (r.bottom - r.top >= h) {
            best = &r;
            break;
        }
        if (!best || r.bottom - r.top > best->bottom - best->top) best = &r;
    }
    const float y = best ? std::max(best->top, 0.5f * (best->top + best->bottom) - 0.5f * h) : bands.status - h;
    put(panel, {x, y, w, h});
    Line->portrait->y = y + kPad;
    Line->portrait->h = lineH;
    eng::Label& second = nudge_.empty() ? *Why : *Nudge;
    second.portrait->y = Line->portrait->y + lineH + kGap;
    second.portrait->h = whyH;
    put(skip, {x + w - kSkipWide - 10.0f, y + 0.5f * (h - finger), kSkipWide, finger});
}

// Where the table's pieces show on the canvas: the rows of the human's seat and hand, the
// pieces of the middle, the status line (y coordinates, canvas pixels).
Tutorial::Band Tutorial::FreeBands(const eng::CanvasPlacement& on) const {
    Band b;
    b.status = on.size.y;
    if (const eng::GameObject* o = eng::GameObject::Find("StatusText"))
        if (const auto* l = o->GetComponent<eng::Label>()) b.status = l->Placed(on).y;
    const eng::Camera* cam = eng::Camera::main();
    if (!cam || !GM || !PC) return b;
    // A box seen by the camera: its corners, on the canvas.
    auto seen = [&](const glm::mat4& m, glm::vec3 half, glm::vec3 centre, float& top, float& bottom) {
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner = centre + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
            const glm::vec3 screen = cam->WorldToScreenPoint(glm::vec3(m * glm::vec4(corner, 1.0f)));
            const float y = eng::Canvas::ScreenToCanvas({screen.x, screen.y}).y;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    };
    // An object's boxes, its children's too.
    std::function<void(const eng::GameObject*, float&, float&)> boxes = [&](const eng::GameObject* o, float& top, float& bottom) {
        if (!o) return;
        if (const auto* mesh = o->GetComponent<eng::MeshRenderer>())
            seen(o->transform.LocalToWorld(), 0.5f * mesh->size, mesh->offset, top, bottom);
        if (const auto* words = o->GetComponent<eng::TextMesh>(); words && !words->text.empty()) {
            // (lying in its object's XZ plane, about 0.6 of its size a letter)
            size_t longest = 0, line = 0, lines = 1;
            for (unsigned char c : words->text) {
                if (c == '\n') ++lines, line = 0;
                else if ((c & 0xC0) != 0x80) longest = std::max(longest, ++line);
            }
            const float w = 0.62f * words->characterSize * static_cast<float>(longest);
            const float d = words->characterSize * static_cast<float>(lines);
            seen(o->transform.LocalToWorld(), {0.5f * w, 0.0f, 0.5f * d}, {}, top, bottom);
        }
        for (const eng::GameObject* c : o->children()) boxes(c, top, bottom);
    };
    // The hand: a card's footprint (the ring's, a little larger) at each slot marker that holds
    // a card or takes the next one.
    float handTop = 1e9f, handBottom = -1e9f;
    glm::vec2 card{1.0f, 1.4f};
    if (Mark)
        if (const auto* ring = Mark->GetComponent<eng::SpriteRenderer>()) card = ring->size;
    for (size_t i = 0; i < PC->CartPostion.size() && i <= PC->Cards.size(); ++i)
        seen(PC->CartPostion[i]->transform.LocalToWorld(), {0.5f * card.x, 0.02f, 0.5f * card.y}, {}, handTop, handBottom);
    float seatTop = handTop, seatBottom = handBottom;
    for (const eng::GameObject* c : PC->gameObject->children())
        if (c->name == "Seat" || c->name == "Avatar") boxes(c, seatTop, seatBottom);
    boxes(GM->PlayertGreenSign, seatTop, seatBottom);
    // The middle: the deck, the pile (with the pass control and its word under it), the plate.
    float middleTop = 1e9f, middleBottom = -1e9f;
    boxes(GM->InLand, middleTop, middleBottom);
    boxes(PC->PassCard, middleTop, middleBottom);
    boxes(GM->LastCard, middleTop, middleBottom);
    if (Scrow) boxes(Scrow->gameObject, middleTop, middleBottom);
    // The far hand: the bot's cards and its seat (its name, and on a phone what it knows, under them).
    float farTop = 1e9f, farBottom = -1e9f;
    for (const BotController* bot : GM->BC) {
        for (size_t i = 0; i < bot->CartPostion.size() && i < bot->Cards.size(); ++i)
            seen(bot->CartPostion[i]->transform.LocalToWorld(), {0.5f * card.x, 0.02f, 0.5f * card.y}, {}, farTop, farBottom);
        boxes(bot->gameObject, farTop, farBottom);
    }
    b.underFar = farBottom;
    b.middle = middleTop;
    b.hand = handTop;
    b.underSeat = seatBottom;
    b.overHand = middleBottom + on.Units(eng::Canvas::kTextCss) * 1.4f; // (the pass control's word)
    return b;
}

// Upright, the closing panel stands between the revealed hands, under the far hand and its
// total, over your total, as wide as the screen; its buttons side by side under the result.
void Tutorial::PlaceEnd() {
    if (!End || !EndText) return;
    const eng::CanvasPlacement on = eng::Canvas::OnScreen();
    endLaidOn_ = on.size;
    if (!on.portrait) return;
    auto* panel = End->GetComponent<eng::Panel>();
    eng::Label* title = nullptr;
    std::vector<eng::Button*> buttons;
    for (eng::GameObject* c : End->children()) {
        if (auto* b = c->GetComponent<eng::Button>()) buttons.push_back(b);
        if (auto* l = c->GetComponent<eng::Label>(); l && l != EndText) title = l;
    }
    if (!panel || !title || buttons.size() != 2) return;
    auto put = [](eng::UIElement& e, const eng::CanvasRect& r) {
        e.portrait = r;
        e.portraitAnchor = eng::Anchor::TopLeft;
    };
    const float x = 16.0f, w = on.size.x - 32.0f, inner = w - 32.0f;
    const float buttonH = std::max(68.0f, on.Units(eng::Canvas::kFingerCss));
    put(*title, {x + 16.0f, 0.0f, inner, 10.0f});
    put(*EndText, {x + 16.0f, 0.0f, inner, 10.0f});
    title->text = Fitted(*title, "That is the whole game!");
    EndText->text = Fitted(*EndText, endText_);
    const float titleH = LinesTall(*title, on), textH = LinesTall(*EndText, on);
    const float h = 12.0f + titleH + 8.0f + textH + 14.0f + buttonH + 14.0f;
    // Between the far hand (with its total over it) and your total over your hand.
    const Band bands = FreeBands(on);
    float ownTotal = bands.hand;
    if (GM && !GM->ScoreText.empty() && GM->ScoreText[0]) {
        const glm::vec3 at = GM->ScoreText[0]->gameObject->transform.position();
        if (const eng::Camera* cam = eng::Camera::main()) {
            const glm::vec3 p = cam->WorldToScreenPoint(at);
            ownTotal = eng::Canvas::ScreenToCanvas({p.x, p.y}).y - on.Units(eng::Canvas::kTextCss) * 1.5f;
        }
    }
    const float top = bands.underFar + 6.0f, bottom = std::min(ownTotal, bands.hand) - 6.0f;
    const float y = std::max(top, 0.5f * (top + bottom) - 0.5f * h);
    put(*panel, {x, y, w, h});
    title->portrait->y = y + 12.0f;
    title->portrait->h = titleH;
    EndText->portrait->y = title->portrait->y + titleH + 8.0f;
    EndText->portrait->h = textH;
    const float bw = 0.5f * (inner - 16.0f), by = EndText->portrait->y + textH + 14.0f;
    put(*buttons[0], {x + 16.0f, by, bw, buttonH});
    put(*buttons[1], {x + 32.0f + bw, by, bw, buttonH});
}

void Tutorial::Finish() {
    step_ = Step::Done;
    if (Box) Box->SetActive(false);
    if (Mark) Mark->SetActive(false);
    const int mine = GM->numbers.size() > 0 ? GM->numbers[0] : 0;
    const int bots = GM->numbers.size() > 1 ? GM->numbers[1] : 0;
    endText_ = "Your hand came to " + std::to_string(mine) + ", Bot 1's to " + std::to_string(bots) +
               ":\nyou score 0 and Bot 1 scores " + std::to_string(bots) + ".\nA match is four rounds; the lowest total wins.";
    if (EndText) EndText->text = endText_;
    if (End) End->SetActive(true);
    PlaceEnd();
    // The table holds still under the closing panel (the score screen would follow).
    eng::Time::SetScale(0.0);
}

void Tutorial::Leave(bool offerMatch) {
    // Set before time runs again: Update freezes the Done step whenever time is moving, and would
    // stop it once more while the menu is loading.
    leaving_ = true;
    g_offerMatch = offerMatch;
    if (GameInfo* info = GameInfo::Find()) info->EndMatch();
    // The time scale is global, so the freeze from Finish has to be lifted here or it would carry
    // over into the menu.
    eng::Time::SetScale(1.0);
    eng::SceneManager::LoadScene(names::scene::kMenu);
}

const eng::GameObject* Tutorial::Target() const {
    if (!GM || !PC) return nullptr;
    auto own = [this](size_t slot) -> const eng::GameObject* {
        return slot < PC->Cards.size() ? PC->Cards[slot] : nullptr;
    };
    auto bots = [this](size_t slot) -> const eng::GameObject* {
        const BotController* bot = GM->BC.empty() ? nullptr : GM->BC[0];
        return bot && slot < bot->Cards.size() ? bot->Cards[slot] : nullptr;
    };
    switch (step_) {
    case Step::Draw:
    case Step::DrawAgain:
    case Step::DrawPower:
    case Step::DrawNine:
    case Step::DrawEleven:
    case Step::DrawTwelve:
    case Step::DrawThirteen: return GM->InLand;
    case Step::Keep: return own(1);
    case Step::Discard:
    case Step::UsePower:
    case Step::LayNine:
    case Step::LayEleven:
    case Step::LayTwelve:
    case Step::LayThirteen: return PC->PassCard;
    case Step::LookOwn:
    case Step::Basra:
    case Step::WrongBasra: // (the basra took the third card: the last is the third now)
    case Step::ThrowOwn: return own(2);
    case Step::SwapOwn:
    case Step::LookAllOwn: return own(3);
    case Step::LookBot: return bots(2);
    case Step::SwapBot: return bots(3);
    case Step::LookAllBot: return bots(0);
    case Step::ScrowPanel: return Scrow ? Scrow->gameObject : nullptr;
    case Step::ScrowButton: return eng::GameObject::Find(names::object::kScrowButton);
    default: return nullptr;
    }
}

eng::Button* Tutorial::TargetButton() const {
    if ((step_ != Step::BasraYes && step_ != Step::WrongBasraYes) || !PC || !PC->BasraMassege) return nullptr;
    for (eng::GameObject* child : PC->BasraMassege->children())
        if (auto* b = child->GetComponent<eng::Button>(); b && b->label == "Yes") return b;
    return nullptr;
}

// Checks go from front to back: a pause lets the tap through, then the interface element under the
// finger decides, and only a tap that hits no element is tried against the table.
bool Tutorial::Allows(const glm::vec2& screenPoint) const {
    // Paused, the pause panel takes the taps.
    if (eng::Time::scale() <= 0.0 && step_ != Step::Done) return true;
    if (eng::UIElement* hit = eng::UI::HitTest(screenPoint)) {
        const eng::GameObject* o = hit->gameObject;
        eng::Engine* engine = eng::Engine::Current();
        if (engine && o->scene() == &engine->persistentScene()) return true; // an advert over the game
        // Its own controls, and at the closing panel any control (the pause panel's too).
        if (Within(o, Box) || Within(o, End) || step_ == Step::Done) return true;
        // Any other interface element is refused, and the tap does not reach a card behind it.
        // Outside BasraYes TargetButton is null, so this is false.
        return hit == TargetButton();
    }
    const eng::GameObject* target = Target();
    if (!target || step_ == Step::Done) return false;
    eng::RaycastHit hit;
    // The picked object must be the target itself; hitting a child or a parent of it does not
    // count.
    return table::PickAt(screenPoint, hit) && hit.gameObject == target;
}

// ---- the taps --------------------------------------------------------------------------

eng::PointerState Tutorial::TapFilter::Poll() {
    eng::PointerState s = inner ? inner->Poll() : eng::PointerState{};
    if (s.downThisFrame) {
        // The choice is made once, when the finger goes down, and kept until it lifts. A press
        // refused in frame 10 and released in frame 14 has both events hidden, so the game never
        // sees a release without its press.
        swallowing_ = !tutorial_.Allows(s.position);
        if (swallowing_) {
            tutorial_.Refused();
            s.downThisFrame = false;
            // Press and release can arrive in one poll. Both are hidden at once and the flag is
            // cleared, or the next allowed tap's release could be taken for this one's.
            if (s.upThisFrame) {
                s.upThisFrame = false;
                swallowing_ = false;
            }
        }
    } else if (s.upThisFrame && swallowing_) {
        // Only the release that belongs to a refused press is hidden; the release of an allowed
        // tap passes unchanged.
        s.upThisFrame = false;
        swallowing_ = false;
    }
    return s;
}

int64_t Tutorial::TapFilter::QuietFramesAhead(int64_t frame) const {
    // The filter creates no events of its own, so the inner source's answer holds. With no inner
    // source no input can come, hence the largest value.
    return inner ? inner->QuietFramesAhead(frame) : INT64_MAX;
}
