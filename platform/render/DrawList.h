#pragma once
// What a frame shows, collected from the scenes in one place: the GLES renderer draws from this
// list and from nothing else, and the window's digest of the list tells whether the picture
// would change. A field the renderer needs is a field here, so it is digested too.
//
// The list, in drawing order:
//   - the bars (the window outside the main camera's viewport) `bars`, black unless a backdrop
//     folds in, the viewport cleared to `clear`: the camera's background, with any interface
//     backdrop folded in (see below), lit from `glow` toward `clearEdge` when that is set;
//   - the world, when `world` is set: the opaque boxes; soft shadows on the ground (a box far
//     wider than any other) under every other box; then sprites, 3D text and see-through boxes far to near;
//   - the interface on the canvas of `canvasSize` at `canvasRect` (Canvas::Place: the screen
//     inside its safe area), each element where its anchor places it, in creation order, the
//     loaded scene first, then the kept objects: rectangles, texts and input fields, with the
//     buttons' hover look and the caret's blink already decided.
// A backdrop (a square panel over the whole canvas) that comes before anything else on the
// canvas is not drawn: it is folded into `clear`, and when opaque it hides the world. Any other
// backdrop is drawn over all of `shown`, the whole screen.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Renderer.h"
#include "platform/ui/UI.h"

namespace eng {

struct DrawnBox {
    glm::mat4 model{1.0f};  // the object's transform, scaled by the box's size (a unit cube)
    glm::vec3 extent{1.0f}; // the box's size in its object's local units times its scale
    Color sides{1.0f};
    BoxFace top, bottom;
    float depth = 0; // eye-space z of the centre (more negative: farther)
};

struct DrawnSprite {
    glm::mat4 model{1.0f}; // a unit quad in local XZ, scaled by the sprite's size
    glm::vec2 size{1.0f};
    Color color{1.0f};
    float depth = 0;
    bool round = false;
};

struct DrawnText {
    glm::mat4 world{1.0f};
    std::string text;
    Color color{1.0f};
    float characterSize = 0.35f;
    float depth = 0;
};

struct CanvasItem {
    enum class Kind : uint8_t {
        Rect,  // a rounded rectangle: fill, rim of rimWidth, corner radius; blur > 0: a soft shadow
        Text,  // text centred on rect's centre (or from its left, `left`), shrunk to fit rect.w, in `color`
        Field, // an input field's text from the left of rect (its end kept in view), and the caret
    };
    Kind kind = Kind::Rect;
    CanvasRect rect;
    Color color{1.0f};
    Color rim{0.0f};
    float radius = 0, rimWidth = 0, blur = 0;
    std::string text;
    float fontSize = 0;
    bool bold = false;
    bool left = false;    // Text: lines aligned left, from the rect's left edge
    bool keepEnd = false; // Field: a text longer than the field slides left
    bool caret = false;   // Field: the caret shows, after the text or at caretAt
    size_t caretAt = std::string::npos; // Field: the caret's byte offset in text when not at its end
    bool selected = false;              // Field: all the text is selected
};

struct DrawList {
    int screenW = 1, screenH = 1;
    bool camera = false;           // nothing but the bars without a main camera
    glm::vec4 viewport{0, 0, 1, 1}; // window pixels, top-left origin
    glm::vec4 canvasRect{0, 0, 1, 1}; // the canvas's place, window pixels
    glm::vec2 canvasSize{1280, 720};  // its size in canvas pixels
    glm::vec4 shown{0, 0, 1, 1};      // what a backdrop covers: the whole screen
    Color clear{0, 0, 0, 1};
    // The camera's lit background (Camera::backgroundEdge): `clear` at `glow` (viewport
    // fractions from the top left) darkening to `clearEdge` toward the corners; alpha 0: flat.
    Color clearEdge{0.0f};
    glm::vec2 glow{0.5f, 0.5f};
    Color bars{0, 0, 0, 1};           // the window outside the viewport
    glm::mat4 view{1.0f}, projection{1.0f};

    bool world = true;
    std::vector<DrawnBox> boxes; // the opaque ones first (creation order), then the see-through ones
    size_t opaqueBoxes = 0;
    int ground = -1; // an opaque box far wider than any other (shadows fall on its top face), or -1
    std::vector<DrawnSprite> sprites;
    std::vector<DrawnText> texts;
    struct Blended {
        enum class Kind : uint8_t { Box, Sprite, Text } kind;
        uint32_t index;
    };
    std::vector<Blended> blended; // far to near

    std::vector<CanvasItem> canvas;

    // Game time (microseconds) at which this list would change even if nothing moved (the
    // caret's next blink); the largest int64_t when never. Not part of the picture.
    int64_t changesAt = INT64_MAX;
};

// The list for the engine's current scenes and main camera (its digest: SceneDigest.h).
DrawList CollectDrawList();

} // namespace eng
