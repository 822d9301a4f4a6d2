#include "TableLayout.h"

#include <algorithm>
#include "SceneNames.h"
#include "platform/screen/Screen.h"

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
    // The avatar under the name, toward the human; what the bot knows past it, a little
    // toward the table's middle.
    s.avatar = {0.0f, 0.03f, 0.9f};
    s.knows = s.avatar + glm::vec3(-side * 0.45f, 0.02f, 1.1f);
    s.knowsSize = 0.36f;
    return s;
}

Plan Make(int players) {
    Plan t;
    t.players = players;
    t.human = Human();
    if (players == 2) {
        t.scene = names::scene::kTwoPlayers;
        t.bots.push_back(North("Bot1", "Bot 1"));
        // Turned upright mid-round: a step back from the default, so the Scrow plate at the
        // row's right end keeps clear of the screen's edge.
        t.portraitCamera = {0.0f, 17.94f, 6.74f};
    } else {
        t.scene = names::scene::kFourPlayers;
        t.bots.push_back(Side("Bot1", "Bot 1", -1.0f));
        t.bots.push_back(North("Bot2", "Bot 2"));
        t.bots.push_back(Side("Bot3", "Bot 3", 1.0f));
        // A phone turned upright mid-round keeps this wide table: seen from higher and more
        // from above, the side seats' names and avatars come inside the 9:16 picture's width.
        t.portraitCamera = {0.0f, 26.0f, 3.7f};
        t.portraitCameraEuler = {-80.0f, 0.0f, 0.0f};
    }
    return t;
}

// ---- the portrait tables ----------------------------------------------------------------
// The human's row lies at z = 4.2, the side bots' blocks at either side above the deck and the
// pile, the north bot's row at z = -4.6.
constexpr float kSideX = 3.85f;
constexpr float kSideZ = -1.0f;

Seat UprightHuman() {
    Seat s = Human();
    s.seat = {0.0f, 0.0f, 5.7f};
    s.slots.clear();
    for (float x : kRowOffsets) s.slots.push_back({x, kSlotY, 4.6f});
    for (float x : {2.25f, 3.15f, -2.25f, -3.15f}) s.slots.push_back({x, kSlotY, 4.6f});
    s.volumeCenter = {0.0f, kVolumeY, 4.6f};
    s.sign = {1.75f, 0.03f, 5.7f};
    s.score = {0.0f, 0.05f, 3.2f};
    s.scrowSign = {1.4f, 0.1f, 5.7f}; // about where the turn sign shows in the round
    return s;
}

// `row`: how far north the row lies (a two-player table brings it nearer).
Seat UprightNorth(const std::string& name, const std::string& label, float row) {
    Seat s = North(name, label);
    // The name, the avatar and the signs on the table's side of the row (the top of the
    // picture is the interface's).
    const float seat = row + 1.15f;
    s.seat = {0.0f, 0.0f, seat};
    s.slots.clear();
    for (float x : kRowOffsets) s.slots.push_back({-x, kSlotY, row});
    s.volumeCenter = {0.0f, kVolumeY, row};
    s.hold = {0.0f, 0.9f, -2.4f};
    s.sign = {1.75f, 0.03f, seat};
    s.score = {0.0f, 0.05f, row - 0.95f};
    s.scrowSign = {2.1f, 0.1f, seat + 0.15f}; // about where the turn sign shows in the round
    return s;
}

Seat UprightSide(const std::string& name, const std::string& label, float side) {
    Seat s = Side(name, label, side);
    s.seat = {side * kSideX, 0.0f, kSideZ + 2.35f};
    s.slots.clear();
    for (float z : kRowOffsets) s.slots.push_back({side * kSideX, kSlotY, kSideZ - side * z});
    s.volumeCenter = {side * kSideX, kVolumeY, kSideZ};
    s.hold = {side * 1.5f, 0.9f, kSideZ - 0.4f};
    s.sign = {side * kSideX, 0.03f, kSideZ - 2.35f};
    s.score = {side * (kSideX - 1.3f), 0.05f, kSideZ - 1.9f};
    s.scrowSign = {side * kSideX, 0.1f, kSideZ - 2.9f};
    return s;
}

Plan MakeUpright(int players) {
    Plan t = Make(players);
    t.portrait = true;
    t.human = UprightHuman();
    t.bots.clear();
    if (players == 2) {
        t.bots.push_back(UprightNorth("Bot1", "Bot 1", -4.4f));
    } else {
        t.bots.push_back(UprightSide("Bot1", "Bot 1", -1.0f));
        t.bots.push_back(UprightNorth("Bot2", "Bot 2", -6.6f));
        // (Past the far row the top of the picture is the interface's: the total goes
        // under the name and what the bot knows.)
        t.bots.back().score = t.bots.back().seat + glm::vec3(0.0f, 0.05f, 1.0f);
        t.bots.push_back(UprightSide("Bot3", "Bot 3", 1.0f));
    }
    t.deck = {-1.05f, 0.1f, 0.0f};
    t.felt = {0.0f, -0.1f, -1.0f};
    t.feltSize = {11.6f, 0.2f, 16.6f};
    // The plate a little toward the deck: the deal's look lifts the first two cards of the
    // human's row toward the viewer, up the picture.
    t.scrowPanel = {-1.35f, 0.05f, 2.0f};
    t.scrowPanelOpen = {-1.35f, 0.05f, 1.2f};
    t.cardInfo = {1.3f, 0.04f, 2.45f};
    // Over the table from the human's side, the human's row at the foot of the 9:16 picture.
    t.portraitCamera = {0.0f, 16.0f, 8.6f};
    t.portraitCameraEuler = {-64.0f, 0.0f, 0.0f};
    t.portraitCameraFov = 50.0f;
    if (players == 2) { // one bot across the top: a shorter table, seen nearer
        t.felt = {0.0f, -0.1f, 0.2f};
        t.feltSize = {9.6f, 0.2f, 13.2f};
        t.portraitCamera = {0.0f, 13.2f, 9.0f};
        t.portraitCameraEuler = {-60.0f, 0.0f, 0.0f};
        t.portraitCameraFov = 50.0f;
    }
    // On a landscape screen the narrow table fits the height, with a margin under the
    // human's avatar.
    t.camera = {0.0f, 13.9f, 6.84f};
    t.cameraEuler = {-64.0f, 0.0f, 0.0f};
    t.cameraFov = 50.0f;
    return t;
}

// A seat moved whole (its row, its name, its signs) by `by`.
void MoveSeat(Seat& s, const glm::vec3& by) {
    for (glm::vec3* p : {&s.seat, &s.volumeCenter, &s.sign, &s.score, &s.scrowSign}) *p += by;
    for (glm::vec3& p : s.slots) p += by;
}

// ---- a phone's four-player tables ----------------------------------------------------------
// A phone's screen is too small for the desktop's square of seats. Sideways, every bot's
// cards face the human: Bot 2's row across the top, Bot 1's and Bot 3's hands two by two
// either side of the deck and the pile; each name and avatar above its cards. The volumes
// are a hand's cards and a little more, and every hand lies as far from the pile and the
// other hands as a swap needs: in a keep or a swap each card leaves its hand before the
// other comes in (tests/table_layout_test.cpp).
constexpr float kPhoneMargin = 0.05f; // a volume's edge past its cards
constexpr float kLargeIndex = 0.28f;  // a touch screen's card corners, a share of the face

// A bot's seat facing the human, its name and avatar `nameAt` from the middle of its cards.
Seat FacingSeat(const std::string& name, const std::string& label, const std::vector<glm::vec3>& slots,
                const glm::vec3& nameAt) {
    Seat s = North(name, label);
    s.slots = slots;
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : slots) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const glm::vec3 mid = 0.5f * (lo + hi);
    s.volumeCenter = {mid.x, kVolumeY, mid.z};
    s.volumeSize = {hi.x - lo.x + kCardWidth + 2.0f * kPhoneMargin, kVolumeHeight, hi.z - lo.z + kCardDepth + 2.0f * kPhoneMargin};
    s.seat = glm::vec3(mid.x, 0.0f, mid.z) + nameAt;
    s.avatar = {-1.0f, 0.03f, 0.0f};
    s.knows = {1.3f, 0.05f, 0.0f};
    s.knowsSize = 0.36f;
    s.sign = s.seat + glm::vec3(-1.0f, 0.03f, 0.0f);
    s.score = {mid.x, 0.05f, mid.z + 0.5f * (hi.z - lo.z) + 0.95f};
    s.scrowSign = s.seat + glm::vec3(0.5f, 0.1f, nameAt.z < 0.0f ? -0.6f : 0.6f); // (off the avatar)
    s.hold = {mid.x * 0.5f, 0.9f, mid.z + 1.6f};
    return s;
}

// Four cards two by two round (x, z), in reading order.
std::vector<glm::vec3> Square(float x, float z) {
    constexpr float kAcross = 0.9f, kDown = 1.2f;
    std::vector<glm::vec3> out;
    for (float dz : {-0.5f * kDown, 0.5f * kDown})
        for (float dx : {-0.5f * kAcross, 0.5f * kAcross}) out.push_back({x + dx, kSlotY, z + dz});
    return out;
}

void PhoneFourSideways(Plan& t) {
    constexpr float kSideX = 4.7f, kFarRow = -3.1f, kNearRow = 3.1f;
    std::vector<glm::vec3> far;
    for (float o : kRowOffsets) far.push_back({-o, kSlotY, kFarRow});
    t.bots.clear();
    t.bots.push_back(FacingSeat("Bot1", "Bot 1", Square(-kSideX, 0.0f), {0.3f, 0.0f, -1.75f}));
    t.bots.push_back(FacingSeat("Bot2", "Bot 2", far, {3.3f, 0.0f, 0.0f}));
    t.bots.push_back(FacingSeat("Bot3", "Bot 3", Square(kSideX, 0.0f), {0.3f, 0.0f, -1.75f}));
    t.bots[1].scrowSign = {-3.3f, 0.1f, kFarRow}; // left of the row, its name right of it
    t.bots[1].avatar.z = 0.25f;                   // a little down, clear of the history strip
    for (glm::vec3& p : t.human.slots) p.z = kNearRow;
    t.human.volumeCenter.z = kNearRow;
    t.human.volumeSize = {6.3f + kCardWidth + 2.0f * kPhoneMargin, kVolumeHeight, kCardDepth + 2.0f * kPhoneMargin};
    t.human.seat = {-4.5f, 0.0f, 3.35f};
    t.human.avatar = {0.0f, 0.03f, -0.85f};
    t.human.sign = t.human.seat + glm::vec3(0.0f, 0.03f, -1.6f);
    t.human.score = {0.0f, 0.05f, 2.0f};
    t.human.scrowSign = {-3.0f, 0.1f, 2.1f};
    t.scrowPanel = {2.3f, 0.05f, 0.4f};
    t.scrowPanelOpen = {2.3f, 0.05f, 1.4f};
    t.felt = {0.0f, -0.1f, 0.0f};
    t.feltSize = {15.0f, 0.2f, 9.6f};
    t.camera = {0.0f, 10.7f, 13.21f};
    t.cameraEuler = {-39.0f, 0.0f, 0.0f};
    t.cameraFov = 19.0f;
    t.drawnPose = {-0.9f, 2.3f, 2.0f}; // over the felt between the deck and your row, near the eye
    t.cardInfo = {0.3f, 0.04f, 1.8f};
}

Plan MakePhone(int players, bool portrait) {
    Plan t = portrait ? MakeUpright(players) : Make(players);
    t.phone = true;
    if (!portrait && players == 4) PhoneFourSideways(t);
    if (!portrait && players == 2) {
        // A sideways phone is short: the far row a little nearer, your name close under your
        // row, the scrow panel up beside it, where the narrower view still shows them.
        for (Seat& b : t.bots)
            if (b.yaw == 180.0f) MoveSeat(b, {0.0f, 0.0f, 0.8f});
        // The far seat's avatar at the left end of its row: behind the row it lay under
        // the hint's lines at the top.
        Seat& far = t.bots[0];
        far.avatar = glm::vec3(-2.3f, 0.03f, far.slots[0].z) - glm::vec3(far.seat.x, 0.0f, far.seat.z);
        t.human.seat = {-4.6f, 0.0f, 3.1f};
        t.human.avatar = {0.0f, 0.03f, -0.85f}; // (under the name it left the screen)
        t.human.sign = t.human.seat + glm::vec3(1.15f, 0.03f, -0.85f);
        t.human.scrowSign = {-2.9f, 0.1f, 2.0f};
        far.scrowSign = {-2.3f, 0.1f, far.slots[0].z + 1.7f}; // under its avatar, where the felt is bare
        t.cardInfo = {0.3f, 0.04f, 1.7f}; // between the pile and your row
        t.scrowPanel = {3.75f, 0.05f, 1.7f};
        t.scrowPanelOpen = {3.75f, 0.05f, 0.9f};
    }
    // The scrow panel and its button larger, so their words read; the open panel goes as
    // much further to uncover the button.
    t.plateScale = portrait ? 1.3f : 1.4f;
    // A card's corner numbers large enough to read on the pile, the smallest face-up card.
    t.cardIndex = kLargeIndex;
    // The drawn card held up higher, nearer the eye: the largest card on the screen.
    t.drawnPose.y = std::max(t.drawnPose.y, 1.9f);
    if (portrait && players == 2) t.drawnPose = {1.35f, 2.4f, 1.8f}; // as wide as your cards
    t.scrowPanelOpen = t.scrowPanel + (t.scrowPanelOpen - t.scrowPanel) * t.plateScale;
    // Found by measuring the cards on the screen (tests/screen_layout_test.cpp) with the basra
    // prompt and the interface where they are: the camera farther behind the human's row and
    // narrower, so that the near row is the largest thing on the screen and the far one
    // still reads. (The four-player upright table keeps its camera; filling the screen gives
    // it the room above and below.)
    if (!portrait && players == 2) {
        t.camera = {0.0f, 13.0f, 17.3f};
        t.cameraEuler = {-36.0f, 0.0f, 0.0f};
        t.cameraFov = 15.5f;
    } else if (players == 2) {
        t.portraitCamera = {0.0f, 14.0f, 19.0f};
        t.portraitCameraEuler = {-39.0f, 0.0f, 0.0f};
        t.portraitCameraFov = 25.0f;
        t.cardInfo = {0.8f, 0.04f, 2.75f}; // inside the narrower view, clear of the plate
    } else if (portrait) {
        // The far seat's name is a larger tag here: its avatar a little further off; the
        // card's line nearer the middle, clear of Bot 3's avatar.
        t.bots[1].avatar.x = -1.7f;
        t.cardInfo.x = 0.6f;
    }
    return t;
}

} // namespace

const Plan& ForPlayers(int players) { return For(players, false); }

bool PhoneScreen() {
    const float ratio = eng::Screen::pixelRatio();
    const float shortSide = static_cast<float>(std::min(eng::Screen::width(), eng::Screen::height())) / ratio;
    return ratio >= 1.5f && shortSide < 600.0f; // (a tablet keeps the desktop's table)
}

const Plan& For(int players, bool portrait) { return For(players, portrait, PhoneScreen()); }

bool DenseScreen() { return eng::Screen::pixelRatio() >= 1.5f; }

float CardIndexOnScreen(const Plan& plan) {
    if (plan.cardIndex > 0.0f) return plan.cardIndex;
    return DenseScreen() ? kLargeIndex : 0.0f;
}

const Plan& For(int players, bool portrait, bool phone) {
    if (phone) {
        static const Plan two = MakePhone(2, false);
        static const Plan four = MakePhone(4, false);
        static const Plan uprightTwo = MakePhone(2, true);
        static const Plan uprightFour = MakePhone(4, true);
        if (portrait) return players == 4 ? uprightFour : uprightTwo;
        return players == 4 ? four : two;
    }
    static const Plan two = Make(2);
    static const Plan four = Make(4);
    static const Plan uprightTwo = MakeUpright(2);
    static const Plan uprightFour = MakeUpright(4);
    if (portrait) return players == 4 ? uprightFour : uprightTwo;
    return players == 4 ? four : two;
}

} // namespace layout
