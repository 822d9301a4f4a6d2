#pragma once
// The back key in the menu: it closes what is open over the menu (the rules, the sound
// settings), then goes back from a sub-panel to the main one, and on the main panel asks
// before quitting; where there is no Quit (a web page) it leaves the app.
#include <vector>

#include "platform/scene/GameObject.h"

class MenuScript;

class MenuBack : public eng::ComponentOf<MenuBack> {
public:
    MenuScript* Menu = nullptr;
    eng::GameObject* Main = nullptr;              // the main panel
    std::vector<eng::GameObject*> Overlays;       // opened over the panels; the last is on top
    eng::GameObject* AskQuit = nullptr;           // "Quit the game?"; null: back leaves

    void Update() override;
};
