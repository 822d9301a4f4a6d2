// Quiet frames: which frames count as having changed nothing, when the next wake is due, and
// that skipping the quiet frames up to it wakes a sequence in the same frame, at the same
// game time, as running every frame.
#include "EngineFixture.h"

#include <cmath>

#include "platform/animation/Animation.h"
#include "platform/app/MainThread.h"

namespace {

using enginetest::Probe;

class QuietFrames : public enginetest::EngineFixture {};

struct Stamp {
    int64_t frame = -1;
    int64_t micros = -1;
};
eng::Sequence WakeAfter(double seconds, Stamp* woke) {
    co_await eng::Wait(seconds);
    *woke = {eng::Time::frameCount(), eng::Time::nowMicros()};
}

// A scene whose only life is one sequence waiting `seconds` from the first frame.
void Sleeper(eng::Scene& s, double seconds, Stamp* woke) {
    auto* p = s.CreateObject("sleeper")->AddComponent<Probe>("sleeper", nullptr);
    p->start = [=](Probe& self) { self.StartCoroutine(WakeAfter(seconds, woke)); };
}

// Runs a fresh engine until the sleeper wakes, every frame or skipping the quiet ones, with
// game time running at `scale`; the clock may first run `ran` frames of 1/60 s (a process
// that has played for hours).
struct Woken {
    Stamp at;
    int64_t skipped = 0;
};
Woken RunSleeper(double seconds, bool skip, double scale = 1.0, int64_t ran = 0) {
    eng::Engine engine;
    engine.SkipFrames(ran, 1.0 / 60.0);
    eng::Time::SetScale(scale);
    Woken w;
    engine.RegisterScene("level", [&](eng::Scene& s) { Sleeper(s, seconds, &w.at); });
    engine.LoadSceneNow("level");
    while (w.at.frame < 0 && engine.frame() < ran + 100000) {
        engine.Frame(1.0 / 60.0);
        if (!skip) continue;
        const int64_t n = engine.QuietFramesAhead(1 << 20);
        engine.SkipFrames(n);
        w.skipped += n;
    }
    eng::Time::SetScale(1.0);
    return w;
}

TEST(QuietFrameSkip, SkippingUpToTheWakeWakesInTheSameFrameAtTheSameTimeAsEveryFrame) {
    for (double wait : {0.05, 0.5, 1.0, 2.75, 100.0}) {
        SCOPED_TRACE(wait);
        const Woken every = RunSleeper(wait, false);
        const Woken skipping = RunSleeper(wait, true);
        EXPECT_EQ(every.skipped, 0);
        EXPECT_GT(skipping.skipped, wait * 60 - 4);
        EXPECT_EQ(skipping.at.frame, every.at.frame);
        EXPECT_EQ(skipping.at.micros, every.at.micros);
    }
    // Game time running faster or slower than the frames: the skip counts with the same clock.
    for (double scale : {0.5, 2.0, 3.0}) {
        SCOPED_TRACE(scale);
        const Woken every = RunSleeper(1.0, false, scale), skipping = RunSleeper(1.0, true, scale);
        EXPECT_GT(skipping.skipped, 0);
        EXPECT_EQ(skipping.at.frame, every.at.frame);
        EXPECT_EQ(skipping.at.micros, every.at.micros);
    }
}

// A wait lasts as many frames however long the clock has run: after a day of 1/60 s frames the
// clock reads what they add up to, to the microsecond (a running sum had drifted by 2 us
// there, and a match rebuilt late in a process then went otherwise than the one it recorded).
TEST(QuietFrameSkip, AWaitLastsAsManyFramesAfterHoursOfFramesAsOnAFreshClock) {
    for (int64_t ran : {int64_t{1000000}, int64_t{1034121}, int64_t{2250000}, int64_t{4000000}, int64_t{6106770}}) {
        {
            eng::Engine engine;
            engine.SkipFrames(ran, 1.0 / 60.0);
            EXPECT_EQ(eng::Time::nowMicros(), std::llround(static_cast<double>(ran) * 1e6 / 60.0)) << ran << " frames";
        }
        for (double scale : {1.0, 2.0})
            for (double wait : {0.05, 0.5, 1.0, 2.75}) {
                SCOPED_TRACE(testing::Message() << ran << " frames, scale " << scale << ", a wait of " << wait);
                const Woken fresh = RunSleeper(wait, false, scale);
                const Woken late = RunSleeper(wait, false, scale, ran);
                const Woken lateSkipping = RunSleeper(wait, true, scale, ran);
                EXPECT_EQ(late.at.frame - ran, fresh.at.frame);
                EXPECT_EQ(lateSkipping.at.frame, late.at.frame);
            }
    }
}

TEST_F(QuietFrames, TheNextWakeIsTheEarliestWaitsEnd) {
    Stamp a, b;
    Load("level", [&](eng::Scene& s) {
        Sleeper(s, 2.0, &a);
        Sleeper(s, 0.5, &b);
    });
    EXPECT_EQ(engine.NextWakeMicros(), eng::Engine::kNoWake);
    engine.Frame(kFrame);
    EXPECT_EQ(engine.NextWakeMicros(), eng::Time::nowMicros() + 500000);
    while (b.frame < 0) engine.Frame(kFrame);
    EXPECT_EQ(engine.NextWakeMicros(), a.frame < 0 ? 16667 + 2000000 : eng::Engine::kNoWake);
    while (a.frame < 0) engine.Frame(kFrame);
    engine.Frame(kFrame);
    engine.Frame(kFrame);
    EXPECT_EQ(engine.NextWakeMicros(), eng::Engine::kNoWake);
    EXPECT_TRUE(engine.lastFrameQuiet());
    EXPECT_EQ(engine.QuietFramesAhead(500), 500) << "with nothing waiting, every frame ahead is quiet";
}

// What makes a frame busy. Each case sets up a still scene, lets it settle into quiet frames,
// then does one thing: that frame is busy, and no frame is skipped after it.
struct Disturbance {
    const char* what;
    std::function<void(eng::Scene&, eng::ScriptedInput&)> act;
};

TEST_F(QuietFrames, AnythingThatHappensMakesTheFrameBusy) {
    auto clip = std::make_shared<eng::AnimationClip>();
    clip->name = "Lift";
    clip->length = 0.5f;
    clip->keys = {{0.0f, {}, {}, {}}, {0.5f, {0.0f, 1.0f, 0.0f}, {}, {}}};
    Stamp later;
    const Disturbance cases[] = {
        {"a tap", [](eng::Scene&, eng::ScriptedInput& in) { in.TapAt({10.0f, 10.0f}); }},
        {"a press let go", [](eng::Scene&, eng::ScriptedInput& in) { in.ReleaseAt({10.0f, 10.0f}); }},
        {"the back key", [](eng::Scene&, eng::ScriptedInput& in) { in.Back(); }},
        {"an object moved", [](eng::Scene& s, eng::ScriptedInput&) { s.Find("box")->transform.localPosition.x += 0.1f; }},
        {"an object turned", [](eng::Scene& s, eng::ScriptedInput&) { s.Find("box")->transform.localEulerAngles.y = 30.0f; }},
        {"a child scaled",
         [](eng::Scene& s, eng::ScriptedInput&) { s.Find("box")->GetChild(0)->transform.localScale *= 2.0f; }},
        {"a clip played", [](eng::Scene& s, eng::ScriptedInput&) { s.Find("box")->GetComponent<eng::Animation>()->Play("Lift"); }},
        {"a component added", [](eng::Scene& s, eng::ScriptedInput&) { s.CreateObject("new")->AddComponent<Probe>("new", nullptr); }},
        {"an object destroyed", [](eng::Scene& s, eng::ScriptedInput&) { eng::Destroy(s.Find("box")->GetChild(0)); }},
        {"a trigger contact", [](eng::Scene& s, eng::ScriptedInput&) { s.Find("volume")->transform.localPosition = {0, 0, 0}; }},
        {"a sequence begun",
         [&later](eng::Scene& s, eng::ScriptedInput&) {
             s.Find("box")->GetComponent<Probe>()->StartCoroutine(WakeAfter(10.0, &later));
         }},
    };
    for (const Disturbance& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Scene& s = Load(std::string("level ") + c.what, [&](eng::Scene& s) {
            eng::GameObject* box = enginetest::MakeBox(s, "box", {0, 0, 0})->gameObject;
            s.CreateObject("part", box);
            box->AddComponent<eng::Animation>()->AddClip(clip);
            box->AddComponent<Probe>("box", nullptr);
            enginetest::MakeBox(s, "volume", {10, 0, 0}, glm::vec3(1.0f), true);
        });
        Frames(4); // the start, then two clean looks at everything
        ASSERT_TRUE(engine.lastFrameQuiet());
        ASSERT_GT(engine.QuietFramesAhead(10), 0);
        c.act(s, input);
        engine.Frame(kFrame);
        EXPECT_FALSE(engine.lastFrameQuiet());
        EXPECT_EQ(engine.QuietFramesAhead(10), 0);
    }
}

TEST_F(QuietFrames, APostedCallStopsTheSkip) {
    Load("level", [](eng::Scene& s) { s.CreateObject("still"); });
    Frames(3);
    ASSERT_EQ(engine.QuietFramesAhead(10), 10);
    eng::MainThread::Post([] {});
    EXPECT_EQ(engine.QuietFramesAhead(10), 0);
    engine.Frame(kFrame);
    EXPECT_FALSE(engine.lastFrameQuiet()) << "the frame that ran the call";
}

} // namespace
