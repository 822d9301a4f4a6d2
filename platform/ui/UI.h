#pragma once
// Text and user interface.
//
// World-space pieces: TextMesh (a 3D text label) and SpriteRenderer (a flat coloured quad).
// Interface pieces live on a canvas (origin top-left) that covers the screen inside its safe
// area (Canvas::Place). Each element is laid out on a design frame, 1280 x 720 on a landscape
// screen and 720 x 1280 on a portrait one; the canvas is that frame grown to the screen's
// shape, and an element holds to the edges its anchor names. A tap that lands on an
// interface element that takes taps is consumed by it and never reaches the world.
#include <functional>
#include <optional>
#include <string>

#include "platform/input/Input.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/screen/Screen.h"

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

struct CanvasPlacement;

class UIElement : public Component {
public:
    CanvasRect rect;           // on the landscape design frame (1280 x 720)
    bool raycastTarget = true; // takes taps that land on it
    // Where it holds on a canvas larger than the design frame: (0, 0) to the top-left corner,
    // (1, 1) to the bottom-right, (0.5, 0.5) to the middle. A rect that covers the whole
    // frame covers the whole canvas.
    glm::vec2 anchor{0.5f, 0.5f};
    // Its place on the portrait design frame (720 x 1280), with its own anchor. Without one,
    // a portrait screen shows the landscape frame shrunk to the canvas's width.
    std::optional<CanvasRect> portrait;
    glm::vec2 portraitAnchor{0.5f, 0.5f};
    // Some elements exist for one shape of screen only.
    enum class Shapes { Both, Landscape, Portrait };
    Shapes shownOn = Shapes::Both;

    // Where it is on the canvas of this placement, in canvas pixels, and whether it shows there.
    // A control (a button, a field, a slider) smaller than a finger (Canvas::kFingerCss across
    // and down) grows about its middle to that size; a panel grows to hold its controls.
    CanvasRect Placed(const CanvasPlacement& on) const;
    CanvasRect Placed() const;
    // The same, before a control grows to a finger's size.
    CanvasRect PlacedAsDesigned(const CanvasPlacement& on) const;
    bool ShownOn(const CanvasPlacement& on) const;
    bool ShownNow() const;
    // Lays it out for both shapes at once.
    void Place(const CanvasRect& landscape, glm::vec2 landscapeAnchor, const CanvasRect& portraitRect,
               glm::vec2 portraitAnchorAt) {
        rect = landscape;
        anchor = landscapeAnchor;
        portrait = portraitRect;
        portraitAnchor = portraitAnchorAt;
    }
};

// Anchors by name.
namespace Anchor {
inline constexpr glm::vec2 TopLeft{0, 0}, Top{0.5f, 0}, TopRight{1, 0}, Left{0, 0.5f}, Middle{0.5f, 0.5f},
    Right{1, 0.5f}, BottomLeft{0, 1}, Bottom{0.5f, 1}, BottomRight{1, 1};
}

// The canvas on a screen: its place in window pixels (x, y top-left, w, h), its size in canvas
// pixels, the part of the screen a backdrop covers, and which design frame it grows from.
struct CanvasPlacement {
    glm::vec4 rect{0, 0, 1280, 720};
    glm::vec4 shown{0, 0, 1280, 720};
    glm::vec2 size{1280, 720};
    bool portrait = false;
    float cssPerUnit = 1.0f; // CSS pixels (a phone's points) per canvas pixel
    // Canvas pixels for a length of CSS pixels.
    float Units(float css) const { return css / cssPerUnit; }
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
    bool spoken = false;     // read out as it changes, for a screen reader (platform/ui/Mirror.h)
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
    // The landscape design frame; the portrait one is Height x Width.
    static constexpr float Width = 1280.0f;
    static constexpr float Height = 720.0f;
    static glm::vec2 Design(bool portrait) { return portrait ? glm::vec2(Height, Width) : glm::vec2(Width, Height); }
    // What a finger needs (a control's least width and height) and what an eye needs (the
    // least text size), in CSS pixels: on a phone's screen nothing is smaller.
    static constexpr float kFingerCss = 44.0f;
    static constexpr float kTextCss = 12.0f;

    using Placement = CanvasPlacement;
    // The canvas on a screen of screenW x screenH window pixels: the screen inside its safe
    // area, in whole pixels; its size is the design frame of the screen's shape (portrait when
    // taller than wide) grown in one direction to the screen's proportions, so one canvas
    // pixel is as large across as down. A backdrop covers the whole screen (`shown`).
    // Drawing and taps both place the canvas with this.
    static Placement Place(int screenW, int screenH, const Screen::Insets& safeArea = {}, float pixelRatio = 1.0f);
    // The placement on this screen.
    static Placement OnScreen();
    // The canvas's place on the screen: OnScreen().rect.
    static glm::vec4 ScreenRect();
    // A backdrop covers the whole design frame (and so the whole canvas); it covers the whole
    // screen, the safe area's margins too (drawn there, and taking the taps there).
    static bool CoversAll(const CanvasRect& r) { return r.x <= 0 && r.y <= 0 && r.x + r.w >= Width && r.y + r.h >= Height; }
    // The same of a placed rect, on a canvas of `size`.
    static bool CoversAll(const CanvasRect& r, glm::vec2 size) {
        return r.x <= 0 && r.y <= 0 && r.x + r.w >= size.x && r.y + r.h >= size.y;
    }
    static glm::vec2 ScreenToCanvas(const glm::vec2& screen);
    static glm::vec2 CanvasToScreen(const glm::vec2& canvas);
};

// A text as it is drawn in a width at a font size: when its longest line would not fit (the
// renderer would shrink it), it is broken at spaces into lines that do (about 0.55 of the
// size a character), so a long line on a narrow screen wraps instead of shrinking past reading.
// Only a plain space breaks: a no-break space (U+00A0) holds its neighbours on one line.
std::string FitToWidth(const std::string& text, float width, float fontSize);
// The text with its spaces made no-break spaces, so that a wrap never splits it (a name and
// its number, "Bot 2 14").
std::string KeptTogether(const std::string& text);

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
    // Every word drawn (the interface's and the world's texts) at this many times its size:
    // the player's larger text. 1 by default.
    static void SetTextScale(float scale);
    static float TextScale();
};

} // namespace eng
