#pragma once
// Where everything lies on the two tables. The table is the XZ plane, +Y up; the human sits
// at +Z, nearest the camera; the pile is at the world origin, where drawn cards appear.
//
// The hands' volumes are laid out so that in every exchange (a keep, a swap) the card that
// leaves a hand is out of its volume before the card that takes its place comes in, and so
// that no volume holds the origin or a pile marker. tests/table_layout_test.cpp checks it.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace layout {

// A card is a thin box; its top face (+Y) is its face.
inline constexpr float kCardWidth = 0.8f;
inline constexpr float kCardDepth = 1.1f;
inline constexpr float kCardThickness = 0.02f;
inline constexpr float kSlotY = 0.02f;
inline constexpr float kPileY = 0.03f;

struct Seat {
    std::string name;           // the player object's name: "PC", "Bot1", ...
    std::string label;          // what the table shows: "You", "Bot 1", ...
    glm::vec3 seat{0.0f};       // where the player sits
    float yaw = 0.0f;           // the hand's cards turn this way (text reads from the seat)
    std::vector<glm::vec3> slots;    // slot markers, in slot order (the human's spares last)
    glm::vec3 volumeCenter{0.0f};
    glm::vec3 volumeSize{1.0f};
    glm::vec3 hold{0.0f};       // where a bot holds the card it drew
    glm::vec3 sign{0.0f};       // turn sign
    glm::vec3 score{0.0f};      // round total label
    glm::vec3 scrowSign{0.0f};  // the sign of a scrow call: beside the hand, clear of it
    glm::vec3 avatar{-1.2f, 0.03f, 0.0f}; // the avatar, from the seat (beside the name)
    glm::vec3 knows{0.0f, 0.05f, 0.46f};  // a bot's "knows N" line, from the seat
    float knowsSize = 0.5f;
    glm::vec3 FaceDown() const { return {0.0f, yaw, 180.0f}; }
};

struct Plan {
    int players = 2;
    bool portrait = false;      // laid out for a screen taller than wide
    bool phone = false;         // for a touch screen a hand's width (PhoneScreen)
    float plateScale = 1.0f;    // the scrow panel and its button, larger on a phone
    float cardIndex = 0.0f;     // a card face's corner copies as a share of its height (0: the usual)
    std::string scene;          // "GameLevel-2" or "GameLevel"
    Seat human;
    std::vector<Seat> bots;     // in turn order
    glm::vec3 pile{0.0f, kPileY, 0.0f};
    glm::vec3 deck{-1.55f, 0.1f, 0.0f};
    glm::vec3 scrowPanel{4.7f, 0.05f, 3.7f};
    glm::vec3 scrowPanelOpen{4.7f, 0.05f, 2.9f};
    glm::vec3 cardInfo{-3.65f, 0.04f, 1.6f}; // the powers' prompt, clear of a card lifted in a look
    glm::vec3 felt{0.0f, -0.1f, -1.0f}; // the table top's middle and its size
    glm::vec3 feltSize{17.0f, 0.2f, 12.4f};
    glm::vec3 camera{0.0f, 11.8f, 7.2f};
    glm::vec3 cameraEuler{-57.0f, 0.0f, 0.0f};
    float cameraFov = 47.0f;
    // The camera on a portrait screen (a 9:16 picture).
    glm::vec3 portraitCamera{0.0f, 17.0f, 6.4f};
    glm::vec3 portraitCameraEuler{-70.0f, 0.0f, 0.0f};
    float portraitCameraFov = 60.0f;
    // Where the human's drawn card and a picked pile top wait (the ends of their clips).
    glm::vec3 drawnPose{1.35f, 1.2f, 1.0f};
    glm::vec3 drawnEuler{45.0f, 0.0f, 0.0f};
    glm::vec3 pickedPose{0.0f, 0.9f, 0.8f};
    glm::vec3 pickedEuler{40.0f, 0.0f, 0.0f};
    static constexpr float kLookLift = 0.25f; // how high a card's face rises when looked at
    static constexpr float kLookShift = 1.25f; // and how far toward the middle: clear of its row
    static constexpr int kHumanSlots = 4;
    static constexpr int kHumanSpares = 4;
};

// The table for a landscape screen.
const Plan& ForPlayers(int players);
// The table dealt on a screen of this shape. A portrait table is narrow: the human's row
// across the bottom of the picture, the bots' rows close around the deck and the pile, so the
// cards fill the width of an upright phone. Turning the screen mid-round changes the view at
// once (each table has a camera for both shapes) and the table at the next quiet moment
// (TableTurn).
const Plan& For(int players, bool portrait);
// A phone's table: the same seats seen from a camera of its own, so that the human's cards
// and the drawn card are the largest things on the screen; the picture fills the screen.
const Plan& For(int players, bool portrait, bool phone);
// Whether the screen is a phone's: a pixel ratio of a touch device (a desktop window and the
// headless tools: 1) and a short side under 600 CSS px; For(players, portrait) lays out its
// table for it.
// A screen as dense as a phone's (a phone, or a tablet on the desktop's table), held at arm's
// length: there the table's small words (a seat's name, a card's corners, the plate's note)
// read smaller than the interface's smallest text, and the table shows them larger or drops
// them. A window keeps them as they are.
bool DenseScreen();
// The share of a card face's height its corner copies take on this screen: the plan's, and
// on a dense screen the phone's large ones.
float CardIndexOnScreen(const Plan& plan);
bool PhoneScreen();

} // namespace layout
