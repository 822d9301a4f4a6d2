#include "Overlays.h"

#include <algorithm>
#include <sstream>

#include "GamePanel.h"
#include "MenuBack.h"
#include "MenuScript.h"
#include "PauseMenu.h"
#include "SceneKit.h"
#include "SoundPanel.h"
#include "StatisticsPanel.h"
#include "TableRules.h"

namespace kit {
namespace {

const eng::CanvasRect kFull{0, 0, 1280, 720};
const eng::Color kHeading{1.0f, 0.84f, 0.3f, 1.0f};

eng::GameObject* Backdrop(eng::Scene& s, const std::string& name, float alpha) {
    eng::Panel* p = AddPanel(s, name, kFull);
    p->color = {0.06f, 0.08f, 0.11f, alpha};
    p->gameObject->SetActive(false);
    return p->gameObject;
}

void AddClose(eng::Scene& s, eng::GameObject* panel, eng::CanvasRect r, const std::string& label = "Close") {
    AddButton(s, panel->name + "Close", r, label, [panel] { panel->SetActive(false); }, panel);
}

eng::Panel* Shape(eng::Scene& s, const std::string& name, eng::CanvasRect r, const eng::Color& c, float radius,
                  float blur = 0.0f) {
    eng::Panel* p = AddPanel(s, name, r);
    p->color = c;
    p->radius = radius;
    p->blur = std::max(blur, 0.6f); // drawn plain, without a panel's shadow and sheen
    p->raycastTarget = false;
    return p;
}

} // namespace

void AddTableBackdrop(eng::Scene& s) {
    Shape(s, "Room", kFull, {0.13f, 0.10f, 0.09f, 1.0f}, 0.0f);
    Shape(s, "Lamplight", {120, 40, 1040, 640}, {0.50f, 0.36f, 0.24f, 0.5f}, 320.0f, 200.0f);
    Shape(s, "Rim", {170, 110, 940, 540}, {0.40f, 0.22f, 0.10f, 1.0f}, 150.0f);
    Shape(s, "Felt", {196, 136, 888, 488}, {0.07f, 0.36f, 0.22f, 1.0f}, 126.0f);
    Shape(s, "FeltLight", {330, 200, 620, 360}, {0.14f, 0.50f, 0.32f, 0.5f}, 180.0f, 120.0f);
    // A hand at each side and the deck: backs, and two faces turned up.
    const eng::Color back{0.14f, 0.22f, 0.52f, 1.0f}, face{0.97f, 0.96f, 0.92f, 1.0f};
    int n = 0;
    auto card = [&](float x, float y, float w, float h, const eng::Color& c) { Shape(s, "Card" + std::to_string(n++), {x, y, w, h}, c, 6.0f, 2.0f); };
    for (int i = 0; i < 4; ++i) card(514.0f + 66.0f * i, 170.0f, 54.0f, 76.0f, back);
    for (int i = 0; i < 4; ++i) card(514.0f + 66.0f * i, 500.0f, 54.0f, 76.0f, i < 2 ? face : back);
    for (int i = 0; i < 4; ++i) card(250.0f, 230.0f + 66.0f * i, 76.0f, 54.0f, back);
    for (int i = 0; i < 4; ++i) card(954.0f, 230.0f + 66.0f * i, 76.0f, 54.0f, back);
    card(560.0f, 330.0f, 54.0f, 76.0f, back);
    card(666.0f, 330.0f, 54.0f, 76.0f, face);
}

eng::GameObject* AddRulesPanel(eng::Scene& s) {
    eng::GameObject* panel = Backdrop(s, "RulesPanel", 1.0f); // opaque: nothing under it shows through the text
    AddLabel(s, "RulesTitle", {340, 14, 600, 56}, "How to play", 44, panel)->color = kHeading;
    struct Line {
        std::string text;
        bool heading;
    };
    std::vector<Line> lines = {
        {"The goal", true},
        {"End each round holding the lowest total. A card counts its rank; 11, 12 and 13 count 10.", false},
        {"A match is four rounds, and the lowest match total wins. You know two of your four cards.", false},
        {"A turn", true},
        {"Tap the deck to draw, or the pile to take its top card. Then tap one of your cards to keep", false},
        {"the new one in its place (yours goes onto the pile), or tap the pile to discard what you drew.", false},
        {"A card taken from the pile goes back with a tap on the felt.", false},
        {"Powers of a discarded card", true},
    };
    std::istringstream legend(table::PowerLegend());
    for (std::string l; std::getline(legend, l);) lines.push_back({l, false});
    const std::vector<Line> rest = {
        {"The basra and the scrow call", true},
        {"Basra: at the start of your turn, tap a card you think equals the pile's top, then Yes. Right: it is", false},
        {"thrown away. Wrong: it stays, and the pile's top card joins your hand as a penalty.", false},
        {"Scrow: on your turn, tap the scrow panel, then its button. Every bot plays once more; the round ends.", false},
        {"Scoring", true},
        {"After each round everyone holding the lowest total scores 0; everyone else scores their total.", false},
    };
    lines.insert(lines.end(), rest.begin(), rest.end());
    // It all fits above the banner strip at the bottom (from y 640), at a size still read
    // easily on a phone held sideways.
    float y = 72.0f;
    int n = 0;
    for (const Line& l : lines) {
        if (l.heading && n > 0) y += 6.0f;
        eng::Label* label = AddLabel(s, "RulesLine" + std::to_string(n++), {40, y, 1200, l.heading ? 30.0f : 26.0f},
                                     l.text, l.heading ? 25.0f : 21.0f, panel);
        if (l.heading) label->color = kHeading;
        y += l.heading ? 30.0f : 26.0f;
    }
    AddClose(s, panel, {1080, 16, 170, 56});
    return panel;
}

eng::GameObject* AddSoundPanel(eng::Scene& s) {
    eng::GameObject* panel = Backdrop(s, "SoundPanel", 0.9f);
    eng::Panel* box = AddPanel(s, "SoundBox", {340, 110, 600, 480}, panel);
    box->color = {0.13f, 0.16f, 0.21f, 1.0f};
    AddLabel(s, "SoundTitle", {340, 124, 600, 60}, "Sound", 44, panel)->color = kHeading;
    auto* sound = panel->AddComponent<SoundPanel>();
    sound->Toggle = AddButton(s, "SoundSwitch", {490, 200, 300, 64}, "Sound: on", [sound] { sound->SwitchSound(); }, panel);
    sound->Value = AddLabel(s, "VolumeValue", {440, 280, 400, 40}, "Volume", 28, panel);
    eng::Panel* track = AddPanel(s, "VolumeTrack", {420, 332, 440, 28}, panel);
    track->color = {0.25f, 0.28f, 0.33f, 1.0f};
    track->raycastTarget = false;
    sound->Track = track;
    sound->Fill = AddPanel(s, "VolumeFill", {420, 332, 440, 28}, panel);
    sound->Fill->raycastTarget = false;
    // The slider itself draws nothing: it lies over the track and takes the taps there.
    auto* slider = s.CreateObject("VolumeSlider", panel)->AddComponent<eng::Slider>();
    slider->rect = {420, 320, 440, 52}; // as wide as the track: its ends are 0 and 100%
    slider->onChange = [sound](float v) { sound->SetVolume(v); };
    sound->Volume = slider;
    // Easy mode, beside the sound: the rank of each card you know shows in its corner.
    sound->Hints = AddButton(s, "HintsSwitch", {465, 396, 350, 64}, "Card hints: off", [sound] { sound->SwitchHints(); }, panel);
    AddClose(s, panel, {540, 500, 200, 60});
    return panel;
}

eng::GameObject* AddGamePanel(eng::Scene& s) {
    eng::GameObject* panel = Backdrop(s, "GamePanel", 0.9f);
    eng::Panel* box = AddPanel(s, "GameBox", {290, 160, 700, 400}, panel);
    box->color = {0.13f, 0.16f, 0.21f, 1.0f};
    AddLabel(s, "GameTitle", {340, 180, 600, 60}, "Game", 44, panel)->color = kHeading;
    AddLabel(s, "SpeedTitle", {340, 250, 600, 40}, "Speed of the table", 28, panel);
    auto* game = panel->AddComponent<GamePanel>();
    const Speed speeds[] = {Speed::Normal, Speed::Fast, Speed::Fastest};
    for (int i = 0; i < 3; ++i) {
        const Speed sp = speeds[i];
        game->SpeedButtons.push_back(AddButton(s, std::string("Speed") + speed::Label(sp),
                                               {325.0f + 215.0f * i, 300, 200, 64}, speed::Label(sp),
                                               [game, sp] { game->SetSpeed(sp); }, panel));
    }
    game->Note = AddLabel(s, "SpeedNote", {310, 380, 660, 40}, "", 24, panel);
    AddClose(s, panel, {540, 470, 200, 60});
    return panel;
}

StatisticsOverlays AddStatisticsPanel(eng::Scene& s) {
    StatisticsOverlays out;
    eng::GameObject* panel = Backdrop(s, "StatisticsPanel", 0.92f);
    eng::Panel* box = AddPanel(s, "StatisticsBox", {190, 90, 900, 530}, panel);
    box->color = {0.13f, 0.16f, 0.21f, 1.0f};
    AddLabel(s, "StatisticsTitle", {340, 106, 600, 60}, "Statistics", 44, panel)->color = kHeading;
    auto* stats = panel->AddComponent<StatisticsPanel>();
    for (int i = 0; i < 7; ++i)
        stats->Lines.push_back(AddLabel(s, "StatisticsLine" + std::to_string(i), {210, 180.0f + 46.0f * i, 860, 40}, "", 26, panel));
    AddButton(s, "StatisticsReset", {380, 530, 250, 64}, "Reset statistics", [stats] { stats->AskReset->SetActive(true); },
              panel)
        ->color = {0.55f, 0.2f, 0.18f, 1.0f};
    AddClose(s, panel, {650, 530, 250, 64});
    // Over the panel: it asks before anything is lost.
    stats->AskReset = AddAskPanel(s, "ResetPanel", "Reset every statistic to nothing?", "Reset",
                                  [stats] { stats->ResetAll(); }, "Keep");
    out.panel = panel;
    out.askReset = stats->AskReset;
    return out;
}

eng::GameObject* AddAskPanel(eng::Scene& s, const std::string& name, const std::string& question,
                             const std::string& yesLabel, std::function<void()> yes, const std::string& noLabel) {
    eng::GameObject* panel = Backdrop(s, name, 0.85f);
    eng::Panel* box = AddPanel(s, name + "Box", {290, 220, 700, 260}, panel);
    box->color = {0.13f, 0.16f, 0.21f, 1.0f};
    AddLabel(s, name + "Question", {310, 250, 660, 80}, question, 32, panel);
    AddButton(s, name + "Yes", {350, 370, 260, 70}, yesLabel, std::move(yes), panel)->color = {0.55f, 0.2f, 0.18f, 1.0f};
    AddClose(s, panel, {670, 370, 260, 70}, noLabel);
    return panel;
}

void AddPauseMenu(eng::Scene& s) {
    eng::GameObject* root = s.CreateObject("Pause");
    auto* pause = root->AddComponent<PauseMenu>();
    eng::GameObject* panel = Backdrop(s, "PausePanel", 0.82f);
    AddPanel(s, "PauseBox", {420, 96, 440, 500}, panel)->color = {0.13f, 0.16f, 0.21f, 1.0f};
    AddLabel(s, "PauseTitle", {340, 110, 600, 80}, "Paused", 60, panel)->color = kHeading;
    AddButton(s, "Resume", {490, 230, 300, 70}, "Resume", [pause] { pause->Resume(); }, panel);
    AddButton(s, "PauseRules", {490, 320, 300, 70}, "How to play", [pause] { pause->Open(pause->Rules); }, panel);
    AddButton(s, "PauseSound", {490, 410, 300, 70}, "Sound", [pause] { pause->Open(pause->Sound); }, panel);
    AddButton(s, "PauseMenu", {490, 500, 300, 70}, "Main menu", [pause] { pause->Open(pause->Ask); }, panel);
    pause->Panel = panel;
    // Made after the pause panel's controls, so they lie over them and take their taps.
    pause->Rules = AddRulesPanel(s);
    pause->Sound = AddSoundPanel(s);
    pause->Ask = AddAskPanel(s, "LeavePanel", "Leave this match? Its scores are lost.", "Leave",
                             [pause] { pause->LeaveMatch(); }, "Stay");
}

MenuOverlays AddMenuOverlays(eng::Scene& s, MenuScript* menu, eng::GameObject* mainPanel) {
    MenuOverlays out;
    out.rules = AddRulesPanel(s);
    out.sound = AddSoundPanel(s);
    out.game = AddGamePanel(s);
    const StatisticsOverlays stats = AddStatisticsPanel(s);
    out.statistics = stats.panel;
    eng::GameObject* ask = AddAskPanel(s, "QuitPanel", "Quit the game?", "Quit", [menu] { menu->Exit(); }, "Stay");
    auto* back = s.CreateObject("MenuBack")->AddComponent<MenuBack>();
    back->Menu = menu;
    back->Main = mainPanel;
    back->Overlays = {out.rules, out.sound, out.game, out.statistics, stats.askReset, ask};
    back->AskQuit = ask;
    return out;
}

} // namespace kit
