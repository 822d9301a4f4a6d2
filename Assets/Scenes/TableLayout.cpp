#include "TableLayout.h"

namespace layout {
namespace {

constexpr float kRowOffsets[4] = {-1.35f, -0.45f, 0.45f, 1.35f};

Seat Human() {
    Seat s;
    s.name = "PC";
    s.label = "You";
    s.seat = {0.0f, 0.0f, 5.3f};
    s.yaw = 0.0f;
    for (float x : kRowOffsets) s.slots.push_back({x, kSlotY, 3.0f});
    // Spare markers for penalty cards: a second row nearer the human.
    for (float x : kRowOffsets) s.slots.push_back({x, kSlotY, 4.25f});
    s.volumeCenter = {0.0f, 0.0f, 3.625f};
    s.volumeSize = {3.8f, 0.4f, 2.65f};
    s.sign = {-2.45f, 0.03f, 3.0f};
    s.score = {0.0f, 0.05f, 2.05f};
    return s;
}

Seat North(const std::string& name, const std::string& label) {
    Seat s;
    s.name = name;
    s.label = label;
    s.seat = {0.0f, 0.0f, -4.6f};
    s.yaw = 180.0f;
    for (float x : kRowOffsets) s.slots.push_back({-x, kSlotY, -3.0f});
    s.volumeCenter = {0.0f, 0.0f, -3.0f};
    s.volumeSize = {3.8f, 0.4f, 1.4f};
    s.hold = {0.0f, 0.9f, -1.55f};
    s.sign = {2.45f, 0.03f, -3.0f};
    s.score = {0.0f, 0.05f, -1.95f};
    return s;
}

Seat Side(const std::string& name, const std::string& label, float side) {
    // side = -1: west, +1: east.
    Seat s;
    s.name = name;
    s.label = label;
    s.seat = {side * 5.8f, 0.0f, 0.0f};
    s.yaw = side * 90.0f;
    for (float z : kRowOffsets) s.slots.push_back({side * 4.2f, kSlotY, -side * z});
    s.volumeCenter = {side * 4.2f, 0.0f, 0.0f};
    s.volumeSize = {1.4f, 0.4f, 3.8f};
    s.hold = {side * 2.45f, 0.9f, 0.0f};
    s.sign = {side * 4.2f, 0.03f, -2.35f};
    s.score = {side * 3.05f, 0.05f, 0.0f};
    return s;
}

Table Make(int players) {
    Table t;
    t.players = players;
    t.human = Human();
    if (players == 2) {
        t.scene = "GameLevel-2";
        t.bots.push_back(North("Bot1", "Bot 1"));
    } else {
        t.scene = "GameLevel";
        t.bots.push_back(Side("Bot1", "Bot 1", -1.0f));
        t.bots.push_back(North("Bot2", "Bot 2"));
        t.bots.push_back(Side("Bot3", "Bot 3", 1.0f));
    }
    return t;
}

} // namespace

const Table& ForPlayers(int players) {
    static const Table two = Make(2);
    static const Table four = Make(4);
    return players == 4 ? four : two;
}

} // namespace layout
