#pragma once
// What the renderer draws, and the renderer interface. Headless runs use NullRenderer.
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/ui/UI.h"

namespace eng {

// One face of a box: its colour, optional text (large) and note (small, below the text),
// and an optional back pattern.
struct BoxFace {
    Color color{0.9f, 0.9f, 0.9f, 1.0f};
    std::string text;
    std::string note;
    Color textColor = Colors::black;
    bool pattern = false;
};

// A box drawn at its object's transform: `size` in local units; the top face looks along
// local +Y and the bottom face along -Y.
class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    glm::vec3 size{1.0f};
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
