#pragma once
// The table's keys: each names what a tap would (the deck, the pile, a card, the pass control,
// the scrow panel) and taps it there, so a key makes exactly the move that tap makes.
//   D  the deck            P  the pile's top card     X  the pass control (discard)
//   1 to 8  your cards, left to right as they lie
//   B, a bot's number, a card's number  that bot's card (B 2 3: the second bot's third card)
//   S  the scrow panel (S again: its button)
// The interface's controls (the basra prompt's answers, the pause button) take Tab and Enter.
#include <optional>
#include <vector>

#include "platform/ui/Focus.h"

class GameMaster;
class PlayerControl;
class PlayerInfo;

class TableKeys : public eng::ComponentOf<TableKeys, eng::KeyTarget> {
public:
    GameMaster* GM = nullptr;
    PlayerControl* PC = nullptr;
    PlayerInfo* Scrow = nullptr;
    eng::GameObject* Deck = nullptr;
    eng::GameObject* ScrowPanel = nullptr;
    eng::GameObject* ScrowButton = nullptr;

    std::optional<glm::vec2> TapFor(const eng::KeyPress& key) override;

    // A hand's cards in the order they are seen: along the row they make on the screen.
    static std::vector<eng::GameObject*> AsSeen(const std::vector<eng::GameObject*>& cards);

private:
    // After B: the bot's number (0 while it is not given yet).
    bool choosingBot_ = false;
    int bot_ = 0;
};
