#pragma once
// The panels over the game that any scene may hold: the rules, the sound settings, a
// yes-or-no question, and the pause panel that gathers them over a table or the score screen.
// Each is made hidden; what opens it shows it.
#include <functional>
#include <string>

#include "platform/scene/Scene.h"

class MenuScript;

namespace kit {

eng::GameObject* AddRulesPanel(eng::Scene& s);
eng::GameObject* AddSoundPanel(eng::Scene& s);
// The Game panel: the table's speed.
eng::GameObject* AddGamePanel(eng::Scene& s);
// The Statistics panel, and over it the question before "Reset statistics".
struct StatisticsOverlays {
    eng::GameObject* panel = nullptr;
    eng::GameObject* askReset = nullptr;
};
StatisticsOverlays AddStatisticsPanel(eng::Scene& s);
// A question with two answers; `no` (which also closes it) may be empty.
eng::GameObject* AddAskPanel(eng::Scene& s, const std::string& name, const std::string& question,
                             const std::string& yesLabel, std::function<void()> yes, const std::string& noLabel);
// A picture of the table in its room, drawn on the canvas (the menu and the score screen sit
// over it, dimmed): the room in lamplight, the felt in its wooden rim, a few cards dealt.
void AddTableBackdrop(eng::Scene& s);
// The pause panel and its overlays, with the component that opens them (PauseMenu).
void AddPauseMenu(eng::Scene& s);
// The menu's overlays (rules, sound, game, statistics, "Quit?") and the back key's handling
// there (MenuBack). Returns the panels, for the menu's buttons.
struct MenuOverlays {
    eng::GameObject* rules = nullptr;
    eng::GameObject* sound = nullptr;
    eng::GameObject* game = nullptr;
    eng::GameObject* statistics = nullptr;
    eng::GameObject* quit = nullptr; // "Quit the game?", which the back key asks too
};
MenuOverlays AddMenuOverlays(eng::Scene& s, MenuScript* menu, eng::GameObject* mainPanel);

} // namespace kit
