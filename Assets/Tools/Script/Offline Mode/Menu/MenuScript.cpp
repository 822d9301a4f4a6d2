/*
 * Decides as the menu starts whether to go straight on to a table or to offer the unfinished
 * match, and serves the menu's buttons. The static members outlive a scene load, so another scene
 * can leave a player count here before it loads the menu.
 */
#include "MenuScript.h"

#include "GameInfo.h"
#include "MatchRules.h"
#include "SceneNames.h"
#include "platform/app/Engine.h"
#include "platform/screen/Screen.h"

#include "platform/ui/UI.h"

std::function<std::string()> MenuScript::continueOffer;
std::function<void()> MenuScript::continueMatch;
int MenuScript::startOnLoad_ = 0;

void MenuScript::StartOnLoad(int players) { startOnLoad_ = players; }

void MenuScript::Start() {
    info = GameInfo::Find();
    const int players = startOnLoad_;
    // Cleared before use, so the next visit to the menu does not start a match again.
    startOnLoad_ = 0;
    if (players) {
        StartOffline(players);
        return;
    }
    const std::string offer = continueOffer ? continueOffer() : std::string();
    if (!ContinueButton) return;
    ContinueButton->SetActive(!offer.empty());
    if (offer.empty()) return;
    if (Subtitle) Subtitle->SetActive(false);
    auto* b = ContinueButton->GetComponent<eng::Button>();
    if (!b) return;
    b->label = offer;
    std::vector<eng::Button*> below;
    for (eng::GameObject* o : Below)
        if (auto* e = o ? o->GetComponent<eng::Button>() : nullptr) below.push_back(e);
    if (below.empty()) return;
    constexpr float kGap = 14.0f;
    // How far the first lower button must move to lie 14 under this one: with this one at y 100,
    // 50 high, and the next at 120, the shift is 44.
    const float shift = b->rect.y + b->rect.h + kGap - below.front()->rect.y;
    if (shift > 0.0f)
        for (eng::Button* e : below) e->rect.y += shift;
    // The same on the portrait layout.
    if (b->portrait && below.front()->portrait) {
        const float upright = b->portrait->y + b->portrait->h + kGap - below.front()->portrait->y;
        if (upright > 0.0f)
            for (eng::Button* e : below)
                if (e->portrait) e->portrait->y += upright;
    }
}

void MenuScript::Continue() {
    if (continueMatch) continueMatch();
}

void MenuScript::OpenMenu(eng::GameObject* thisMenu) {
    for (auto* m : Menus) m->SetActive(false);
    if (thisMenu) thisMenu->SetActive(true);
}

void MenuScript::StartOffline(int players) {
    // A count without a scene, such as 3, loads nothing.
    if (const char* scene = match::SceneFor(players)) eng::SceneManager::LoadScene(scene);
}

void MenuScript::Exit() { eng::Application::Quit(); }
