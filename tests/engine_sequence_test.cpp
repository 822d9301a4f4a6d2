// Timed sequences: when they run, when their waits end, and when they end for good.
#include "EngineFixture.h"

#include <memory>

namespace {

using enginetest::Events;
using enginetest::Probe;

class Sequences : public enginetest::EngineFixture {};

// Notes the frame and the game time at its start and after its wait.
struct Stamp {
    int64_t frame = -1;
    int64_t micros = -1;
};
eng::Sequence WaitOnce(double seconds, Stamp* begun, Stamp* ended) {
    *begun = {eng::Time::frameCount(), eng::Time::nowMicros()};
    co_await eng::Wait(seconds);
    *ended = {eng::Time::frameCount(), eng::Time::nowMicros()};
}

struct WaitCase {
    const char* what;
    double frame;
    int framesToWait; // frames after the one that started the wait
};

class WaitLength : public Sequences, public ::testing::WithParamInterface<WaitCase> {};

// The clock counts whole microseconds, so frame lengths that do not add up exactly in
// floating point (ten frames of 0.1 s) still end a 1 s wait in the frame that reaches it.
TEST_P(WaitLength, AOneSecondWaitEndsInTheFirstFrameThatReachesOneSecond) {
    const WaitCase c = GetParam();
    Stamp begun, ended;
    Load("level", [&](eng::Scene& s) {
        auto* p = s.CreateObject("timer")->AddComponent<Probe>("timer", nullptr);
        p->start = [&](Probe& self) { self.StartCoroutine(WaitOnce(1.0, &begun, &ended)); };
    });
    Frames(1, c.frame);
    ASSERT_EQ(begun.frame, 1);
    for (int i = 1; i < c.framesToWait; ++i) {
        engine.Frame(c.frame);
        ASSERT_EQ(ended.frame, -1) << "resumed " << i << " frames after the start, too early";
    }
    engine.Frame(c.frame);
    ASSERT_EQ(ended.frame, begun.frame + c.framesToWait);
    const double waited = static_cast<double>(ended.micros - begun.micros) / 1e6;
    EXPECT_GE(waited, 1.0);
    EXPECT_LT(waited - c.frame, 1.0);
    EXPECT_EQ(engine.RunningSequences(), 0u);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, WaitLength,
                         ::testing::Values(WaitCase{"sixtieth", 1.0 / 60.0, 60}, WaitCase{"thirtieth", 1.0 / 30.0, 30},
                                           WaitCase{"tenth", 0.1, 10}, WaitCase{"three_tenths", 0.3, 4},
                                           WaitCase{"one_second", 1.0, 1}, WaitCase{"long_frame", 2.5, 1}),
                         [](const ::testing::TestParamInfo<WaitCase>& i) { return std::string(i.param.what); });

eng::Sequence Steps(Events* ev) {
    ev->push_back("step 1");
    co_await eng::Wait(0.5);
    ev->push_back("step 2");
    co_await eng::Wait(0.5);
    ev->push_back("step 3");
}

TEST_F(Sequences, ASequenceRunsAtOnceUpToItsFirstWait) {
    Probe* owner = nullptr;
    Load("level", [&](eng::Scene& s) { owner = s.CreateObject("owner")->AddComponent<Probe>("owner", nullptr); });
    owner->StartCoroutine(Steps(&ev));
    EXPECT_EQ(ev, Events{"step 1"});
    EXPECT_EQ(engine.SequencesOf(owner), 1u);

    // Each half-second wait takes 30 frames of 1/60 s.
    Frames(29);
    EXPECT_EQ(ev, Events{"step 1"});
    Frames(1);
    EXPECT_EQ(ev, (Events{"step 1", "step 2"}));
    Frames(29);
    EXPECT_EQ(ev, (Events{"step 1", "step 2"}));
    Frames(1);
    EXPECT_EQ(ev, (Events{"step 1", "step 2", "step 3"}));
    EXPECT_EQ(engine.SequencesOf(owner), 0u);
}

// Sets a flag when the sequence's frame is freed, whether it finished or was ended. The
// flags are shared with the sequence, which may outlive the test body.
using Flag = std::shared_ptr<bool>;
Flag NewFlag() { return std::make_shared<bool>(false); }
struct FreedFlag {
    Flag freed;
    ~FreedFlag() { *freed = true; }
};
eng::Sequence WaitThenMark(double seconds, Flag resumed, Flag freed) {
    FreedFlag guard{freed};
    co_await eng::Wait(seconds);
    *resumed = true;
}

TEST_F(Sequences, ASequenceEndsWithItsOwnersSceneAndNeverResumes) {
    Flag resumed = NewFlag(), freed = NewFlag(), keptResumed = NewFlag(), keptFreed = NewFlag();
    Load("level", [=](eng::Scene& s) {
        auto* p = s.CreateObject("owner")->AddComponent<Probe>("owner", nullptr);
        p->start = [=](Probe& self) { self.StartCoroutine(WaitThenMark(1.0, resumed, freed)); };
        eng::GameObject* keeper = s.CreateObject("keeper");
        auto* k = keeper->AddComponent<Probe>("keeper", nullptr);
        k->start = [=](Probe& self) { self.StartCoroutine(WaitThenMark(1.0, keptResumed, keptFreed)); };
        eng::DontDestroyOnLoad(keeper);
    });
    engine.RegisterScene("next", [](eng::Scene&) {});
    engine.Run(0.5);
    ASSERT_EQ(engine.RunningSequences(), 2u);

    eng::SceneManager::LoadScene("next"); // carried out at the end of the next frame
    engine.Frame(kFrame);
    EXPECT_TRUE(*freed) << "the unloaded owner's sequence is freed with it";
    EXPECT_EQ(engine.RunningSequences(), 1u);

    engine.Run(2.0);
    EXPECT_FALSE(*resumed);
    EXPECT_TRUE(*keptResumed) << "a kept object's sequence carries on across the load";
    EXPECT_TRUE(*keptFreed);
    EXPECT_EQ(engine.RunningSequences(), 0u);
}

TEST_F(Sequences, DestroyingTheOwnerEndsItsSequence) {
    Flag resumed = NewFlag(), freed = NewFlag();
    eng::GameObject* owner = nullptr;
    Load("level", [&](eng::Scene& s) {
        owner = s.CreateObject("owner");
        auto* p = owner->AddComponent<Probe>("owner", nullptr);
        p->start = [=](Probe& self) { self.StartCoroutine(WaitThenMark(1.0, resumed, freed)); };
    });
    engine.Run(0.5);
    eng::Destroy(owner);
    engine.Frame(kFrame);
    EXPECT_TRUE(*freed);
    engine.Run(2.0);
    EXPECT_FALSE(*resumed);
    EXPECT_EQ(engine.RunningSequences(), 0u);
}

} // namespace
