// The layout's promises, for both tables: the hands' volumes hold their markers and never the
// pile spot; in every exchange a leaving card is out of its volume before the arriving one
// comes in; the deal and a bot's moves land in time.
#include <gtest/gtest.h>

#include <cmath>

#include "TableLayout.h"
#include "platform/scene/VectorMath.h"

namespace {

using layout::Seat;
using layout::Plan;

struct Box {
    glm::vec3 lo, hi;
};

Box VolumeOf(const Seat& s) { return {s.volumeCenter - s.volumeSize * 0.5f, s.volumeCenter + s.volumeSize * 0.5f}; }

// A card's bounds in the world, lying flat with the given yaw (it takes its target's
// rotation on the first frame of a glide, so that is how it lies all the way).
Box CardAt(const glm::vec3& p, float yaw) {
    const bool turned = std::fabs(std::fmod(std::fabs(yaw), 180.0f) - 90.0f) < 1.0f;
    const float hx = (turned ? layout::kCardDepth : layout::kCardWidth) * 0.5f;
    const float hz = (turned ? layout::kCardWidth : layout::kCardDepth) * 0.5f;
    const float hy = 0.02f;
    return {p - glm::vec3(hx, hy, hz), p + glm::vec3(hx, hy, hz)};
}

bool Overlap(const Box& a, const Box& b) {
    for (int i = 0; i < 3; ++i)
        if (a.hi[i] <= b.lo[i] || b.hi[i] <= a.lo[i]) return false;
    return true;
}

bool Inside(const glm::vec3& p, const Box& b) {
    for (int i = 0; i < 3; ++i)
        if (p[i] <= b.lo[i] || p[i] >= b.hi[i]) return false;
    return true;
}

std::vector<const Seat*> Seats(const Plan& t) {
    std::vector<const Seat*> out{&t.human};
    for (auto& b : t.bots) out.push_back(&b);
    return out;
}

// Two cards glide toward each other's start at the same speed; returns the frames at which
// `a` leaves volume `from` and `b` enters it (frames of 1/60 s at `speed`).
struct Crossing {
    int leaves = -1, enters = -1;
};
Crossing Exchange(glm::vec3 a, float aYaw, glm::vec3 aTarget, glm::vec3 b, float bYaw, glm::vec3 bTarget,
                  const Box& from, float speed) {
    Crossing c;
    const float step = speed / 60.0f;
    for (int f = 1; f < 2000 && (c.leaves < 0 || c.enters < 0); ++f) {
        a = eng::MoveTowards(a, aTarget, step);
        b = eng::MoveTowards(b, bTarget, step);
        if (c.leaves < 0 && !Overlap(CardAt(a, aYaw), from)) c.leaves = f;
        if (c.enters < 0 && Overlap(CardAt(b, bYaw), from)) c.enters = f;
    }
    return c;
}

// Both tables, each laid out for a landscape and a portrait screen, on a desktop and a phone.
class LayoutTest : public ::testing::TestWithParam<std::tuple<int, bool, bool>> {
protected:
    const Plan& T() const {
        return layout::For(std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<2>(GetParam()));
    }
};

TEST_P(LayoutTest, EveryVolumeHoldsItsMarkersAndNoPileSpot) {
    const Plan& t = T();
    EXPECT_EQ(t.human.slots.size(), size_t(Plan::kHumanSlots + Plan::kHumanSpares));
    for (const Seat* s : Seats(t)) {
        const Box v = VolumeOf(*s);
        for (auto& m : s->slots) {
            EXPECT_TRUE(Inside(m, v)) << s->name;
            // The whole card on a marker is inside its own volume and no other.
            const Box card = CardAt(m, s->yaw);
            for (int i = 0; i < 3; ++i) {
                EXPECT_GE(card.lo[i], v.lo[i]) << s->name;
                EXPECT_LE(card.hi[i], v.hi[i]) << s->name;
            }
            for (const Seat* o : Seats(t))
                if (o != s) { EXPECT_FALSE(Overlap(card, VolumeOf(*o))) << s->name << " marker in " << o->name; }
        }
        // Neither the origin (where drawn cards appear) nor a card on the pile touches a volume.
        EXPECT_FALSE(Inside(glm::vec3(0.0f), v)) << s->name;
        EXPECT_FALSE(Overlap(CardAt(t.pile, 0.0f), v)) << s->name;
        if (s != &t.human) { EXPECT_FALSE(Overlap(CardAt(s->hold, s->yaw), v)) << s->name << " hold spot"; }
    }
}

TEST_P(LayoutTest, AKeepEmptiesTheSlotBeforeTheKeptCardComesIn) {
    // The replaced card glides from its slot to the pile while the kept card comes from the
    // pile spot (a bot taking the pile top) at speed 7; both turn to their target's rotation.
    const Plan& t = T();
    for (const Seat* s : Seats(t))
        for (size_t i = 0; i < s->slots.size(); ++i) {
            const glm::vec3 slot = s->slots[i];
            Crossing c = Exchange(slot, 0.0f, t.pile, t.pile, s->yaw, slot, VolumeOf(*s), 7.0f);
            EXPECT_LT(c.leaves, c.enters) << s->name << " slot " << i;
        }
}

TEST_P(LayoutTest, TheHumansKeepEmptiesTheSlotBeforeTheHeldCardComesIn) {
    // The human keeps the drawn card from wherever its clip has carried it on the way up from
    // the pile spot, or the picked pile top from wherever it was on its way up; the replaced
    // card goes to the pile at the same speed.
    const Plan& t = T();
    const Box v = VolumeOf(t.human);
    for (const glm::vec3& held : {t.drawnPose, t.pickedPose})
        for (float u : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            const glm::vec3 from = t.pile + (held - t.pile) * u;
            for (size_t i = 0; i < t.human.slots.size(); ++i) {
                const glm::vec3 slot = t.human.slots[i];
                Crossing c = Exchange(slot, 0.0f, t.pile, from, t.human.yaw, slot, v, 7.0f);
                EXPECT_LT(c.leaves + 1, c.enters) << "slot " << i << " from " << from.x << "," << from.y << ","
                                                  << from.z;
            }
        }
}

TEST_P(LayoutTest, ASwapEmptiesEachSlotBeforeTheOtherCardComesIn) {
    const Plan& t = T();
    auto seats = Seats(t);
    for (const Seat* a : seats)
        for (const Seat* b : seats) {
            if (a == b) continue;
            const size_t na = a == &t.human ? a->slots.size() : 4;
            for (size_t i = 0; i < na; ++i)
                for (size_t j = 0; j < 4; ++j) {
                    const glm::vec3 pa = a->slots[i], pb = b->slots[j];
                    // Each card takes the other's rotation; the human's glides run at 10.
                    Crossing c = Exchange(pa, b->yaw, pb, pb, a->yaw, pa, VolumeOf(*a), 10.0f);
                    EXPECT_LT(c.leaves, c.enters) << a->name << i << " <-> " << b->name << j;
                }
        }
}

TEST_P(LayoutTest, TheLastDealtCardArrivesWithinTheWaitAndBotMovesLandInTime) {
    const Plan& t = T();
    const Seat& last = t.bots.back();
    const float dealDistance = std::sqrt(eng::SqrDistance(glm::vec3(0.0f), last.slots[3]));
    EXPECT_LT(dealDistance / 15.0f, 3.0f);
    for (const Seat& b : t.bots)
        for (int i = 0; i < 4; ++i) {
            // A keep starts 1 s into the move and the next player moves 2 s after that.
            const float hold = std::sqrt(eng::SqrDistance(b.hold, b.slots[i]));
            const float toPile = std::sqrt(eng::SqrDistance(b.slots[i], t.pile));
            EXPECT_LT(std::max(hold, toPile) / 7.0f, 1.0f) << b.name;
        }
}

INSTANTIATE_TEST_SUITE_P(BothTables, LayoutTest,
                         ::testing::Combine(::testing::Values(2, 4), ::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             return std::to_string(std::get<0>(info.param)) + "Players" +
                                    (std::get<1>(info.param) ? "Portrait" : "Landscape") +
                                    (std::get<2>(info.param) ? "Phone" : "");
                         });

} // namespace

#include "TestGame.h"

namespace {

// Every marker, the deck, the pile and the controls show on screen, inside the picture.
TEST(TableView, EverythingThePlayerNeedsIsInsideThePicture) {
    for (int players : {2, 4}) {
        TestGame t;
        t.StartTable(players);
        eng::Camera* cam = eng::Camera::main();
        ASSERT_NE(cam, nullptr);
        t.Frame();
        // The pass control is hidden until a card is drawn: it is taken from the human.
        std::vector<eng::GameObject*> things = {t.Find("Deck"), t.PC()->PassCard, t.Find("ScrowPanel")};
        for (auto* m : t.PC()->CartPostion) things.push_back(m);
        for (auto* b : t.GM()->BC)
            for (auto* m : b->CartPostion) things.push_back(m);
        for (auto* o : things) {
            glm::vec3 p = cam->WorldToScreenPoint(o->transform.position());
            EXPECT_GT(p.x, 20.0f) << o->name;
            EXPECT_LT(p.x, 1260.0f) << o->name;
            EXPECT_GT(p.y, 20.0f) << o->name;
            EXPECT_LT(p.y, 700.0f) << o->name;
        }
        EXPECT_TRUE(eng::ScriptedInput::EmptyPoint().has_value());
    }
}

} // namespace
