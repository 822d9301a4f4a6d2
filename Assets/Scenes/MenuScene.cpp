// The main menu: the match record, and three panels (main, offline, online).
#include "GameInfo.h"
#include "GameScenes.h"
#include "MenuScript.h"
#include "SceneKit.h"
#include "OnlineMenu.h"
#include "AdmobeScript.h"
#include "SceneNames.h"
#include "Overlays.h"
#include "platform/screen/Screen.h"

#include <memory>

void BuildMenu(eng::Scene& s) {
    kit::AddCamera(s, {0.0f, 10.0f, 0.0f}, {-90.0f, 0.0f, 0.0f}, 50.0f);

    // The match record; it keeps itself across scene loads.
    s.CreateObject(names::object::kGameInfo)->AddComponent<GameInfo>();

    auto* menu = s.CreateObject("Menu")->AddComponent<MenuScript>();
    const eng::CanvasRect full{0, 0, 1280, 720};

    // The menu lies over the table, dimmed, each page on a panel of its own.
    kit::AddTableBackdrop(s);
    auto page = [&](const char* name, eng::CanvasRect box, eng::CanvasRect upright) {
        eng::Panel* p = kit::AddPanel(s, name, full);
        p->color = {0.05f, 0.06f, 0.08f, 0.5f};
        eng::Panel* b = kit::AddPanel(s, std::string(name) + "Box", box, p->gameObject);
        b->portrait = upright;
        b->color = {0.11f, 0.13f, 0.17f, 0.94f};
        return p->gameObject;
    };
    eng::GameObject* mainPanel = page("MainPanel", {270, 40, 740, 560}, {130, 130, 460, 880});
    eng::GameObject* offline = page("OfflinePanel", {320, 70, 640, 520}, {40, 230, 640, 640});
    eng::GameObject* online = page("OnlinePanel", {120, 50, 1040, 540}, {10, 200, 700, 670});
    menu->Menus = {mainPanel, offline, online};

    // Landscape: the title over two columns of buttons; portrait: one column.
    using eng::CanvasRect;
    auto both = [](eng::UIElement* e, CanvasRect tall) { e->portrait = tall; };
    both(kit::AddLabel(s, "Title", {340, 60, 600, 110}, "SCROW", 84, mainPanel), {140, 150, 440, 130});
    both(kit::AddLabel(s, "Subtitle", {290, 170, 700, 44}, "Hold the lowest hand. Four rounds.", 28, mainPanel),
         {140, 284, 440, 80});
    both(kit::AddButton(s, "PlayOffline", {290, 240, 340, 96}, "Play offline", [menu, offline] { menu->OpenMenu(offline); },
                        mainPanel),
         {160, 390, 400, 104});
    both(kit::AddButton(s, "Online", {650, 240, 340, 96}, "Online", [menu, online] { menu->OpenMenu(online); }, mainPanel),
         {160, 514, 400, 104});
    // Opened over the menu; their panels are made last (below), to lie over everything.
    auto over = std::make_shared<kit::MenuOverlays>();
    both(kit::AddButton(s, "HowToPlay", {290, 356, 340, 96}, "How to play", [over] { over->rules->SetActive(true); },
                        mainPanel),
         {160, 638, 400, 104});
    both(kit::AddButton(s, "Sound", {650, 356, 340, 96}, "Sound", [over] { over->sound->SetActive(true); }, mainPanel),
         {160, 762, 400, 104});
    // A web page cannot close itself: no Quit there.
    if (eng::Application::canQuit())
        both(kit::AddButton(s, "Quit", {470, 472, 340, 96}, "Quit", [menu] { menu->Exit(); }, mainPanel),
             {160, 886, 400, 104});

    both(kit::AddLabel(s, "OfflineTitle", {340, 90, 600, 80}, "Offline match", 54, offline), {60, 250, 600, 100});
    both(kit::AddButton(s, "TwoPlayers", {470, 220, 340, 100}, "2 players", [menu] { menu->StartOffline(2); }, offline),
         {160, 420, 400, 110});
    both(kit::AddButton(s, "FourPlayers", {470, 340, 340, 100}, "4 players", [menu] { menu->StartOffline(4); }, offline),
         {160, 560, 400, 110});
    both(kit::AddButton(s, "OfflineBack", {470, 470, 340, 96}, "Back", [menu, mainPanel] { menu->OpenMenu(mainPanel); },
                        offline),
         {160, 740, 400, 104});

    both(kit::AddLabel(s, "OnlineTitle", {340, 70, 600, 80}, "Online rooms", 54, online), {60, 220, 600, 100});
    eng::GameObject* field = s.CreateObject("NameField", online);
    auto* input = field->AddComponent<eng::InputField>();
    input->rect = {420, 180, 440, 92};
    both(input, {110, 360, 500, 104});
    input->fontSize = 30.0f;
    input->placeholder = "Your name";
    auto* onlineMenu = s.CreateObject("OnlineMenu", online)->AddComponent<OnlineMenu>();
    onlineMenu->PlayerName = "Player";
    onlineMenu->NameField = input;
    both(kit::AddButton(s, "FindRooms", {470, 296, 340, 96}, "Find rooms", [onlineMenu] { onlineMenu->GetRooms(); },
                        online),
         {160, 500, 400, 104});
    onlineMenu->AnswerText = kit::AddLabel(s, "RoomsFound", {140, 404, 1000, 52}, "", 28, online);
    onlineMenu->AnswerText->portrait = CanvasRect{20, 630, 680, 60};
    both(kit::AddButton(s, "OnlineBack", {470, 470, 340, 96}, "Back", [menu, mainPanel] { menu->OpenMenu(mainPanel); },
                        online),
         {160, 740, 400, 104});

    offline->SetActive(false);
    online->SetActive(false);

    s.CreateObject("Banner")->AddComponent<AdmobeScript>();
    *over = kit::AddMenuOverlays(s, menu, mainPanel);
}
