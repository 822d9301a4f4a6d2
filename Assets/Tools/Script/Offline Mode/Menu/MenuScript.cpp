#include "MenuScript.h"

#include "GameInfo.h"
#include "SceneNames.h"
#include "platform/app/Engine.h"
#include "platform/screen/Screen.h"

#include "platform/ui/UI.h"

std::function<std::string()> MenuScript::continueOffer;
std::function<void()> MenuScript::continueMatch;

void MenuScript::Start() {
    info = GameInfo::Find();
    const std::string offer = continueOffer ? continueOffer() : std::string();
    if (!ContinueButton) return;
    ContinueButton->SetActive(!offer.empty());
    if (offer.empty()) return;
    if (auto* b = ContinueButton->GetComponent<eng::Button>()) {
        b->label = offer;
        for (eng::GameObject* o : Below)
            if (auto* e = o ? o->GetComponent<eng::Button>() : nullptr) e->rect.y += b->rect.h + 10.0f;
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
    if (players == 4) eng::SceneManager::LoadScene(names::scene::kFourPlayers);
    else if (players == 2) eng::SceneManager::LoadScene(names::scene::kTwoPlayers);
}

void MenuScript::Exit() { eng::Application::Quit(); }
