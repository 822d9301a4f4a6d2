#pragma once
// Text and user interface.
//
// World-space pieces: TextMesh (a 3D text label) and SpriteRenderer (a flat coloured quad).
// Interface pieces live on a 1280 x 720 canvas (origin top-left) placed on the part of the
// main camera's viewport that the screen shows (Canvas::Place), so the layout keeps its shape
// and stays whole on any screen. A tap that lands on an interface element that takes taps is
// consumed by it and never reaches the world.
#include <functional>
#include <string>

#include "platform/input/Input.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"

namespace eng {

using Color = glm::vec4;
namespace Colors {
inline const Color white{1, 1, 1, 1};
inline const Color red{1, 0, 0, 1};
inline const Color green{0, 1, 0, 1};
inline const Color black{0, 0, 0, 1};
} // namespace Colors

// Text drawn in the world at its object's position, facing its object's local +Y (so a
// label lying on the table is read from above), centred.
class TextMesh : public ComponentOf<TextMesh> {
public:
    std::string text;
    Color color = Colors::white;
    float characterSize = 0.35f; // height of one line in world units
};

// A flat rectangle in its object's local XZ plane, seen from +Y.
class SpriteRenderer : public ComponentOf<SpriteRenderer> {
public:
    Color color = Colors::white;
    glm::vec2 size{1.0f, 1.0f};
    bool round = false; // a ring (an ellipse) rather than a rounded frame
};

struct CanvasRect {
    float x = 0, y = 0, w = 100, h = 40; // canvas pixels, origin top-left
    bool Contains(const glm::vec2& p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    glm::vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

class UIElement : public Component {
public:
    CanvasRect rect;
    bool raycastTarget = true; // takes taps that land on it
};

class Panel : public ComponentOf<Panel, UIElement> {
public:
    Color color{0.1f, 0.12f, 0.16f, 0.92f};
    // Its shape, where it is not a backdrop: the corners' radius (canvas pixels; < 0: the
    // stock 12), and a blur: > 0 makes it a soft glow of that reach, without rim or shadow.
    float radius = -1.0f;
    float blur = 0.0f;
};

class Label : public ComponentOf<Label, UIElement> {
public:
    Label() { raycastTarget = false; }
    std::string text;
    Color color = Colors::white;
    float fontSize = 28.0f; // canvas pixels
    bool alignLeft = false;  // the lines start at the rect's left edge (else each is centred)
};

class Button : public ComponentOf<Button, UIElement> {
public:
    std::string label;
    bool interactable = true;
    std::function<void()> onClick;
    Color color{0.18f, 0.42f, 0.3f, 1.0f};
    float fontSize = 28.0f;
    int clicks = 0; // times it has been pressed
};

class InputField : public ComponentOf<InputField, UIElement> {
public:
    std::string text;
    std::string placeholder;
    bool focused = false;
    float fontSize = 26.0f;
    // Where typing goes (a byte offset at a character's start), and whether all the text is
    // selected (typing then replaces it, Backspace or Delete clears it).
    size_t cursor = std::string::npos; // npos: at the end
    bool allSelected = false;

    // Editing as a text field does it; the window turns keys into these.
    void Type(const std::string& utf8);
    void Backspace();
    void Delete();
    void Home();
    void End();
    void Left();
    void Right();
    void SelectAll();
    size_t Cursor() const { return cursor > text.size() ? text.size() : cursor; }
};

// A horizontal slider for a value from 0 to 1: a press sets the value where it lands, and
// while the press is held the value follows the pointer (past either end it stays at 0 or 1).
// It draws nothing itself; what shows it (a track and its filled part) is up to its owner.
class Slider : public ComponentOf<Slider, UIElement> {
public:
    float value = 1.0f;
    std::function<void(float)> onChange;
    void SetFromCanvasX(float x);
};

class Canvas {
public:
    static constexpr float Width = 1280.0f;
    static constexpr float Height = 720.0f;

    // Where the canvas goes for a viewport on a screen of screenW x screenH, in window pixels
    // (x, y top-left, w, h). `shown` is the part of the viewport on the screen. Where the
    // viewport lies wholly on the screen the canvas is the viewport; where the screen cuts it
    // (a screen wider than the picture, whose viewport reaches past the top and bottom), the
    // canvas is the largest 1280 x 720 shape centred in what shows, in whole pixels, the room
    // beside it left to the world. Drawing and taps both place the canvas with this.
    struct Placement {
        glm::vec4 rect;
        glm::vec4 shown;
    };
    static Placement Place(const glm::vec4& viewport, int screenW, int screenH);
    // The placement for the main camera's viewport on this screen (the whole screen without one).
    static Placement OnScreen();
    // The canvas's place on the screen: OnScreen().rect.
    static glm::vec4 ScreenRect();
    // A backdrop covers the whole canvas; it covers all that shows of the viewport, beside the
    // canvas too (drawn there, and taking the taps there).
    static bool CoversAll(const CanvasRect& r) { return r.x <= 0 && r.y <= 0 && r.x + r.w >= Width && r.y + r.h >= Height; }
    static glm::vec2 ScreenToCanvas(const glm::vec2& screen);
    static glm::vec2 CanvasToScreen(const glm::vec2& canvas);
};

class UI {
public:
    // The topmost active element that takes taps under a window point, or null.
    static UIElement* HitTest(const glm::vec2& screenPoint);
    // The pointer in this frame. A press that lands on an element is the interface's (the
    // world does not see it) and moves the text focus; a button acts when the press that
    // went down on it is let go inside it, as on phones (sliding off cancels). A press and
    // its release in the same frame are a tap. Returns true when the interface took the press.
    static bool Pointer(const PointerState& pointer);
    // A press and its release at a window point.
    static bool Tap(const glm::vec2& screenPoint);
    // The button held down now, if any.
    static Button* Held();
    // The slider being dragged now, if any.
    static Slider* Dragged();
};

} // namespace eng
