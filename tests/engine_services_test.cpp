// Random numbers, the log and sound plays.
#include "EngineFixture.h"

#include <thread>

namespace {

using enginetest::Probe;

// ---- random -----------------------------------------------------------------------------

// Fixed numbers for fixed seeds: any compiler or CPU that gives other numbers shows here.
TEST(RandomSources, Pcg32GivesTheSameSequenceForASeed) {
    eng::Pcg32Source a(42);
    std::vector<uint32_t> raw;
    for (int i = 0; i < 6; ++i) raw.push_back(a.Next());
    EXPECT_EQ(raw, (std::vector<uint32_t>{1898997482u, 1014631766u, 4096008554u, 633901381u, 1139273534u, 2429548044u}));

    eng::Pcg32Source b(7);
    std::vector<int> below;
    for (int n : {52, 52, 51, 50, 10, 3, 2, 1}) below.push_back(b.Below(n));
    EXPECT_EQ(below, (std::vector<int>{21, 41, 18, 2, 8, 2, 1, 0}));

    eng::Pcg32Source c(42);
    for (uint32_t v : raw) EXPECT_EQ(c.Next(), v) << "same seed, same numbers";
}

TEST(RandomSources, Pcg32StaysInRangeAndReachesEveryValue) {
    eng::Pcg32Source r(2024);
    std::vector<int> seen(13, 0);
    for (int i = 0; i < 13000; ++i) {
        const int v = r.Below(13);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 13);
        ++seen[static_cast<size_t>(v)];
    }
    for (int count : seen) EXPECT_GT(count, 800);
}

TEST(RandomSources, AScriptedSourceGivesItsValuesModuloTheRangeThenZero) {
    eng::Random::SetSource(std::make_unique<eng::ScriptedSource>(std::vector<int>{3, 12, -1, 5}));
    EXPECT_EQ(eng::Random::Range(0, 10), 3);
    EXPECT_EQ(eng::Random::Range(0, 5), 2);   // 12 mod 5
    EXPECT_EQ(eng::Random::Range(0, 4), 3);   // -1 wraps to the top of the range
    EXPECT_EQ(eng::Random::Range(10, 13), 12); // 10 + 5 mod 3
    EXPECT_EQ(eng::Random::Range(0, 10), 0);  // used up
    EXPECT_EQ(eng::Random::Range(4, 9), 4);
    EXPECT_EQ(eng::Random::Range(6, 6), 6) << "an empty range gives its start";
    eng::Random::Seed(1);
}

// ---- log --------------------------------------------------------------------------------

TEST(LogLines, LinesFromSeveralThreadsAreAllKeptInEachThreadsOrder) {
    eng::Log::SetKeep(0);
    eng::Log::Clear();
    constexpr int kThreads = 8, kLines = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                const std::string text = "worker " + std::to_string(t) + " line " + std::to_string(i);
                if (i % 5 == 0) eng::Log::Error(text);
                else eng::Log::Info(text);
            }
        });
    for (auto& th : threads) th.join();

    const auto lines = eng::Log::Lines();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    std::vector<int> next(kThreads, 0);
    for (const auto& l : lines) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(l.text.c_str(), "worker %d line %d", &t, &i), 2) << l.text;
        ASSERT_EQ(i, next[static_cast<size_t>(t)]) << "worker " << t << " out of order";
        EXPECT_EQ(l.error, i % 5 == 0);
        ++next[static_cast<size_t>(t)];
    }
    EXPECT_EQ(eng::Log::ErrorLines().size(), static_cast<size_t>(kThreads * kLines / 5));
    eng::Log::Clear();
}

// ---- sound ------------------------------------------------------------------------------

class SoundPlays : public enginetest::EngineFixture {};

TEST_F(SoundPlays, EachOneShotIsRecordedWithItsFrameAndSource) {
    eng::RecordingAudio rec;
    eng::Audio::SetBackend(&rec);
    auto click = std::make_shared<eng::AudioClip>(eng::AudioClip{"click", 44100, {0.0f, 0.5f}});
    auto chime = std::make_shared<eng::AudioClip>(eng::AudioClip{"chime", 44100, {0.0f, 0.5f}});
    eng::AudioSource* src = nullptr;
    Load("level", [&](eng::Scene& s) {
        eng::GameObject* speaker = s.CreateObject("speaker");
        src = speaker->AddComponent<eng::AudioSource>();
        auto* p = speaker->AddComponent<Probe>("speaker", nullptr);
        p->update = [src, click, chime](Probe&) {
            if (eng::Time::frameCount() == 3) {
                src->PlayOneShot(click);
                src->PlayOneShot(chime); // overlapping plays are both kept
                src->PlayOneShot(nullptr);
            }
            if (eng::Time::frameCount() == 5) src->PlayOneShot(click);
        };
    });
    Frames(6);
    ASSERT_EQ(rec.plays.size(), 3u);
    EXPECT_EQ(rec.plays[0].frame, 3);
    EXPECT_EQ(rec.plays[0].source, "speaker");
    EXPECT_EQ(rec.plays[0].clip, "click");
    EXPECT_EQ(rec.plays[1].frame, 3);
    EXPECT_EQ(rec.plays[1].clip, "chime");
    EXPECT_EQ(rec.plays[2].frame, 5);
    EXPECT_EQ(rec.plays[2].clip, "click");

    eng::Audio::SetBackend(nullptr); // silent: playing is harmless
    src->PlayOneShot(click);
    EXPECT_EQ(rec.plays.size(), 3u);
}

} // namespace
