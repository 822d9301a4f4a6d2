#pragma once
// Choices that shape the next match, each shown with the chosen one lit and kept in the
// settings (saved at once): the Game panel's speed, size of the words and card hints, and the
// offline panel's bot level. The pause panel carries the card hints' switch alone (a match
// keeps the speed it was begun at).
#include <vector>

#include "BotLevels.h"
#include "GameSpeed.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

class GamePanel : public eng::ComponentOf<GamePanel> {
public:
    std::vector<eng::Button*> SpeedButtons; // Normal, Fast, Fastest
    eng::Label* Note = nullptr;             // what the chosen speed means
    std::vector<eng::Button*> TextButtons;  // Normal, Large: the size of the words
    eng::Button* Hints = nullptr;           // "Card hints: off" / "Card hints: on" (easy mode)

    void Start() override;
    void SetSpeed(Speed s);
    void SetLargeText(bool large);
    void SwitchHints();
    void Show();
};

class BotLevelChoice : public eng::ComponentOf<BotLevelChoice> {
public:
    std::vector<eng::Button*> LevelButtons; // Easy, Normal, Hard
    eng::Label* Note = nullptr;

    void Start() override;
    void SetLevel(BotLevel l);
    void Show();
};

namespace choice {
// The look of a choice's buttons: the chosen one lit, the others plain.
void Light(const std::vector<eng::Button*>& buttons, size_t chosen);
} // namespace choice
