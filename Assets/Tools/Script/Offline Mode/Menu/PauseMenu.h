#pragma once
// The pause panel over a table or the score screen. The back key (Esc, a phone's back
// button) opens it, and so does losing the window's focus or going to the background. It
// offers Resume, How to play, Sound and Main menu (which asks once before leaving the
// match). While it is open game time stands still (waits, glides, clips, the bots) and no
// tap reaches what is under it; the back key closes what is open on it, then the panel.
#include "platform/scene/GameObject.h"

class PauseMenu : public eng::ComponentOf<PauseMenu> {
public:
    eng::GameObject* Panel = nullptr; // the pause panel: covers the canvas, takes every tap
    eng::GameObject* Rules = nullptr; // opened over it
    eng::GameObject* Sound = nullptr;
    eng::GameObject* Ask = nullptr;   // "Leave this match?"
    // Whether game time stands still while it is open (an online match's does not: the
    // server's table plays on, and losing the focus opens no panel).
    bool StopsTime = true;

    void Update() override;
    void OnDestroy() override;

    void Pause();
    void Resume();
    void Open(eng::GameObject* overlay); // Rules, Sound or Ask, over the panel
    // Ends the match (its record is dropped) and goes back to the menu.
    void LeaveMatch();
    bool paused() const { return paused_; }

private:
    bool CloseTopOverlay();
    bool paused_ = false;
};
