#pragma once
// Pointer input: did the primary button (mouse or finger) go down this frame, and where.
// Positions are window pixels with the origin at the top-left corner.
#include <glm/glm.hpp>

namespace eng {

struct PointerState {
    bool downThisFrame = false;
    glm::vec2 position{0.0f};
};

// Where the frame loop reads the pointer from: the window's events or a script.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Called once at the start of every frame.
    virtual PointerState Poll() = 0;
};

class Input {
public:
    // True in the frame in which the button went down, unless the interface took the tap.
    static bool GetMouseButtonDown(int button);
    static glm::vec2 mousePosition();

    // Frame loop only.
    static void Set(const PointerState& state, bool takenByInterface);
};

} // namespace eng
