// Motion: the glide step, the arrival test, and clips against scripts that move the same object.
#include "EngineFixture.h"

#include <cmath>
#include <memory>

#include "platform/animation/Animation.h"

namespace {

using enginetest::Probe;

// ---- glide step and arrival test --------------------------------------------------------

struct StepCase {
    // Also turned into the test's name, so two cases must still differ once their punctuation is
    // replaced.
    const char* what;
    glm::vec3 from, to;
    float step;
    // True when the step is at least the distance, which includes a distance of zero.
    bool landsOnTarget;
};

class GlideStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(GlideStep, NeverOvershootsAndLandsExactlyWhenTheStepReaches) {
    const StepCase c = GetParam();
    const glm::vec3 p = eng::MoveTowards(c.from, c.to, c.step);
    if (c.landsOnTarget) {
        // The target itself must come back, not a point worked out along the line, which rounding
        // could leave slightly off.
        EXPECT_EQ(p, c.to) << "bit-exact landing";
        EXPECT_TRUE(eng::SamePoint(p, c.to));
        // The checks below expect a full step that stops short of the target, which a landing does
        // not make.
        return;
    }
    const float before = std::sqrt(eng::SqrDistance(c.from, c.to));
    const float after = std::sqrt(eng::SqrDistance(p, c.to));
    // Together the two distances put the point on the line between the ends. For the short step
    // from (0, 0, 0) towards (3, 4, 0) it is (0.6, 0.8, 0): the way left falls from 5 to 4, and
    // the way made is 1.
    EXPECT_NEAR(before - after, c.step, 1e-5f) << "moves by the step along the line";
    EXPECT_NEAR(std::sqrt(eng::SqrDistance(c.from, p)), c.step, 1e-5f);
    EXPECT_FALSE(eng::SamePoint(p, c.to));
}

// The long frame steps 30 over a distance of about 6.46, and the single frame at speed 15 steps
// 0.25 over about 5.32. The last case has neither distance nor step, so a direction found by
// dividing by the distance would not be a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlideStep,
    ::testing::Values(
        // A long frame: the step is far longer than the way left.
        StepCase{"long frame", {0.3f, 0.0f, -1.1f}, {2.7f, 0.05f, 4.9f}, 15.0f * 2.0f, true},
        // The step equals the distance (3-4-5): q == step * step lands on the target.
        StepCase{"exact reach", {0, 0, 0}, {3, 4, 0}, 5.0f, true},
        StepCase{"short step", {0, 0, 0}, {3, 4, 0}, 1.0f, false},
        StepCase{"one frame at speed 15", {-1.5f, 0.2f, 3.0f}, {2.0f, 0.2f, -1.0f}, 15.0f / 60.0f, false},
        // Already there: nothing moves, whatever the step.
        StepCase{"already there", {1.25f, 0.5f, -3.0f}, {1.25f, 0.5f, -3.0f}, 7.0f, true},
        StepCase{"already there, no step", {1.25f, 0.5f, -3.0f}, {1.25f, 0.5f, -3.0f}, 0.0f, true}),
    [](const ::testing::TestParamInfo<StepCase>& i) {
        std::string n = i.param.what;
        // Test names may hold just letters, digits and underscores, so "already there, no step"
        // becomes "already_there__no_step".
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(ArrivalTest, IsStrictlyBelowTheSquareOfOneHundredThousandth) {
    // 0x1.4f8b58p-17 squared is exactly the threshold 9.9999994e-11 in single precision.
    const float d = 0x1.4f8b58p-17f;
    ASSERT_EQ(d * d, eng::kSamePointSqr);
    ASSERT_EQ(eng::kSamePointSqr, 9.9999994e-11f);
    // A literal 1e-10f is a slightly larger float. With it as the threshold, an offset of d would
    // count as the same point and the loop below would fail.
    ASSERT_LT(eng::kSamePointSqr, 1e-10f);
    // One axis at a time leaves the sum of squares free of rounding, so it meets the threshold
    // exactly, and the negative offset shows that the sign drops out.
    for (const glm::vec3 off : {glm::vec3(d, 0, 0), glm::vec3(0, -d, 0), glm::vec3(0, 0, d)}) {
        EXPECT_EQ(eng::SqrDistance(glm::vec3(0.0f), off), eng::kSamePointSqr);
        EXPECT_FALSE(eng::SamePoint(glm::vec3(0.0f), off)) << "equal to the threshold is not the same point";
    }
    // 9e-6 squared is 8.1e-11, just under the threshold.
    EXPECT_TRUE(eng::SamePoint(glm::vec3(0.0f), glm::vec3(9e-6f, 0, 0)));
    EXPECT_TRUE(eng::SamePoint(glm::vec3(2.5f, 0.1f, -4.0f), glm::vec3(2.5f, 0.1f, -4.0f)));
}

// The square of 0.0001 is 1e-8, a hundred times the threshold. Near 20 neighbouring floats are
// about 2e-6 apart, so rounding the coordinate cannot close that gap.
TEST(ArrivalTest, PointsATenThousandthApartNeverCountAsTheSame) {
    int checked = 0;
    for (float x = -20.0f; x <= 20.0f; x += 1.7f)
        for (float z = -20.0f; z <= 20.0f; z += 2.3f)
            for (int dir = 0; dir < 6; ++dir) {
                const glm::vec3 a(x, 0.35f, z);
                glm::vec3 b = a;
                // Directions 0 to 2 add along x, y and z, and 3 to 5 subtract; direction 4, for
                // example, lowers y.
                b[dir % 3] += (dir < 3 ? 0.0001f : -0.0001f);
                ASSERT_FALSE(eng::SamePoint(a, b)) << x << " " << z << " axis " << dir;
                ++checked;
            }
    // Guards against loops that hardly run: 24 values of x, 18 of z and 6 directions make 2592
    // checks.
    EXPECT_GT(checked, 1000);
}

// ---- a glide through the frame loop ------------------------------------------------------

// A mover that glides its object to `target` at `speed`, then turns it to `turn`, and notes
// the frame in which the arrival test first holds.
struct GlideState {
    glm::vec3 target;
    float speed;
    glm::vec3 turn;
    // Stays at -1 until the arrival, so it also tells whether there has been one.
    int64_t arrivedFrame = -1;
};
// The update function keeps the pointer, so the state must live as long as the component runs. The
// probe is returned so that a test can switch the mover off and on.
Probe* AddMover(eng::GameObject* o, GlideState* g) {
    auto* p = o->AddComponent<Probe>("mover", nullptr);
    p->update = [g](Probe& self) {
        eng::Transform& t = self.transform();
        // Once there, the mover writes nothing more, so anything else that still moved the object
        // would show.
        if (eng::SamePoint(t.localPosition, g->target)) return;
        t.localPosition = eng::MoveTowards(t.localPosition, g->target, g->speed * eng::Time::deltaTime());
        // The turn is written whole with the first step, not spread over the glide.
        t.localEulerAngles = g->turn;
        // Tested after the move, so the frame that lands is the one noted, and the check for a
        // negative value keeps the first arrival.
        if (g->arrivedFrame < 0 && eng::SamePoint(t.localPosition, g->target)) g->arrivedFrame = eng::Time::frameCount();
    };
    return p;
}

class Glide : public enginetest::EngineFixture {
protected:
    // A box at (-1, 0, 1) gliding to (4, 0, -2.5) at speed 15.
    GlideState g{{4.0f, 0.0f, -2.5f}, 15.0f, {0, 90, 0}};
    eng::GameObject* LoadBox() {
        eng::GameObject* box = nullptr;
        Load("level", [&](eng::Scene& s) {
            box = s.CreateObject("box");
            box->transform.localPosition = {-1.0f, 0.0f, 1.0f};
            AddMover(box, &g);
        });
        return box;
    }
};

TEST_F(Glide, ALongFrameLandsOnTheTargetAndArrivesInThatFrame) {
    eng::GameObject* box = LoadBox();
    // One second at speed 15 is a step of 15, while the way is about 6.10.
    engine.Frame(1.0);
    EXPECT_EQ(box->transform.localPosition, g.target);
    EXPECT_EQ(g.arrivedFrame, 1);
}

TEST_F(Glide, AtSixtyFramesASecondTheBoxArrivesWithoutOvershooting) {
    eng::GameObject* box = LoadBox();
    const float total = std::sqrt(eng::SqrDistance(box->transform.localPosition, g.target));
    float last = total;
    // The limit of 120 frames turns a mover that never arrives into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 120 && g.arrivedFrame < 0; ++i) {
        engine.Frame(kFrame);
        const float left = std::sqrt(eng::SqrDistance(box->transform.localPosition, g.target));
        // The distance must shrink in each frame, so both a stall and a step past the target that
        // ends farther away are caught.
        ASSERT_LT(left, last);
        last = left;
    }
    EXPECT_EQ(box->transform.localPosition, g.target);
    // The way is the root of 37.25, about 6.10; at 0.25 a frame that is 24.4 steps, so the box
    // lands in frame 25.
    EXPECT_EQ(g.arrivedFrame, static_cast<int64_t>(std::ceil(total / (15.0f / 60.0f))));
}

// ---- clips ------------------------------------------------------------------------------

class Clips : public enginetest::EngineFixture {};

// The keys are offsets from the pose the object has when the clip starts: up by 1 at half time,
// then down to 0.25 with a half turn. The end differs from the start, so a clip that put the
// object back would be noticed.
std::shared_ptr<eng::AnimationClip> Lift(const std::string& name, float length) {
    auto c = std::make_shared<eng::AnimationClip>();
    c->name = name;
    c->length = length;
    c->keys.push_back({0.0f, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    c->keys.push_back({length * 0.5f, {0, 1.0f, 0}, {0, 0, 90}, {0, 0, 0}});
    c->keys.push_back({length, {0, 0.25f, 0}, {0, 0, 180}, {0, 0, 0}});
    return c;
}

TEST_F(Clips, AClipKeepsItsFinalPose) {
    eng::GameObject* box = nullptr;
    eng::Animation* anim = nullptr;
    Load("level", [&](eng::Scene& s) {
        box = s.CreateObject("box");
        box->transform.localPosition = {2.0f, 0.1f, -3.0f};
        anim = box->AddComponent<eng::Animation>();
        anim->AddClip(Lift("lift", 0.5f));
    });
    ASSERT_TRUE(anim->Play("lift"));
    // An unknown name is refused and leaves the running clip alone, as the check after the next
    // run shows.
    EXPECT_FALSE(anim->Play("no such clip"));
    engine.Run(0.25);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_GT(box->transform.localPosition.y, 0.1f);
    engine.Run(0.5);
    EXPECT_FALSE(anim->isPlaying());
    const glm::vec3 end = box->transform.localPosition;
    // The last key's offset on top of the starting pose: a height of 0.1 plus 0.25.
    EXPECT_EQ(end, glm::vec3(2.0f, 0.1f + 0.25f, -3.0f));
    EXPECT_EQ(box->transform.localEulerAngles, glm::vec3(0, 0, 180));
    engine.Run(1.0);
    EXPECT_EQ(box->transform.localPosition, end) << "the pose stays after the clip";
    // The refused name left no entry.
    EXPECT_EQ(anim->history(), std::vector<std::string>{"lift"});
}

TEST_F(Clips, AClipWithAnEndPoseLandsExactlyOnIt) {
    eng::GameObject* box = nullptr;
    eng::Animation* anim = nullptr;
    const eng::Pose end{{0.7f, 0.05f, -2.9f}, {0, 37.5f, 180}, {1, 1, 1}};
    Load("level", [&](eng::Scene& s) {
        box = s.CreateObject("box");
        box->transform.localPosition = {0.1f, 0.3f, 1.3f};
        box->transform.localEulerAngles = {0, 0, 0};
        anim = box->AddComponent<eng::Animation>();
        auto c = std::make_shared<eng::AnimationClip>();
        c->name = "settle";
        c->length = 0.4f;
        // The end pose is a place of its own, not an offset: the box starts at (0.1, 0.3, 1.3) and
        // must finish on these very values, with nothing added.
        c->endPose = end;
        // The clip is added with true so that the Play() without a name below finds it.
        anim->AddClip(c, true);
    });
    ASSERT_TRUE(anim->Play());
    engine.Run(1.0);
    EXPECT_EQ(box->transform.localPosition, end.position);
    EXPECT_EQ(box->transform.localEulerAngles, end.euler);
}

// A mover starts gliding while a clip plays: the script's pose wins and stays.
TEST_F(Clips, AScriptThatMovesTheObjectMidClipWins) {
    GlideState g{{3.0f, 0.0f, 0.0f}, 10.0f, {0, 45, 0}};
    eng::GameObject* box = nullptr;
    eng::Animation* anim = nullptr;
    Probe* mover = nullptr;
    Load("level", [&](eng::Scene& s) {
        box = s.CreateObject("box");
        anim = box->AddComponent<eng::Animation>();
        anim->AddClip(Lift("lift", 1.0f));
        mover = AddMover(box, &g);
        // Held back so that the clip has the box to itself at first.
        mover->enabled = false;
    });
    anim->Play("lift");
    engine.Run(0.2);
    ASSERT_TRUE(anim->isPlaying());
    mover->enabled = true; // the glide begins mid-clip
    // The glide needs about 0.3 seconds, while the clip had 0.8 left. As the mover stops writing
    // on arrival, a clip that carried on would pull the box away from the target again.
    engine.Run(2.0);
    EXPECT_GE(g.arrivedFrame, 0);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(box->transform.localPosition, g.target);
    EXPECT_EQ(box->transform.localEulerAngles, glm::vec3(0, 45, 0));
}

// A clip on a child plays beside one on the object, and the object's own mover does not stop
// it: a box can glide while its visual turns.
TEST_F(Clips, AClipOnAChildPlaysBesideTheObjectsOwnMotion) {
    GlideState g{{3.0f, 0.0f, 0.0f}, 10.0f, {0, 0, 0}};
    eng::GameObject* box = nullptr;
    eng::Animation* anim = nullptr;
    Load("level", [&](eng::Scene& s) {
        box = s.CreateObject("box");
        s.CreateObject("visual", box);
        anim = box->AddComponent<eng::Animation>();
        auto turn = Lift("turn", 1.0f);
        // The clip moves the object's first child, the visual, instead of the object that holds
        // the animation.
        turn->child = 0;
        anim->AddClip(turn);
        AddMover(box, &g);
    });
    ASSERT_TRUE(anim->Play("turn"));
    // The glide covers 3 units at speed 10 in 0.3 seconds, so by now it is over and the clip of
    // one second is half done.
    engine.Run(0.5);
    EXPECT_TRUE(anim->isPlaying()) << "the glide of the object leaves the child's clip alone";
    engine.Run(1.0);
    EXPECT_EQ(box->transform.localPosition, g.target);
    // The child's pose is relative to the box, so it shows the clip's last key and nothing of the
    // glide.
    EXPECT_EQ(box->GetChild(0)->transform.localPosition, glm::vec3(0, 0.25f, 0));
    EXPECT_EQ(box->GetChild(0)->transform.localEulerAngles, glm::vec3(0, 0, 180));
}

// A clip started while a clip of offsets is under way starts from that clip's base pose, so
// two lifts never stack up.
TEST_F(Clips, AClipCuttingIntoAnotherStartsFromItsBasePose) {
    eng::GameObject* box = nullptr;
    eng::Animation* anim = nullptr;
    Load("level", [&](eng::Scene& s) {
        box = s.CreateObject("box");
        anim = box->AddComponent<eng::Animation>();
        anim->AddClip(Lift("lift", 1.0f));
    });
    anim->Play("lift");
    // Half time is the top of the lift, where starting from the current pose would do the most
    // harm.
    engine.Run(0.5);
    ASSERT_GT(box->transform.localPosition.y, 0.5f);
    anim->Play("lift");
    engine.Run(2.0);
    // Stacked on the raised pose, the second lift would end at a height of 1.25 and a turn of 270.
    EXPECT_EQ(box->transform.localPosition, glm::vec3(0, 0.25f, 0));
    EXPECT_EQ(box->transform.localEulerAngles, glm::vec3(0, 0, 180));
}

} // namespace
