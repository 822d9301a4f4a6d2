#include "TableLayout.h"
#include "SceneNames.h"

namespace layout {
namespace {

constexpr float kRowOffsets[4] = {-1.35f, -0.45f, 0.45f, 1.35f};
// The volumes are a thin layer over the table: cards in a hand lie on it (a look only turns a
// card's visual, not the card), and a card carried down from where it was held up comes in
// only at the end of its glide, after the card it replaces has gone.
constexpr float kVolumeY = -0.05f;
constexpr float kVolumeHeight = 0.3f;

Seat Human() {
    Seat s;
    s.name = names::object::kHuman;
    s.label = "You";
    s.seat = {0.0f, 0.0f, 4.5f};
    s.yaw = 0.0f;
    for (float x : kRowOffsets) s.slots.push_back({x, kSlotY, 3.0f});
    // Spare markers for penalty cards, further out on the same row: right, then left.
    for (float x : {2.25f, 3.15f, -2.25f, -3.15f}) s.slots.push_back({x, kSlotY, 3.0f});
    s.volumeCenter = {0.0f, kVolumeY, 3.0f};
    s.volumeSize = {7.4f, kVolumeHeight, 1.4f};
    s.sign = {-4.15f, 0.03f, 3.0f};
    s.score = {0.0f, 0.05f, 2.0f};
    s.scrowSign = {-2.6f, 0.1f, 3.9f};
    return s;
}

Seat North(const std::string& name, const std::string& label) {
    Seat s;
    s.name = name;
    s.label = label;
    s.seat = {0.0f, 0.0f, -6.3f};
    s.yaw = 180.0f;
    for (float x : kRowOffsets) s.slots.push_back({-x, kSlotY, -5.0f});
    s.volumeCenter = {0.0f, kVolumeY, -5.0f};
    s.volumeSize = {3.8f, kVolumeHeight, 1.4f};
    s.hold = {0.0f, 0.9f, -2.6f};
    s.sign = {2.45f, 0.03f, -5.0f};
    s.score = {0.0f, 0.05f, -3.95f};
    s.scrowSign = {-2.9f, 0.1f, -5.0f};
    return s;
}

Seat Side(const std::string& name, const std::string& label, float side) {
    // side = -1: west, +1: east. The row sits a little toward the north, so that a swap
    // with the human's row never crosses into a hand before the other card has left it.
    Seat s;
    s.name = name;
    s.label = label;
    s.seat = {side * 7.3f, 0.0f, -0.85f};
    s.yaw = side * 90.0f;
    for (float z : kRowOffsets) s.slots.push_back({side * 6.0f, kSlotY, -0.85f - side * z});
    s.volumeCenter = {side * 6.0f, kVolumeY, -0.85f};
    s.volumeSize = {1.4f, kVolumeHeight, 3.8f};
    s.hold = {side * 3.2f, 0.9f, -0.5f};
    s.sign = {side * 6.0f, 0.03f, -3.3f};
    s.score = {side * 4.85f, 0.05f, -0.85f};
    s.scrowSign = {side * 6.0f, 0.1f, 1.8f};
    return s;
}

Plan Make(int players) {
    Plan t;
    t.players = players;
    t.human = Human();
    if (players == 2) {
        t.scene = names::scene::kTwoPlayers;
        t.bots.push_back(North("Bot1", "Bot 1"));
    } else {
        t.scene = names::scene::kFourPlayers;
        t.bots.push_back(Side("Bot1", "Bot 1", -1.0f));
        t.bots.push_back(North("Bot2", "Bot 2"));
        t.bots.push_back(Side("Bot3", "Bot 3", 1.0f));
    }
    return t;
}

} // namespace

const Plan& ForPlayers(int players) {
    static const Plan two = Make(2);
    static const Plan four = Make(4);
    return players == 4 ? four : two;
}

} // namespace layout
