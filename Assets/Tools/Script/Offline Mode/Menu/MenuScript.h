#pragma once
// The main menu's operations: switch panels, start an offline match, quit.
#include <vector>

#include "platform/scene/GameObject.h"

class GameInfo;

class MenuScript : public eng::ComponentOf<MenuScript> {
public:
    std::vector<eng::GameObject*> Menus;
    GameInfo* info = nullptr;

    void Start() override;
    void OpenMenu(eng::GameObject* thisMenu);
    void StartOffline(int players);
    void Exit();
    // The next menu to start starts a match of this many players at once (the score
    // screen's "Play again"); 0 asks for nothing.
    static void StartOnLoad(int players);

private:
    static int startOnLoad_;
};
