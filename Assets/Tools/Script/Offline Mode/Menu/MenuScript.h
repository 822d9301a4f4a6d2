#pragma once
// The main menu's operations: switch panels, start an offline match, quit; and take up a
// match left unfinished (the app was ended in the middle of it).
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"

class GameInfo;

class MenuScript : public eng::ComponentOf<MenuScript> {
public:
    std::vector<eng::GameObject*> Menus;
    GameInfo* info = nullptr;
    // Shown above the main panel's buttons when a match can be continued, in the place of
    // `Subtitle`; `Below` (the buttons under it) then move down as far as it needs.
    eng::GameObject* ContinueButton = nullptr;
    eng::GameObject* Subtitle = nullptr;
    std::vector<eng::GameObject*> Below;

    // Set by the app: what to continue ("" when nothing), asked when the menu starts, and
    // what Continue does.
    static std::function<std::string()> continueOffer;
    static std::function<void()> continueMatch;

    void Start() override;
    void Continue();
    void OpenMenu(eng::GameObject* thisMenu);
    void StartOffline(int players);
    void Exit();
    // The next menu to start starts a match of this many players at once (the score
    // screen's "Play again"); 0 asks for nothing.
    static void StartOnLoad(int players);

private:
    static int startOnLoad_;
};
