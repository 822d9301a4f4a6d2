#pragma once
// The interface as a screen reader is given it (the page mirrors it in its own document, with
// real buttons): every control that a tap could reach now (the focus order, Focus.h) and every
// text that shows and is not under an open panel, in reading order, each with its place on the
// screen; the texts to read out as they change (labels marked `spoken`); and whether a scene
// can put itself into words on request (a Describer).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Focus.h"

namespace eng {

// A scene that can say, in words, what a sighted player sees (the page's "Describe" button).
class Describer : public Component {
public:
    virtual std::string Describe() = 0;
};

struct MirrorItem {
    enum class Kind { Button, Field, Slider, Text };
    uintptr_t id = 0; // the element, while it stays in the interface
    Kind kind = Kind::Text;
    std::string text; // a button's label, a field's text (or its placeholder), a label's text
    glm::vec4 rect{0}; // window pixels: x, y, w, h
    bool focused = false; // the focus ring is on it
    float value = 0; // a slider's, 0 to 1
    bool operator==(const MirrorItem&) const = default;
};

struct MirrorView {
    std::vector<MirrorItem> items;
    std::vector<std::string> spoken;
    bool describable = false;
    bool operator==(const MirrorView&) const = default;
};

class Mirror {
public:
    static MirrorView Now();
    // One line of JSON: {"items":[{"id":..,"kind":"button","text":..,"x":..,"y":..,"w":..,"h":..,
    // "focused":..,"value":..}],"spoken":[..],"describe":..}; places in CSS pixels (window
    // pixels / `pixelRatio`).
    static std::string Json(const MirrorView& view, float pixelRatio);
    // The control of that id if it is still in the focus order (the focus goes to it).
    static UIElement* Control(uintptr_t id);
    // The scene in words, or "" when it has no Describer.
    static std::string Describe();
};

} // namespace eng
