/*
 * Stores a choice in the shared GameSettings and lights the matching button. Each setter writes
 * the setting, saves it, then calls Show, which reads the settings afresh; the panels keep no
 * copy, so Show must come after the write.
 */
#include "GamePanel.h"

#include "GameSettings.h"

namespace choice {

void Light(const std::vector<eng::Button*>& buttons, size_t chosen) {
    const eng::Color plain = eng::Button{}.color;
    const eng::Color lit{0.85f, 0.62f, 0.18f, 1.0f};
    // A null button is skipped but keeps its index; a `chosen` past the end lights none.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]) buttons[i]->color = i == chosen ? lit : plain;
}

} // namespace choice

void GamePanel::Start() { Show(); }

void GamePanel::SetSpeed(Speed s) {
    GameSettings::play().speed = s;
    GameSettings::Save();
    Show();
}

void GamePanel::SetLargeText(bool large) {
    GameSettings::sound().largeText = large;
    // Hands the new text scale to the UI; saving alone would not resize anything.
    GameSettings::Apply();
    GameSettings::Save();
    Show();
}

// (Kept with the sound settings, under the name it has always had there.)
void GamePanel::SwitchHints() {
    GameSettings::sound().hints = !GameSettings::sound().hints;
    GameSettings::Save();
    Show();
}

void GamePanel::Show() {
    const Speed s = GameSettings::play().speed;
    choice::Light(SpeedButtons, static_cast<size_t>(s));
    choice::Light(TextButtons, GameSettings::sound().largeText ? 1 : 0);
    if (Note) Note->text = speed::Note(s);
    if (Hints) Hints->label = GameSettings::sound().hints ? "Card hints: on" : "Card hints: off";
}

void BotLevelChoice::Start() { Show(); }

void BotLevelChoice::SetLevel(BotLevel l) {
    GameSettings::play().bots = l;
    GameSettings::Save();
    Show();
}

void BotLevelChoice::Show() {
    const BotLevel l = GameSettings::play().bots;
    // The enum's value is the index, so LevelButtons must follow BotLevel's order.
    choice::Light(LevelButtons, static_cast<size_t>(l));
    if (Note) Note->text = botlevel::Note(l);
}
