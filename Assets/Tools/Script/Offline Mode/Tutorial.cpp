#include "Tutorial.h"

#include <algorithm>

#include "BotController.h"
#include "DeckSetup.h"
#include "GameInfo.h"
#include "GameMaster.h"
#include "PlayerControl.h"
#include "PlayerInfo.h"
#include "SceneNames.h"
#include "TablePlumbing.h"
#include "TableRules.h"
#include "platform/app/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/scene/Camera.h"
#include "platform/time/Time.h"

namespace {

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
    case S::BotAfterTwelve:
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
                "A basra: at the start of a turn, throw away a card equal to the pile's top.",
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
    case S::LookAllOwn:
        return {"Tap the card you took from Bot 1 to see it.", "First your own hand: what did the swap bring?",
                "Tap your last card, marked with the ring."};
    case S::LookAllBot:
        return {"A 1: a good swap! Now tap Bot 1's card in the ring.", "Then one card of each other player.",
                "Tap Bot 1's card, marked with the ring."};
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
                "The scrow call ends the round after every other player has had one more turn.",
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
// (a phone's letters are larger than the box's own).
std::string Fitted(const eng::Label& label, const std::string& text) {
    const eng::CanvasPlacement on = eng::Canvas::OnScreen();
    return eng::FitToWidth(text, label.Placed(on).w, std::max(label.fontSize, on.Units(eng::Canvas::kTextCss)));
}

// The lines a text takes as drawn, each about 1.17 of its size tall.
float LinesTall(const eng::Label& label, const eng::CanvasPlacement& on) {
    if (label.text.empty()) return 0.0f;
    const float size = std::max(label.fontSize * eng::UI::TextScale(), on.Units(eng::Canvas::kTextCss));
    const auto lines = 1 + std::count(label.text.begin(), label.text.end(), '\n');
    return static_cast<float>(lines) * size * 1.17f + 2.0f;
}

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
    DeckSetup::Deck() = Deck();
    g_pending = true;
    eng::SceneManager::LoadScene(names::scene::kTwoPlayers);
}

bool Tutorial::Pending() { return g_pending; }
bool Tutorial::Active() { return g_active; }

bool Tutorial::TakeOfferMatch() {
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
        filter_.inner = engine->input();
        engine->SetInput(&filter_);
    }
    moves_ = MoveJournal::Subscribe([this](const MoveEvent& e) { OnMove(e); });
    Show();
}

void Tutorial::OnDestroy() {
    if (eng::Engine* engine = eng::Engine::Current(); engine && engine->input() == &filter_) engine->SetInput(filter_.inner);
    if (lit_) lit_->color = litWas_;
    moves_.Reset();
    DeckSetup::Deck().clear();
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
        break;
    default: break;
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
        if (e.move == Move::PowerStarted) Go(Step::LookAllOwn);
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
    case Step::LookAllOwn:
        if (e.move == Move::Look) Go(Step::LookAllBot);
        break;
    case Step::LookAllBot:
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
    if (Nudge) Nudge->text.clear();
    Show();
}

void Tutorial::Show() {
    const Words w = WordsFor(step_);
    if (Line) Line->text = Fitted(*Line, w.line);
    if (Why) Why->text = Fitted(*Why, w.why);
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
    if (Nudge) Nudge->text = Fitted(*Nudge, WordsFor(step_).nudge);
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

void Tutorial::Finish() {
    step_ = Step::Done;
    if (Box) Box->SetActive(false);
    if (Mark) Mark->SetActive(false);
    const int mine = GM->numbers.size() > 0 ? GM->numbers[0] : 0;
    const int bots = GM->numbers.size() > 1 ? GM->numbers[1] : 0;
    if (EndText)
        EndText->text = "Your hand came to " + std::to_string(mine) + ", Bot 1's to " + std::to_string(bots) +
                        ":\nyou score 0 and Bot 1 scores " + std::to_string(bots) +
                        ".\nA match is four rounds; the lowest total wins.";
    if (End) End->SetActive(true);
    // The table holds still under the closing panel (the score screen would follow).
    eng::Time::SetScale(0.0);
}

void Tutorial::Leave(bool offerMatch) {
    leaving_ = true;
    g_offerMatch = offerMatch;
    if (GameInfo* info = GameInfo::Find()) info->EndMatch();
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

bool Tutorial::Allows(const glm::vec2& screenPoint) const {
    // Paused, the pause panel takes the taps.
    if (eng::Time::scale() <= 0.0 && step_ != Step::Done) return true;
    if (eng::UIElement* hit = eng::UI::HitTest(screenPoint)) {
        const eng::GameObject* o = hit->gameObject;
        eng::Engine* engine = eng::Engine::Current();
        if (engine && o->scene() == &engine->persistentScene()) return true; // an advert over the game
        // Its own controls, and at the closing panel any control (the pause panel's too).
        if (Within(o, Box) || Within(o, End) || step_ == Step::Done) return true;
        return hit == TargetButton();
    }
    const eng::GameObject* target = Target();
    if (!target || step_ == Step::Done) return false;
    eng::RaycastHit hit;
    return table::PickAt(screenPoint, hit) && hit.gameObject == target;
}

// ---- the taps --------------------------------------------------------------------------

eng::PointerState Tutorial::TapFilter::Poll() {
    eng::PointerState s = inner ? inner->Poll() : eng::PointerState{};
    if (s.downThisFrame) {
        swallowing_ = !tutorial_.Allows(s.position);
        if (swallowing_) {
            tutorial_.Refused();
            s.downThisFrame = false;
            if (s.upThisFrame) {
                s.upThisFrame = false;
                swallowing_ = false;
            }
        }
    } else if (s.upThisFrame && swallowing_) {
        s.upThisFrame = false;
        swallowing_ = false;
    }
    return s;
}

int64_t Tutorial::TapFilter::QuietFramesAhead(int64_t frame) const {
    return inner ? inner->QuietFramesAhead(frame) : INT64_MAX;
}
