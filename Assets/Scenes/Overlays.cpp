/*
 * Builds what is laid over or behind a scene's own interface: the rules, sound, game and
 * statistics panels, the yes/no questions, the pause menu, and the drawn table behind the main
 * menu. An overlay starts as a hidden full-screen backdrop, gets its controls as children, and is
 * shown by switching its object active; its closing button only switches it off again. Controls
 * reach their logic through a component on the scene, whose pointers are filled in here while the
 * panel is built. Objects made later lie over earlier ones, so the order of creation is the
 * stacking order. AddPauseMenu and AddMenuOverlays put the shared panels together for a match and
 * for the menu.
 */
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
#include "platform/screen/Screen.h"

namespace kit {
namespace {

const eng::CanvasRect kFull{0, 0, 1280, 720};
const eng::Color kHeading{1.0f, 0.84f, 0.3f, 1.0f};

// The panel is made without a parent and hidden at once. Hiding one overlay therefore never hides
// another, and a question opened over a panel has to be closed by itself.
eng::GameObject* Backdrop(eng::Scene& s, const std::string& name, float alpha) {
    eng::Panel* p = AddPanel(s, name, kFull);
    p->color = {0.06f, 0.08f, 0.11f, alpha};
    p->gameObject->SetActive(false);
    return p->gameObject;
}

// Hides the panel without destroying it, so the same object can be opened again and pointers to it
// stay good. One anchor serves both shapes of screen. Question panels reuse this for their "no"
// button through the label.
void AddClose(eng::Scene& s, eng::GameObject* panel, eng::CanvasRect r, eng::CanvasRect upright, glm::vec2 anchor,
              const std::string& label = "Close") {
    AddButton(s, panel->name + "Close", r, label, [panel] { panel->SetActive(false); }, panel)
        ->Place(r, anchor, upright, anchor);
}

} // namespace

namespace {

// Breaks a paragraph into lines of about `chars` characters, at spaces.
std::vector<std::string> Wrap(const std::string& text, size_t chars) {
    // Runs of spaces and line breaks in the text collapse to one space, because the words are read
    // with >>. Empty text gives no lines at all.
    std::vector<std::string> out;
    std::istringstream words(text);
    std::string line;
    for (std::string w; words >> w;) {
        auto length = [](const std::string& t) {
            size_t n = 0;
            // Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and
            // are skipped. A two-byte letter such as C3 A9 counts as 1.
            for (unsigned char c : t) n += (c & 0xC0) != 0x80;
            return n;
        };
        // The 1 is the joining space. With chars at 44, a line of 40 takes a word of 3 (40 + 1 + 3
        // = 44), but a word of 4 starts a new line. A single word longer than the limit is not
        // cut; it gets a line to itself.
        if (!line.empty() && length(line) + 1 + length(w) > chars) {
            out.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + w;
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

// A heading is laid out as one line and never wrapped, so its text must be short enough for a
// column.
struct Paragraph {
    std::string text;
    bool heading;
};

// The rules, wrapped into `columns` on the design frame of one shape of screen, each line a
// label shown on that shape only.
void LayRules(eng::Scene& s, eng::GameObject* panel, const std::vector<Paragraph>& rules, bool portrait,
              const std::vector<eng::CanvasRect>& columns, float font, float pitch) {
    // DejaVu Sans runs at about 0.55 of its size a character.
    const size_t chars = static_cast<size_t>(columns[0].w / (font * 0.55f));
    // The line length comes from the first column alone, so the columns need equal widths and
    // there must be at least one. For a width of 590 at size 24, 590 / 13.2 gives 44 characters.
    std::vector<std::pair<std::string, bool>> lines;
    for (const Paragraph& p : rules) {
        if (p.heading) lines.push_back({p.text, true});
        else
            for (const std::string& l : Wrap(p.text, chars)) lines.push_back({l, false});
    }
    // From here y is the top of the next line, and column is the one being filled; both only move
    // forward.
    size_t column = 0;
    float y = columns[0].y;
    int n = 0;
    for (const auto& [text, heading] : lines) {
        // A heading gets a gap of 0.3 of a line above it (8.1 at a pitch of 27), except at the top
        // of a column, where it would push the text down for nothing.
        if (heading && y > columns[column].y) y += pitch * 0.3f;
        // Moves on when the next line would cross the column's bottom. A column from 96 with
        // height 540 ends at 636 and holds exactly 20 lines of 27, fewer with heading gaps. The
        // last column has nowhere to go on to, so longer text runs out below it: check the fit
        // after changing the rules.
        if (y + pitch > columns[column].y + columns[column].h && column + 1 < columns.size()) y = columns[++column].y;
        const eng::CanvasRect& c = columns[column];
        eng::Label* label = AddLabel(s, std::string(portrait ? "RulesTall" : "RulesWide") + std::to_string(n++),
                                     {c.x, y, c.w, pitch}, text, heading ? font + 2.0f : font, panel);
        if (portrait) {
            // The label is made at its final place for this shape, so the upright rectangle is
            // simply the same one.
            label->portrait = label->rect;
            label->portraitAnchor = eng::Anchor::Top;
        }
        label->anchor = eng::Anchor::Top;
        // Both sets of labels exist at once under the same panel; this is what keeps the two
        // layouts from being drawn over each other.
        label->shownOn = portrait ? eng::UIElement::Shapes::Portrait : eng::UIElement::Shapes::Landscape;
        if (heading) label->color = kHeading;
        y += pitch;
    }
}

// One flat piece of the backdrop picture. It is decoration, so it takes no taps.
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

// Painted from back to front, so the calls must keep this order. The felt lies 26 units inside the
// rim on every side, which leaves the rim visible as a border.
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
    // Four cards 54 wide at steps of 66 run from 514 to 766, centred on 640, the middle of the
    // frame. The side hands swap width and height, as cards lying sideways.
    for (int i = 0; i < 4; ++i) card(514.0f + 66.0f * i, 170.0f, 54.0f, 76.0f, back);
    for (int i = 0; i < 4; ++i) card(514.0f + 66.0f * i, 500.0f, 54.0f, 76.0f, i < 2 ? face : back);
    for (int i = 0; i < 4; ++i) card(250.0f, 230.0f + 66.0f * i, 76.0f, 54.0f, back);
    for (int i = 0; i < 4; ++i) card(954.0f, 230.0f + 66.0f * i, 76.0f, 54.0f, back);
    card(560.0f, 330.0f, 54.0f, 76.0f, back);
    card(666.0f, 330.0f, 54.0f, 76.0f, face);
}

// The rules text is collected once and laid out twice, for each shape of screen. The order of the
// paragraphs is the reading order, so the power legend has to be added between its heading and the
// rest.
eng::GameObject* AddRulesPanel(eng::Scene& s) {
    eng::GameObject* panel = Backdrop(s, "RulesPanel", 1.0f); // opaque: nothing under it shows through the text
    eng::Label* title = AddLabel(s, "RulesTitle", {40, 16, 600, 64}, "How to play", 44, panel);
    title->color = kHeading;
    title->Place({40, 16, 600, 64}, eng::Anchor::TopLeft, {40, 40, 440, 88}, eng::Anchor::TopLeft);
    std::vector<Paragraph> rules = {
        {"The goal", true},
        {"End each round holding the lowest total. A card counts its rank; 11, 12 and 13 count 10. "
         "A match is four rounds, and the lowest match total wins. You know two of your four cards.", false},
        {"A turn", true},
        {"Tap the deck to draw, or the pile to take its top card. Then tap one of your cards to keep the new one in "
         "its place (yours goes onto the pile), or tap the pile to discard what you drew. A card taken from the "
         "pile goes back with a tap on the felt.", false},
        {"Powers of a discarded card", true},
    };
    std::istringstream legend(table::PowerLegend());
    // Each line of the legend becomes a paragraph of its own, so one power never runs on into the
    // next when wrapped. A blank line would add no label.
    for (std::string l; std::getline(legend, l);) rules.push_back({l, false});
    const std::vector<Paragraph> rest = {
        {"The basra and the scrow call", true},
        {"Basra: at the start of your turn, tap a card you think equals the pile's top, then Yes. Right: it is "
         "thrown away. Wrong: it stays, and the pile's top card joins your hand as a penalty.", false},
        {"Scrow: on your turn, tap the scrow panel, then its button. Every bot plays once more; the round ends.", false},
        {"Scoring", true},
        {"After each round everyone holding the lowest total scores 0; everyone else scores their total.", false},
        {"Keys", true},
        // (Three lines: sideways, the second column ends just above the banner.)
        {"Tab, arrows move; Enter, Space press; Esc back. Table: D deck, P pile, X discard, 1-8 your cards, "
         "B 2 3 a bot's card, S, S: scrow.", false},
    };
    rules.insert(rules.end(), rest.begin(), rest.end());
    // Landscape: two columns above the banner strip at the bottom (from y 640); portrait: one,
    // its lines close enough that it ends inside a 9:16 screen.
    LayRules(s, panel, rules, false, {{40, 96, 590, 540}, {660, 112, 590, 524}}, 24.0f, 27.0f);
    LayRules(s, panel, rules, true, {{30, 236, 660, 1040}}, 24.0f, 27.5f);
    // Sideways the button ends at y 104, which is why the second column starts at 112, lower than
    // the first. Upright it ends at 132, well above the text at 236.
    AddClose(s, panel, {1080, 16, 184, 88}, {520, 36, 184, 96}, eng::Anchor::TopRight);
    return panel;
}

eng::GameObject* AddSoundPanel(eng::Scene& s) {
    eng::GameObject* panel = Backdrop(s, "SoundPanel", 0.9f);
    eng::Panel* box = AddPanel(s, "SoundBox", {340, 100, 600, 440}, panel);
    box->portrait = eng::CanvasRect{60, 320, 600, 560};
    box->color = {0.13f, 0.16f, 0.21f, 1.0f};
    eng::Label* title = AddLabel(s, "SoundTitle", {340, 114, 600, 60}, "Sound", 44, panel);
    title->portrait = eng::CanvasRect{60, 340, 600, 70};
    title->color = kHeading;
    // The component sits on the panel itself, and the buttons' callbacks hold a plain pointer to
    // it, so it must live as long as they do.
    auto* sound = panel->AddComponent<SoundPanel>();
    sound->Toggle = AddButton(s, "SoundSwitch", {470, 176, 340, 88}, "Sound: on", [sound] { sound->SwitchSound(); }, panel);
    sound->Toggle->portrait = eng::CanvasRect{160, 430, 400, 96};
    sound->Value = AddLabel(s, "VolumeValue", {440, 268, 400, 40}, "Volume", 28, panel);
    sound->Value->portrait = eng::CanvasRect{160, 546, 400, 44};
    eng::Panel* track = AddPanel(s, "VolumeTrack", {420, 340, 440, 28}, panel);
    track->portrait = eng::CanvasRect{100, 620, 520, 32};
    track->color = {0.25f, 0.28f, 0.33f, 1.0f};
    // Neither the track nor the fill takes taps, leaving them to the slider. The slider shares the
    // track's centre line: 354 sideways (340 + 14 and 310 + 44), 636 upright.
    track->raycastTarget = false;
    sound->Track = track;
    sound->Fill = AddPanel(s, "VolumeFill", {420, 332, 440, 28}, panel);
    sound->Fill->raycastTarget = false;
    // The slider itself draws nothing: it lies over the track and takes the taps there, a
    // finger's height.
    auto* slider = s.CreateObject("VolumeSlider", panel)->AddComponent<eng::Slider>();
    slider->rect = {420, 310, 440, 88}; // as wide as the track: its ends are 0 and 100%
    slider->portrait = eng::CanvasRect{100, 590, 520, 92};
    slider->onChange = [sound](float v) { sound->SetVolume(v); };
    sound->Volume = slider;
    AddClose(s, panel, {520, 420, 240, 88}, {220, 740, 280, 96}, eng::Anchor::Middle);
    return panel;
}

eng::GameObject* AddGamePanel(eng::Scene& s) {
    eng::GameObject* panel = Backdrop(s, "GamePanel", 0.9f);
    eng::Panel* box = AddPanel(s, "GameBox", {290, 30, 700, 606}, panel);
    box->portrait = eng::CanvasRect{40, 300, 640, 760};
    box->color = {0.13f, 0.16f, 0.21f, 1.0f};
    eng::Label* title = AddLabel(s, "GameTitle", {340, 40, 600, 60}, "Game", 44, panel);
    title->portrait = eng::CanvasRect{60, 320, 600, 70};
    title->color = kHeading;
    AddLabel(s, "SpeedTitle", {340, 106, 600, 40}, "Speed of the table", 28, panel)->portrait = eng::CanvasRect{60, 400, 600, 44};
    auto* game = panel->AddComponent<GamePanel>();
    // SpeedButtons keeps the order of speed::kAll, so a button's index is its speed's index. The
    // row has room for three: the third ends at 320 + 440 + 200 = 960, inside the box's edge at
    // 990, and a fourth would stick out.
    for (int i = 0; i < static_cast<int>(speed::kCount); ++i) {
        const Speed sp = speed::kAll[i];
        eng::Button* b = AddButton(s, std::string("Speed") + speed::Label(sp), {320.0f + 220.0f * i, 150, 200, 88},
                                   speed::Label(sp), [game, sp] { game->SetSpeed(sp); }, panel);
        b->portrait = eng::CanvasRect{60.0f + 205.0f * i, 456, 190, 96};
        game->SpeedButtons.push_back(b);
    }
    game->Note = AddLabel(s, "SpeedNote", {310, 240, 660, 50}, "", 24, panel);
    game->Note->portrait = eng::CanvasRect{60, 562, 600, 44};
    // The size of the words: the interface's and the table's.
    AddLabel(s, "TextTitle", {340, 296, 600, 40}, "Size of the words", 28, panel)->portrait = eng::CanvasRect{60, 626, 600, 44};
    const char* sizes[2] = {"Normal", "Large"};
    // Index 0 is normal and 1 is large, and the callback turns the index into the flag, so the two
    // names must not be swapped alone.
    for (int i = 0; i < 2; ++i) {
        eng::Button* b = AddButton(s, std::string("Text") + sizes[i], {420.0f + 230.0f * i, 340, 210, 88}, sizes[i],
                                   [game, i] { game->SetLargeText(i == 1); }, panel);
        b->portrait = eng::CanvasRect{120.0f + 250.0f * i, 682, 230, 96};
        game->TextButtons.push_back(b);
    }
    // Easy mode: the rank of each card you know shows in its corner.
    game->Hints = AddButton(s, "HintsSwitch", {465, 440, 350, 88}, "Card hints: off", [game] { game->SwitchHints(); }, panel);
    game->Hints->portrait = eng::CanvasRect{140, 800, 440, 96};
    // Called after the buttons, the note and the switch have been stored, since the panel is still
    // hidden and its Start has not run.
    game->Show();
    AddClose(s, panel, {520, 540, 240, 88}, {220, 920, 280, 96}, eng::Anchor::Middle);
    return panel;
}

StatisticsOverlays AddStatisticsPanel(eng::Scene& s) {
    StatisticsOverlays out;
    eng::GameObject* panel = Backdrop(s, "StatisticsPanel", 0.92f);
    eng::Panel* box = AddPanel(s, "StatisticsBox", {190, 70, 900, 562}, panel); // clear of the banner (from 640)
    box->portrait = eng::CanvasRect{20, 200, 680, 900};
    box->color = {0.13f, 0.16f, 0.21f, 1.0f};
    eng::Label* title = AddLabel(s, "StatisticsTitle", {340, 86, 600, 60}, "Statistics", 44, panel);
    title->portrait = eng::CanvasRect{60, 220, 600, 70};
    title->color = kHeading;
    auto* stats = panel->AddComponent<StatisticsPanel>();
    // The seventh line ends at 156 + 264 + 40 = 460 sideways and at 684 upright, above the buttons
    // at 530 and 760. More lines need the buttons moved.
    for (int i = 0; i < 7; ++i) {
        eng::Label* line = AddLabel(s, "StatisticsLine" + std::to_string(i), {210, 156.0f + 44.0f * i, 860, 40}, "", 26, panel);
        line->portrait = eng::CanvasRect{40, 300.0f + 56.0f * i, 640, 48};
        stats->Lines.push_back(line);
    }
    // AskReset is not set yet at this point. The callback reads it through stats when tapped, by
    // which time the question exists.
    eng::Button* reset = AddButton(s, "StatisticsReset", {370, 530, 260, 88}, "Reset statistics",
                                   [stats] { stats->AskReset->SetActive(true); }, panel);
    reset->portrait = eng::CanvasRect{60, 760, 290, 100};
    reset->color = {0.55f, 0.2f, 0.18f, 1.0f};
    AddClose(s, panel, {650, 530, 260, 88}, {370, 760, 290, 100}, eng::Anchor::Middle);
    // Over the panel: it asks before anything is lost.
    stats->AskReset = AddAskPanel(s, "ResetPanel", "Reset every statistic to nothing?", "Reset",
                                  [stats] { stats->ResetAll(); }, "Keep");
    out.panel = panel;
    // Handed out separately because the question is not a child of the panel, and the menu's list
    // of overlays needs both.
    out.askReset = stats->AskReset;
    return out;
}

// The yes button only runs the given callback; it does not hide the panel. A callback that leaves
// the scene needs nothing more, but any other must see to the closing itself.
eng::GameObject* AddAskPanel(eng::Scene& s, const std::string& name, const std::string& question,
                             const std::string& yesLabel, std::function<void()> yes, const std::string& noLabel) {
    eng::GameObject* panel = Backdrop(s, name, 0.85f);
    eng::Panel* box = AddPanel(s, name + "Box", {290, 200, 700, 300}, panel);
    box->portrait = eng::CanvasRect{40, 420, 640, 400};
    box->color = {0.13f, 0.16f, 0.21f, 1.0f};
    AddLabel(s, name + "Question", {310, 226, 660, 80}, question, 32, panel)->portrait = eng::CanvasRect{60, 450, 600, 120};
    eng::Button* yesButton = AddButton(s, name + "Yes", {340, 370, 280, 96}, yesLabel, std::move(yes), panel);
    yesButton->portrait = eng::CanvasRect{70, 660, 270, 110};
    yesButton->color = {0.55f, 0.2f, 0.18f, 1.0f};
    AddClose(s, panel, {660, 370, 280, 96}, {380, 660, 270, 110}, eng::Anchor::Middle, noLabel);
    return panel;
}

void AddPauseMenu(eng::Scene& s) {
    // PauseMenu lives on an object of its own that stays active, because the panel starts hidden
    // and a component there would not start until it was shown.
    eng::GameObject* root = s.CreateObject("Pause");
    auto* pause = root->AddComponent<PauseMenu>();
    // A finger's way to the panel, in the top-left corner (the back key and Esc open it too).
    // Only where a person plays: the headless tools tap the screen without it.
    if (eng::Application::touchControls())
        AddButton(s, "PauseButton", {8, 8, 84, 84}, "II", [pause] { pause->Pause(); })
            ->Place({8, 8, 84, 84}, eng::Anchor::TopLeft, {8, 8, 92, 92}, eng::Anchor::TopLeft);
    eng::GameObject* panel = Backdrop(s, "PausePanel", 0.82f);
    AddPanel(s, "PauseBox", {400, 30, 480, 590}, panel)->portrait = eng::CanvasRect{130, 190, 460, 780};
    eng::Label* title = AddLabel(s, "PauseTitle", {400, 40, 480, 80}, "Paused", 60, panel);
    title->portrait = eng::CanvasRect{130, 210, 460, 100};
    title->color = kHeading;
    // The card hints' switch is here too, where a player in a match looks for it.
    auto* hints = panel->AddComponent<GamePanel>();
    const char* names[5] = {"Resume", "PauseRules", "PauseSound", "HintsSwitch", "PauseMenu"};
    const char* labels[5] = {"Resume", "How to play", "Sound", "Card hints: off", "Main menu"};
    // These callbacks look up Rules, Sound and Ask at the tap, not now: the three are only
    // assigned at the end of this function. Copying the pointers into the callbacks here would
    // capture them too early.
    std::function<void()> calls[5] = {[pause] { pause->Resume(); }, [pause] { pause->Open(pause->Rules); },
                                      [pause] { pause->Open(pause->Sound); }, [hints] { hints->SwitchHints(); },
                                      [pause] { pause->Open(pause->Ask); }};
    // The fifth button ends at 130 + 392 + 88 = 610, just inside the box's bottom at 620, so a
    // sixth needs a new layout.
    for (int i = 0; i < 5; ++i) {
        eng::Button* b = AddButton(s, names[i], {460, 130.0f + 98.0f * i, 360, 88}, labels[i], calls[i], panel);
        b->portrait = eng::CanvasRect{150, 350.0f + 118.0f * i, 420, 104};
        // Index 3 is the hints switch in the arrays above; keep it in step when reordering them.
        // This GamePanel gets only that button, with no speed or text buttons and no note, so its
        // code must cope with those being unset.
        if (i == 3) hints->Hints = b;
    }
    hints->Show(); // (its Start waits for the panel to show)
    pause->Panel = panel;
    // Made after the pause panel's controls, so they lie over them and take their taps.
    pause->Rules = AddRulesPanel(s);
    pause->Sound = AddSoundPanel(s);
    pause->Ask = AddAskPanel(s, "LeavePanel", "Leave this match? Its scores are lost.", "Leave",
                             [pause] { pause->LeaveMatch(); }, "Stay");
}

// The menu's buttons are made earlier and hold a shared MenuOverlays that the caller fills with
// this result, which lets the panels be created last and still be opened by those buttons.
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
    // Listed in the order they were made, so a question comes after the panel it lies over. A new
    // overlay has to be added here too, or MenuBack will not know of it.
    back->Overlays = {out.rules, out.sound, out.game, out.statistics, stats.askReset, ask};
    back->AskQuit = eng::Application::canQuit() ? ask : nullptr; // a web page has no Quit
    // Set even where quitting is impossible; there the menu makes no Quit button, and AskQuit is
    // null, so neither opens it.
    out.quit = ask;
    return out;
}

} // namespace kit
