#pragma once
// Keys: the interface's focus and the scene's own keys.
//
// Every control that a tap could reach now (a button that takes taps, a text field, a slider,
// shown and not covered by another element at its middle) is in the focus order: top to
// bottom, then left to right, as they are placed on the canvas. Tab and the arrows move the
// focus through it (Shift+Tab, Up and Left go back; on a slider Left and Right move its value),
// and Enter or Space presses the focused control: a tap at its middle, so a key does nothing
// a finger could not. The focus ring shows once a key has moved the focus and goes when the
// pointer is used again.
//
// Any other key goes to the scene's KeyTargets, which may answer with a screen point to tap
// (a card, the deck). A key's tap is an ordinary tap: it is recorded and replayed as one.
#include <optional>
#include <vector>

#include "UI.h"

namespace eng {

struct KeyPress {
    enum class Name : uint8_t { Char, Tab, Up, Down, Left, Right, Enter, Space };
    Name name = Name::Char;
    char ch = 0; // for Char: a lower-case letter or a digit
    bool shift = false;
    static KeyPress Of(Name n, bool shift = false) { return {n, 0, shift}; }
    static KeyPress Char(char c) { return {Name::Char, c, false}; }
};

// A scene's own keys: a component that says where a key taps.
class KeyTarget : public Component {
public:
    virtual std::optional<glm::vec2> TapFor(const KeyPress& key) = 0;
};

class Focus {
public:
    // The focusable controls now, in focus order.
    static std::vector<UIElement*> Order();
    // The focused control, if it is still in the order.
    static UIElement* Current();
    // Puts the focus on a control (null: nowhere); `ring` shows the ring.
    static void Set(UIElement* element, bool ring = true);
    // Moves the focus `step` places along the order (wrapping); from nowhere to the first or last.
    static void Move(int step);
    // The ring's rect on the canvas of `on`, while it shows.
    static std::optional<CanvasRect> Ring(const CanvasPlacement& on);
    // The pointer was used: the ring goes (the focus stays where it is).
    static void PointerUsed();
    // A key, in the frame it is handled: where it taps, if anywhere.
    static std::optional<glm::vec2> Key(const KeyPress& key);
};

} // namespace eng
