/*
 * Takes back one layer per press: the last active overlay, else the sub-panel, and failing both it
 * shows the quit question.
 */
#include "MenuBack.h"

#include "MenuScript.h"
#include "platform/input/Input.h"

void MenuBack::Update() {
    if (!eng::Input::BackPressed()) return;
    for (auto it = Overlays.rbegin(); it != Overlays.rend(); ++it)
        if (*it && (*it)->activeSelf()) {
            (*it)->SetActive(false);
            return;
        }
    if (Main && !Main->activeSelf()) {
        if (Menu) Menu->OpenMenu(Main);
        return;
    }
    if (AskQuit) AskQuit->SetActive(true);
}
