#pragma once
// Input for one frame: did the primary button (mouse or finger) go down or come up, and
// where; the back key (Esc, a phone's back button); and whether the app lost the player's
// attention (the window lost its focus, or the app went to the background). Positions are
// window pixels with the origin at the top-left corner.
#include <cstdint>

#include <glm/glm.hpp>

namespace eng {

struct PointerState {
    bool downThisFrame = false;
    bool upThisFrame = false; // with downThisFrame too: a press let go within one frame (a tap)
    glm::vec2 position{0.0f};
    bool back = false;
    bool suspended = false;
    // The position is where the pointer is in this frame, pressed or not (a window's mouse or
    // finger); else it means something only with a press or a release. A drag reads it.
    bool tracked = false;
    // The press is a key's (Enter on a focused control, a table key): the focus ring stays.
    bool byKey = false;
    bool Any() const { return downThisFrame || upThisFrame || back || suspended; }
};

// Where the frame loop reads the pointer from: the window's events or a script.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Called once at the start of every frame.
    virtual PointerState Poll() = 0;
    // After frame `frame`: how many of the next frames surely bring no input. A recording
    // knows; a person does not, so by default there is no limit.
    virtual int64_t QuietFramesAhead(int64_t /*frame*/) const { return INT64_MAX; }
};

class Input {
public:
    // True in the frame in which the button went down, unless the interface took the tap.
    static bool GetMouseButtonDown(int button);
    static glm::vec2 mousePosition();
    // True in the frame in which the back key was pressed.
    static bool BackPressed();
    // True in the frame in which the app lost the focus or went to the background.
    static bool Suspended();

    // Frame loop only.
    static void Set(const PointerState& state, bool takenByInterface);
};

} // namespace eng
