// The main menu: the match record, and three panels (main, offline, online).
#include "GameInfo.h"
#include "GameScenes.h"
#include "MenuScript.h"
#include "SceneKit.h"
#include "OnlineMenu.h"
#include "AdmobeScript.h"
#include "SceneNames.h"
#include "Overlays.h"
#include "GamePanel.h"
#include "StatisticsPanel.h"

#include <memory>

#include "GameStatistics.h"
#include "Tutorial.h"

namespace {
constexpr const char* kLearn = "Learn to play (3 minutes)";
}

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
    eng::GameObject* mainPanel = page("MainPanel", {370, 64, 540, 568}); // wide enough for "Continue (...)"
    eng::GameObject* offline = page("OfflinePanel", {380, 80, 520, 546}); // the levels need the width
    eng::GameObject* online = page("OnlinePanel", {170, 96, 940, 450}); // Back inside, as on the offline page
    menu->Menus = {mainPanel, offline, online};

    kit::AddLabel(s, "Title", {340, 80, 600, 110}, "SCROW", 84, mainPanel);
    // At the first launch (nothing counted yet) the tutorial is offered in the subtitle's place.
    if (GameStatistics::FirstLaunch()) {
        eng::Button* learn = kit::AddButton(s, "LearnToPlay", {440, 190, 400, 56}, kLearn, [] { Tutorial::Begin(); }, mainPanel);
        learn->color = {0.85f, 0.62f, 0.18f, 1.0f};
        menu->Subtitle = learn->gameObject;
    } else {
        menu->Subtitle =
            kit::AddLabel(s, "Subtitle", {340, 196, 600, 40}, "Hold the lowest hand. Four rounds.", 26, mainPanel)->gameObject;
    }
    // A match left unfinished: shown (in the subtitle's place, the buttons below moved down)
    // only when there is one.
    menu->ContinueButton =
        kit::AddButton(s, "Continue", {390, 190, 500, 56}, "Continue", [menu] { menu->Continue(); }, mainPanel)->gameObject;
    menu->ContinueButton->SetActive(false);
    menu->Below.push_back(kit::AddButton(s, "PlayOffline", {490, 254, 300, 54}, "Play offline",
                                         [menu, offline] { menu->OpenMenu(offline); }, mainPanel)
                              ->gameObject);
    menu->Below.push_back(
        kit::AddButton(s, "Online", {490, 316, 300, 54}, "Online", [menu, online] { menu->OpenMenu(online); }, mainPanel)
            ->gameObject);
    // Opened over the menu; their panels are made last (below), to lie over everything.
    auto over = std::make_shared<kit::MenuOverlays>();
    for (eng::Button* b :
         {kit::AddButton(s, "HowToPlay", {490, 378, 300, 54}, "How to play", [over] { over->rules->SetActive(true); }, mainPanel),
          kit::AddButton(s, "Sound", {490, 440, 146, 54}, "Sound", [over] { over->sound->SetActive(true); }, mainPanel),
          kit::AddButton(s, "Game", {644, 440, 146, 54}, "Game", [over] { over->game->SetActive(true); }, mainPanel),
          kit::AddButton(s, "Statistics", {490, 502, 300, 54}, "Statistics",
                         [over] { over->statistics->GetComponent<StatisticsPanel>()->Open(); }, mainPanel),
          kit::AddButton(s, "Quit", {490, 564, 300, 54}, "Quit", [menu] { menu->Exit(); }, mainPanel)})
        menu->Below.push_back(b->gameObject);

    kit::AddLabel(s, "OfflineTitle", {340, 90, 600, 80}, "Offline match", 54, offline);
    kit::AddButton(s, "TwoPlayers", {490, 200, 300, 70}, "2 players", [menu] { menu->StartOffline(2); }, offline);
    kit::AddButton(s, "FourPlayers", {490, 290, 300, 70}, "4 players", [menu] { menu->StartOffline(4); }, offline);
    // The bots' level, kept in the settings; the match starts at the chosen one.
    kit::AddLabel(s, "BotsTitle", {340, 380, 600, 40}, "Bots", 28, offline);
    auto* levels = offline->AddComponent<BotLevelChoice>();
    for (int i = 0; i < 3; ++i) {
        const BotLevel l = static_cast<BotLevel>(i);
        levels->LevelButtons.push_back(kit::AddButton(s, std::string("Bots") + botlevel::Label(l),
                                                      {400.0f + 164.0f * i, 424, 152, 60}, botlevel::Label(l),
                                                      [levels, l] { levels->SetLevel(l); }, offline));
    }
    levels->Note = kit::AddLabel(s, "BotsNote", {290, 492, 700, 36}, "", 22, offline);
    kit::AddButton(s, "OfflineBack", {490, 550, 300, 60}, "Back", [menu, mainPanel] { menu->OpenMenu(mainPanel); },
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

    // Back from the tutorial with a real match on offer: the offline panel.
    if (Tutorial::TakeOfferMatch()) mainPanel->SetActive(false);
    else offline->SetActive(false);
    online->SetActive(false);

    s.CreateObject("Banner")->AddComponent<AdmobeScript>();
    *over = kit::AddMenuOverlays(s, menu, mainPanel);
    // How to play offers the tutorial too.
    kit::AddButton(s, "RulesLearn", {730, 16, 340, 56}, kLearn, [] { Tutorial::Begin(); }, over->rules)->fontSize = 22;
}
