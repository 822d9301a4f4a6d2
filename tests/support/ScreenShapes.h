#pragma once
// Where every card, label, sign and plate of the running table shows on the screen, as a
// convex outline in window pixels, and which of them cover each other. The overlap test
// reads the table through this at each moment of a turn.
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/GameObject.h"

namespace shapes {

enum class Kind {
    Card,  // a card's face or back (and the deck)
    Label, // anything that carries words or a sign: 3D text, plates with text, turn signs,
           // the interface's labels, panels and buttons
};

struct Shape {
    std::string name;                // the object's path, for messages
    Kind kind = Kind::Card;
    const eng::GameObject* object = nullptr;
    std::vector<glm::vec2> outline;  // convex, window pixels
};

// Everything shown now. Highlights and other rings that leave their middle clear are not
// shapes: they surround what they mark.
std::vector<Shape> OnScreen();

// Whether two outlines share more than a sliver (`margin` pixels) of area.
bool Overlap(const Shape& a, const Shape& b, float margin = 1.0f);

// Every pair that covers one another against the rules: a label over a card or another
// label, and a card of `read` over another card of `read` (the hands' cards, where faces are
// to be read). Pairs that belong together (an object and its children, a panel and what lies
// on it, and the `allow`ed pairs of object names) are not counted. One line per pair.
std::vector<std::string> Faults(const std::vector<Shape>& shown, const std::vector<const eng::GameObject*>& read,
                                const std::vector<std::pair<std::string, std::string>>& allow = {});

} // namespace shapes
