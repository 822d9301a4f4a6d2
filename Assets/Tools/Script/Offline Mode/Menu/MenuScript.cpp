#include "MenuScript.h"

#include "GameInfo.h"
#include "MatchRules.h"
#include "SceneNames.h"
#include "platform/app/Engine.h"
#include "platform/screen/Screen.h"

int MenuScript::startOnLoad_ = 0;

void MenuScript::StartOnLoad(int players) { startOnLoad_ = players; }

void MenuScript::Start() {
    info = GameInfo::Find();
    const int players = startOnLoad_;
    startOnLoad_ = 0;
    if (players) StartOffline(players);
}

void MenuScript::OpenMenu(eng::GameObject* thisMenu) {
    for (auto* m : Menus) m->SetActive(false);
    if (thisMenu) thisMenu->SetActive(true);
}

void MenuScript::StartOffline(int players) {
    if (const char* scene = match::SceneFor(players)) eng::SceneManager::LoadScene(scene);
}

void MenuScript::Exit() { eng::Application::Quit(); }
