#pragma once
// What the renderer draws, and the renderer interface. Headless runs use NullRenderer.
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

namespace eng {

// One face of a box: its colour, optional text (large) and note (small, below the text),
// a sign (a glyph or two below the text, drawn large enough to read from afar), and an
// optional back pattern. `underline` marks the text and its corner copies with a bar, so a
// text that reads as another one upside down ("6" and "9") is told apart from any side.
// Its look: `band`, when not transparent, a stripe of that colour across both ends (behind
// the corner copies) and a thin frame inside the edge; `paper`, a faint grain of paper;
// `mark`, a medallion in the middle bearing that text (a back's emblem); `round`, the face
// cut to a disc (or an ellipse) instead of a card's rounded corners; `avatar`, when above 0,
// a simple face drawn on it (a player's avatar: eyes, a smile, hair in the face's colour), in
// one of four looks (1 to 4, each told apart by its eyes, mouth and hair). `index`, when above
// 0, the corner copies' height as a share of the face's (a card seen small, as on a phone,
// gets large ones; its bands grow to hold them and the big text keeps between them).
struct BoxFace {
    Color color{0.9f, 0.9f, 0.9f, 1.0f};
    std::string text;
    std::string note;
    std::string sign;
    bool underline = false;
    Color textColor = Colors::black;
    bool pattern = false;
    Color band{0.0f};
    bool paper = false;
    std::string mark;
    bool round = false;
    int avatar = 0;
    float index = 0.0f;
};

// A box drawn at its object's transform: `size` in local units; the top face looks along
// local +Y and the bottom face along -Y.
class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    glm::vec3 size{1.0f};
    glm::vec3 offset{0.0f}; // the box's centre in its object's local units
    Color color{0.8f, 0.8f, 0.8f, 1.0f}; // sides
    BoxFace top;
    BoxFace bottom;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Render() = 0;
};

class NullRenderer : public Renderer {
public:
    void Render() override {}
};

} // namespace eng
