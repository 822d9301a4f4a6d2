#pragma once
// Pieces of the table's look that follow the game without taking part in it: the deck drawn
// as a stack as high as the cards left in it, and how many of its cards a bot knows. They only
// read the table, and change no transform and switch no object, so the frames they follow
// stay as quiet as they were.
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

class GameMaster;
class PlayerControl;

// A card in flight (a deal, a glide, a clip that carries it) rises a little off the table, its
// shadow softening under it, and settles when it stops: a dealt card reads as thrown down.
// It moves only its picture (the body's mesh offset), never a transform, so the hands, the
// colliders and the quiet frames see nothing of it.
class CardFlight : public eng::ComponentOf<CardFlight> {
public:
    CardFlight() { OnlyDrawn(); }
    eng::MeshRenderer* Body = nullptr;
    void Update() override;

private:
    glm::vec3 last_{0.0f};
    bool seen_ = false;
    float lift_ = 0.0f;
};
class BotController;

class DeckStack : public eng::ComponentOf<DeckStack> {
public:
    DeckStack() { OnlyDrawn(); }
    GameMaster* GM = nullptr;
    eng::MeshRenderer* Stack = nullptr; // on a child of the deck; its bottom stays on the felt
    float floorY = 0.0f;                // the felt's top, in the deck's own units
    void Update() override;

private:
    size_t shown_ = static_cast<size_t>(-1);
};

// Beside a bot's avatar: "knows N", or "thinking" while its turn sign shows.
class SeatBadge : public eng::ComponentOf<SeatBadge> {
public:
    SeatBadge() { OnlyDrawn(); }
    BotController* Bot = nullptr;
    eng::GameObject* TurnSign = nullptr;
    eng::TextMesh* Line = nullptr; // the line under the seat's name
    // Whether it says how many cards the seat knows (an online seat's is not told: it says only
    // that the seat is thinking).
    bool SaysKnown = true;
    void Update() override;

private:
    int shown_ = -2; // cards known, or -1 while thinking
};

// On a phone, a word of the table too small to read where it lies (a seat's name, what a bot
// knows, the turn and scrow signs, the powers' prompt) shows on the interface at its place
// instead, at the interface's smallest readable size or larger; where it reads well enough
// in the world, it stays there. Elsewhere (a desktop, the headless tools) it does nothing.
// A tag keeps off the cards and the rest of the interface, and inside the screen.
class TableTags : public eng::ComponentOf<TableTags> {
public:
    TableTags() { OnlyDrawn(); }
    struct Tag {
        eng::TextMesh* source = nullptr;
        eng::TextMesh* second = nullptr; // a line that goes under it (a bot's "knows 2")
        eng::Label* label = nullptr;
        bool always = false; // on the interface on a phone whatever its size (a long line)
    };
    std::vector<Tag> Tags;
    GameMaster* GM = nullptr; // the hands, to keep off
    PlayerControl* PC = nullptr;
    void Update() override;
    // The size (CSS px) of a table text's letters on the screen now.
    static float LetterCss(const eng::TextMesh& text);
};
