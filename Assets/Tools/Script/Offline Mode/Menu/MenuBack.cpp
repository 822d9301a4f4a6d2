#include "MenuBack.h"

#include "MenuScript.h"
#include "platform/input/Input.h"
#include "platform/screen/Screen.h"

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
    else eng::Application::Leave(); // no Quit (a web page): back leaves, as in every app
}
