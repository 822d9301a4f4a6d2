#include "GamePanel.h"

#include "GameSettings.h"

namespace choice {

void Light(const std::vector<eng::Button*>& buttons, size_t chosen) {
    const eng::Color plain = eng::Button{}.color;
    const eng::Color lit{0.85f, 0.62f, 0.18f, 1.0f};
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

void GamePanel::Show() {
    const Speed s = GameSettings::play().speed;
    choice::Light(SpeedButtons, static_cast<size_t>(s));
    if (Note) {
        switch (s) {
        case Speed::Normal: Note->text = "The bots take their time: every move is easy to follow."; break;
        case Speed::Fast: Note->text = "Everything on the table moves half as fast again."; break;
        case Speed::Fastest: Note->text = "Everything on the table moves twice as fast."; break;
        }
    }
}

void BotLevelChoice::Start() { Show(); }

void BotLevelChoice::SetLevel(BotLevel l) {
    GameSettings::play().bots = l;
    GameSettings::Save();
    Show();
}

void BotLevelChoice::Show() {
    const BotLevel l = GameSettings::play().bots;
    choice::Light(LevelButtons, static_cast<size_t>(l));
    if (Note) {
        switch (l) {
        case BotLevel::Easy: Note->text = "Easy bots forget what they have seen."; break;
        case BotLevel::Normal: Note->text = "Normal bots play by simple fixed rules."; break;
        case BotLevel::Hard: Note->text = "Hard bots remember every card they have seen."; break;
        }
    }
}
