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
#include "GamePanel.h"
#include "StatisticsPanel.h"

#include <memory>

#include "GameStatistics.h"
#include "Tutorial.h"

namespace {

using eng::CanvasRect;

constexpr const char* kLearn = "Learn to play (3 minutes)";

// A page of the menu: a dimmed backdrop over the table and an opaque box on it (the table's
// light cards would show through), with its landscape and upright places.
eng::GameObject* Page(eng::Scene& s, const char* name, CanvasRect box, CanvasRect upright) {
    const CanvasRect full{0, 0, 1280, 720};
    eng::Panel* p = kit::AddPanel(s, name, full);
    p->color = {0.05f, 0.06f, 0.08f, 0.5f};
    eng::Panel* b = kit::AddPanel(s, std::string(name) + "Box", box, p->gameObject);
    b->portrait = upright;
    b->color = {0.11f, 0.13f, 0.17f, 1.0f};
    return p->gameObject;
}

// Landscape: the title over two columns of buttons; portrait: one column. An element is made
// at its landscape place and given its upright one here.
template <typename Element>
Element* both(Element* e, CanvasRect tall) {
    e->portrait = tall;
    return e;
}

struct MenuPages {
    MenuScript* menu;
    eng::GameObject* main;
    eng::GameObject* offline;
    eng::GameObject* online;
};

// The main page: the title, the tutorial or the subtitle (or the match left unfinished), and
// the buttons. Returns the overlays its buttons open (made last, to lie over everything).
std::shared_ptr<kit::MenuOverlays> AddMainPage(eng::Scene& s, const MenuPages& pages, bool quit) {
    MenuScript* menu = pages.menu;
    eng::GameObject* mainPanel = pages.main;
    eng::GameObject* offline = pages.offline;
    eng::GameObject* online = pages.online;
    both(kit::AddLabel(s, "Title", {340, 34, 600, 100}, "SCROW", 84, mainPanel), {140, 120, 440, 120});
    // At the first launch (nothing counted yet) the tutorial is offered in the subtitle's place.
    if (GameStatistics::FirstLaunch()) {
        eng::Button* learn = kit::AddButton(s, "LearnToPlay", {390, 134, 500, 88}, kLearn, [] { Tutorial::Begin(); }, mainPanel);
        learn->portrait = CanvasRect{110, 250, 500, 100};
        learn->color = {0.85f, 0.62f, 0.18f, 1.0f};
        menu->Subtitle = learn->gameObject;
    } else {
        menu->Subtitle = both(kit::AddLabel(s, "Subtitle", {290, 140, 700, 44}, "Hold the lowest hand. Four rounds.", 26,
                                            mainPanel),
                              {100, 250, 520, 80})
                             ->gameObject;
    }
    // A match left unfinished: shown (in the subtitle's place, the buttons below moved down)
    // only when there is one.
    menu->ContinueButton =
        both(kit::AddButton(s, "Continue", {390, 134, 500, 88}, "Continue", [menu] { menu->Continue(); }, mainPanel),
             {110, 250, 500, 100})
            ->gameObject;
    menu->ContinueButton->SetActive(false);
    menu->Below.push_back(both(kit::AddButton(s, "PlayOffline", {290, 236, 340, 88}, "Play offline",
                                              [menu, offline] { menu->OpenMenu(offline); }, mainPanel),
                               {160, 364, 400, 100})
                              ->gameObject);
    menu->Below.push_back(
        both(kit::AddButton(s, "Online", {650, 236, 340, 88}, "Online", [menu, online] { menu->OpenMenu(online); }, mainPanel),
             {160, 476, 400, 100})
            ->gameObject);
    // Opened over the menu; their panels are made last (below), to lie over everything.
    auto over = std::make_shared<kit::MenuOverlays>();
    menu->Below.push_back(both(kit::AddButton(s, "HowToPlay", {290, 336, 340, 88}, "How to play",
                                              [over] { over->rules->SetActive(true); }, mainPanel),
                               {160, 588, 400, 100})
                              ->gameObject);
    menu->Below.push_back(both(kit::AddButton(s, "Statistics", {650, 336, 340, 88}, "Statistics",
                                              [over] { over->statistics->GetComponent<StatisticsPanel>()->Open(); }, mainPanel),
                               {160, 700, 400, 100})
                              ->gameObject);
    menu->Below.push_back(
        both(kit::AddButton(s, "Sound", {290, 436, 340, 88}, "Sound", [over] { over->sound->SetActive(true); }, mainPanel),
             {160, 812, 194, 100})
            ->gameObject);
    menu->Below.push_back(
        both(kit::AddButton(s, "Game", {650, 436, 340, 88}, "Game", [over] { over->game->SetActive(true); }, mainPanel),
             {366, 812, 194, 100})
            ->gameObject);
    if (quit)
        menu->Below.push_back(
            // It asks first, as the back key does.
            both(kit::AddButton(s, "Quit", {470, 536, 340, 88}, "Quit",
                                [menu, over] {
                                    if (over->quit) over->quit->SetActive(true);
                                    else menu->Exit();
                                },
                                mainPanel),
                 {160, 924, 400, 100})
                ->gameObject);

    return over;
}

// The offline page: the table's size and the bots' level.
void AddOfflinePage(eng::Scene& s, const MenuPages& pages) {
    MenuScript* menu = pages.menu;
    eng::GameObject* mainPanel = pages.main;
    eng::GameObject* offline = pages.offline;
    both(kit::AddLabel(s, "OfflineTitle", {340, 40, 600, 80}, "Offline match", 54, offline), {60, 200, 600, 90});
    // The bots' level first, kept in the settings: the 2 / 4 players buttons under it start
    // the match at the chosen one.
    both(kit::AddLabel(s, "BotsTitle", {340, 124, 600, 40}, "Bots", 28, offline), {60, 300, 600, 44});
    auto* levels = offline->AddComponent<BotLevelChoice>();
    for (int i = 0; i < static_cast<int>(botlevel::kCount); ++i) {
        const BotLevel l = botlevel::kAll[i];
        eng::Button* b = kit::AddButton(s, std::string("Bots") + botlevel::Label(l), {300.0f + 230.0f * i, 170, 220, 88},
                                        botlevel::Label(l), [levels, l] { levels->SetLevel(l); }, offline);
        b->portrait = CanvasRect{40.0f + 220.0f * i, 356, 200, 96};
        levels->LevelButtons.push_back(b);
    }
    levels->Note = kit::AddLabel(s, "BotsNote", {290, 266, 700, 40}, "", 22, offline);
    levels->Note->portrait = CanvasRect{20, 462, 680, 44};
    both(kit::AddButton(s, "TwoPlayers", {300, 330, 330, 96}, "2 players", [menu] { menu->StartOffline(2); }, offline),
         {160, 530, 400, 100});
    both(kit::AddButton(s, "FourPlayers", {650, 330, 330, 96}, "4 players", [menu] { menu->StartOffline(4); }, offline),
         {160, 646, 400, 100});
    both(kit::AddButton(s, "OfflineBack", {470, 454, 340, 88}, "Back", [menu, mainPanel] { menu->OpenMenu(mainPanel); },
                        offline),
         {160, 770, 400, 100});

}

// A text field on the online page.
eng::InputField* AddField(eng::Scene& s, const char* name, CanvasRect wide, CanvasRect tall, const char* placeholder,
                          eng::GameObject* parent) {
    auto* input = s.CreateObject(name, parent)->AddComponent<eng::InputField>();
    input->rect = wide;
    both(input, tall);
    input->fontSize = 30.0f;
    input->placeholder = placeholder;
    return input;
}

// The online page: the player's name, the rooms of the server (create, join, the waiting
// room) and the rooms lookup.
void AddOnlinePage(eng::Scene& s, const MenuPages& pages) {
    MenuScript* menu = pages.menu;
    eng::GameObject* mainPanel = pages.main;
    eng::GameObject* online = pages.online;
    auto* onlineMenu = s.CreateObject("OnlineMenu", online)->AddComponent<OnlineMenu>();
    onlineMenu->PlayerName = "Player";
    OnlineMenu* om = onlineMenu;
    // Each page is an object of its own under the panel; the status line is shared.
    eng::GameObject* home = s.CreateObject("OnlineHome", online);
    eng::GameObject* create = s.CreateObject("OnlineCreate", online);
    eng::GameObject* join = s.CreateObject("OnlineJoin", online);
    eng::GameObject* room = s.CreateObject("OnlineRoom", online);
    om->Home = home;
    om->CreatePage = create;
    om->JoinPage = join;
    om->RoomPage = room;

    // Home: the name, Create and Join, the lookup, Back.
    both(kit::AddLabel(s, "OnlineTitle", {340, 62, 600, 70}, "Online rooms", 54, home), {60, 215, 600, 80});
    onlineMenu->NameField = AddField(s, "NameField", {420, 142, 440, 80}, {110, 300, 500, 96}, "Your name", home);
    both(kit::AddButton(s, "CreateRoom", {180, 244, 300, 88}, "Create room", [om] { om->OpenCreate(); }, home),
         {110, 410, 240, 96});
    both(kit::AddButton(s, "JoinRoom", {490, 244, 300, 88}, "Join room", [om] { om->OpenJoin(); }, home),
         {370, 410, 240, 96});
    both(kit::AddButton(s, "FindRooms", {800, 244, 300, 88}, "Find rooms", [om] { om->GetRooms(); }, home),
         {160, 520, 400, 96});
    onlineMenu->AnswerText = kit::AddLabel(s, "RoomsFound", {140, 350, 1000, 48}, "", 28, home);
    onlineMenu->AnswerText->portrait = CanvasRect{20, 630, 680, 56};
    both(kit::AddButton(s, "OnlineBack", {470, 476, 340, 96}, "Back", [menu, mainPanel] { menu->OpenMenu(mainPanel); },
                        home),
         {160, 760, 400, 96});

    // Create: 2 or 4 seats, the bots' level, a pass (none: anyone with the code comes in).
    both(kit::AddLabel(s, "CreateTitle", {340, 62, 600, 70}, "Create a room", 54, create), {60, 215, 600, 80});
    for (int i = 0; i < 2; ++i) {
        const int seats = i == 0 ? 2 : 4;
        eng::Button* b = kit::AddButton(s, i == 0 ? "TwoSeats" : "FourSeats", {300.0f + 350.0f * i, 140, 330, 80},
                                        i == 0 ? "2 seats" : "4 seats", [om, seats] { om->SetSeats(seats); }, create);
        b->portrait = CanvasRect{40.0f + 330.0f * i, 300, 310, 90};
        om->SeatButtons.push_back(b);
    }
    static const char* const kLevels[] = {"easy", "normal", "hard"};
    static const char* const kLevelLabels[] = {"Easy bots", "Normal bots", "Hard bots"};
    for (int i = 0; i < 3; ++i) {
        const std::string level = kLevels[i];
        eng::Button* b = kit::AddButton(s, std::string("Level") + kLevelLabels[i], {250.0f + 265.0f * i, 236, 250, 80},
                                        kLevelLabels[i], [om, level] { om->SetLevel(level); }, create);
        b->portrait = CanvasRect{20.0f + 230.0f * i, 406, 220, 90};
        b->fontSize = 26;
        om->LevelButtons.push_back(b);
    }
    om->PassField = AddField(s, "PassField", {250, 332, 440, 72}, {110, 512, 500, 90}, "Pass (may stay empty)", create);
    // The time each move may take; a tap goes on to the next choice.
    om->TurnButton = both(kit::AddButton(s, "TurnTime", {715, 332, 315, 72}, OnlineMenu::kTurns[0].label,
                                         [om] { om->NextTurnTime(); }, create),
                          {110, 614, 500, 70});
    om->TurnButton->fontSize = 26;
    both(kit::AddButton(s, "CreateBack", {300, 476, 330, 96}, "Back", [om] { om->BackHome(); }, create),
         {40, 760, 310, 96});
    both(kit::AddButton(s, "CreateGo", {650, 476, 330, 96}, "Create", [om] { om->CreateRoom(); }, create),
         {370, 760, 310, 96});

    // Join: the code and its pass.
    both(kit::AddLabel(s, "JoinTitle", {340, 62, 600, 70}, "Join a room", 54, join), {60, 215, 600, 80});
    om->CodeField = AddField(s, "CodeField", {420, 150, 440, 80}, {110, 310, 500, 96}, "Room code", join);
    om->JoinPassField = AddField(s, "JoinPassField", {420, 250, 440, 80}, {110, 420, 500, 96}, "Pass (if it has one)", join);
    both(kit::AddButton(s, "JoinBack", {300, 476, 330, 96}, "Back", [om] { om->BackHome(); }, join), {40, 760, 310, 96});
    both(kit::AddButton(s, "JoinGo", {650, 476, 330, 96}, "Join", [om] { om->JoinRoom(); }, join), {370, 760, 310, 96});

    // The waiting room: the code to share, the seats, Start (the host), Leave.
    om->RoomTitle = both(kit::AddLabel(s, "RoomTitle", {340, 56, 600, 64}, "Room", 50, room), {60, 210, 600, 76});
    om->RoomNote = both(kit::AddLabel(s, "RoomNote", {140, 122, 1000, 40}, "", 24, room), {20, 290, 680, 44});
    for (int i = 0; i < 4; ++i)
        om->SeatLines.push_back(both(kit::AddLabel(s, "RoomSeat" + std::to_string(i + 1), {290, 170.0f + 50.0f * i, 700, 44},
                                                   "", 28, room),
                                     {40, 350.0f + 64.0f * i, 640, 56}));
    both(kit::AddButton(s, "RoomLeave", {300, 476, 330, 96}, "Leave", [om] { om->LeaveRoom(); }, room), {40, 760, 310, 96});
    om->StartButton =
        both(kit::AddButton(s, "RoomStart", {650, 476, 330, 96}, "Start", [om] { om->StartMatch(); }, room), {370, 760, 310, 96});

    // What went wrong, on every page.
    om->Status = both(kit::AddLabel(s, "OnlineStatus", {140, 410, 1000, 48}, "", 26, online), {20, 686, 680, 60});
}

} // namespace

void BuildMenu(eng::Scene& s) {
    kit::AddCamera(s, {0.0f, 10.0f, 0.0f}, {-90.0f, 0.0f, 0.0f}, 50.0f);

    // The match record; it keeps itself across scene loads.
    s.CreateObject(names::object::kGameInfo)->AddComponent<GameInfo>();

    auto* menu = s.CreateObject("Menu")->AddComponent<MenuScript>();

    // The menu lies over the table, dimmed, each page on a panel of its own.
    kit::AddTableBackdrop(s);
    // A web page cannot close itself: no Quit there, and the page ends under the last row.
    const bool quit = eng::Application::canQuit();
    eng::GameObject* mainPanel = Page(s, "MainPanel", {250, 24, 780, quit ? 608.0f : 520.0f},
                                      {60, 100, 600, quit ? 1090.0f : 832.0f});
    eng::GameObject* offline = Page(s, "OfflinePanel", {250, 24, 780, 560}, {20, 180, 680, 720}); // the levels need the width (and the main page's, which covers the table behind)
    eng::GameObject* online = Page(s, "OnlinePanel", {120, 50, 1040, 540}, {10, 200, 700, 670}); // Back inside
    menu->Menus = {mainPanel, offline, online};
    const MenuPages pages{menu, mainPanel, offline, online};
    std::shared_ptr<kit::MenuOverlays> over = AddMainPage(s, pages, quit);
    AddOfflinePage(s, pages);
    AddOnlinePage(s, pages);

    // Back from the tutorial with a real match on offer: the offline panel.
    if (Tutorial::TakeOfferMatch()) mainPanel->SetActive(false);
    else offline->SetActive(false);
    online->SetActive(false);

    s.CreateObject("Banner")->AddComponent<AdmobeScript>();
    *over = kit::AddMenuOverlays(s, menu, mainPanel);
    // How to play offers the tutorial too.
    eng::Button* learn = kit::AddButton(s, "RulesLearn", {650, 16, 410, 56}, kLearn, [] { Tutorial::Begin(); }, over->rules);
    learn->fontSize = 22;
    learn->Place(learn->rect, eng::Anchor::Top, {40, 136, 460, 88}, eng::Anchor::Top);
}
