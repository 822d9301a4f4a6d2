// The main menu: the match record, and three panels (main, offline, online).
#include "GameInfo.h"
#include "GameScenes.h"
#include "MenuScript.h"
#include "SceneKit.h"
#include "OnlineMenu.h"
#include "AdmobeScript.h"
#include "SceneNames.h"
#include "Overlays.h"

#include <memory>

void BuildMenu(eng::Scene& s) {
    kit::AddCamera(s, {0.0f, 10.0f, 0.0f}, {-90.0f, 0.0f, 0.0f}, 50.0f);

    // The match record; it keeps itself across scene loads.
    s.CreateObject(names::object::kGameInfo)->AddComponent<GameInfo>();

    auto* menu = s.CreateObject("Menu")->AddComponent<MenuScript>();
    const eng::CanvasRect full{0, 0, 1280, 720};

    // The menu lies over the table, dimmed, each page on a panel of its own.
    kit::AddTableBackdrop(s);
    auto page = [&](const char* name, eng::CanvasRect box) {
        eng::Panel* p = kit::AddPanel(s, name, full);
        p->color = {0.05f, 0.06f, 0.08f, 0.5f};
        kit::AddPanel(s, std::string(name) + "Box", box, p->gameObject)->color = {0.11f, 0.13f, 0.17f, 0.94f};
        return p->gameObject;
    };
    eng::GameObject* mainPanel = page("MainPanel", {370, 62, 540, 572}); // wide enough for "Continue ..."
    eng::GameObject* offline = page("OfflinePanel", {420, 96, 440, 440});
    eng::GameObject* online = page("OnlinePanel", {170, 96, 940, 450}); // Back inside, as on the offline page
    menu->Menus = {mainPanel, offline, online};

    kit::AddLabel(s, "Title", {340, 90, 600, 110}, "SCROW", 84, mainPanel);
    menu->Subtitle =
        kit::AddLabel(s, "Subtitle", {340, 200, 600, 40}, "Hold the lowest hand. Four rounds.", 26, mainPanel)->gameObject;
    // A match left unfinished: shown (in the subtitle's place, the buttons below moved down)
    // only when there is one.
    menu->ContinueButton =
        kit::AddButton(s, "Continue", {390, 196, 500, 60}, "Continue", [menu] { menu->Continue(); }, mainPanel)->gameObject;
    menu->ContinueButton->SetActive(false);
    menu->Below.push_back(kit::AddButton(s, "PlayOffline", {490, 254, 300, 62}, "Play offline",
                                         [menu, offline] { menu->OpenMenu(offline); }, mainPanel)
                              ->gameObject);
    menu->Below.push_back(
        kit::AddButton(s, "Online", {490, 326, 300, 62}, "Online", [menu, online] { menu->OpenMenu(online); }, mainPanel)
            ->gameObject);
    // Opened over the menu; their panels are made last (below), to lie over everything.
    auto over = std::make_shared<kit::MenuOverlays>();
    for (eng::Button* b :
         {kit::AddButton(s, "HowToPlay", {490, 398, 300, 62}, "How to play", [over] { over->rules->SetActive(true); }, mainPanel),
          kit::AddButton(s, "Sound", {490, 470, 300, 62}, "Sound", [over] { over->sound->SetActive(true); }, mainPanel),
          kit::AddButton(s, "Quit", {490, 542, 300, 62}, "Quit", [menu] { menu->Exit(); }, mainPanel)})
        menu->Below.push_back(b->gameObject);

    kit::AddLabel(s, "OfflineTitle", {340, 110, 600, 80}, "Offline match", 54, offline);
    kit::AddButton(s, "TwoPlayers", {490, 250, 300, 70}, "2 players", [menu] { menu->StartOffline(2); }, offline);
    kit::AddButton(s, "FourPlayers", {490, 340, 300, 70}, "4 players", [menu] { menu->StartOffline(4); }, offline);
    kit::AddButton(s, "OfflineBack", {490, 450, 300, 60}, "Back", [menu, mainPanel] { menu->OpenMenu(mainPanel); },
                   offline);

    kit::AddLabel(s, "OnlineTitle", {340, 110, 600, 80}, "Online rooms", 54, online);
    eng::GameObject* field = s.CreateObject("NameField", online);
    auto* input = field->AddComponent<eng::InputField>();
    input->rect = {440, 230, 400, 60};
    input->placeholder = "Your name";
    auto* onlineMenu = s.CreateObject("OnlineMenu", online)->AddComponent<OnlineMenu>();
    onlineMenu->PlayerName = "Player";
    onlineMenu->NameField = input;
    kit::AddButton(s, "FindRooms", {490, 320, 300, 70}, "Find rooms", [onlineMenu] { onlineMenu->GetRooms(); },
                   online);
    onlineMenu->AnswerText = kit::AddLabel(s, "RoomsFound", {190, 396, 900, 48}, "", 28, online);
    kit::AddButton(s, "OnlineBack", {490, 460, 300, 60}, "Back", [menu, mainPanel] { menu->OpenMenu(mainPanel); },
                   online);

    offline->SetActive(false);
    online->SetActive(false);

    s.CreateObject("Banner")->AddComponent<AdmobeScript>();
    *over = kit::AddMenuOverlays(s, menu, mainPanel);
}
