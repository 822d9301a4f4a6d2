// Sound through SDL_mixer, recorded with SDL's disk audio driver (the mixed output written to
// a file, no sound card needed): the table's draw and discard are heard, plays overlap and add
// up, the source's volume counts, and a missing device is said in one line.
#if GAME_HAS_WINDOW

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "SceneKit.h"
#include "ToolsAutoPlayer.h"
#include "ToolsMatch.h"
#include "TestGame.h"
#include "TablePlumbing.h"
#include "platform/audio/MixerAudio.h"

namespace {

struct Heard {
    int peak = 0;    // largest sample magnitude
    size_t loud = 0; // samples above a whisper
};

// The mixer opened on the disk driver, writing to a file of its own.
class DiskRecording {
public:
    explicit DiskRecording(const std::string& name) {
        // The process id keeps builds that test at the same time apart.
        path_ = ::testing::TempDir() + "scrow_audio_" + std::to_string(getpid()) + "_" + name + ".raw";
        std::remove(path_.c_str());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        mixer = eng::MixerAudio::Open(error);
        if (mixer) eng::Audio::SetBackend(mixer.get());
    }
    ~DiskRecording() {
        Close();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        std::remove(path_.c_str());
    }

    // Lets every play finish (the disk driver mixes in real time), closes the device so that
    // the file is complete, and measures it.
    Heard Finish() {
        EXPECT_TRUE(mixer);
        if (!mixer) return {};
        EXPECT_EQ(mixer->deviceFormat(), AUDIO_S16SYS);
        for (int i = 0; i < 500 && mixer->channelsPlaying() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(mixer->channelsPlaying(), 0) << "a play never ended";
        // At least a few buffers reach the file, even when nothing played (the quiet check).
        for (int i = 0; i < 200 && FileSize() < 16384; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Close();
        std::ifstream in(path_, std::ios::binary);
        std::vector<int16_t> samples;
        int16_t v;
        while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
        EXPECT_FALSE(samples.empty()) << "the disk driver wrote nothing to " << path_;
        Heard h;
        for (int16_t s : samples) {
            const int m = s < 0 ? -static_cast<int>(s) : s;
            h.peak = std::max(h.peak, m);
            if (m > 300) ++h.loud;
        }
        return h;
    }

    std::unique_ptr<eng::MixerAudio> mixer;
    std::string error;

private:
    long FileSize() const {
        std::ifstream f(path_, std::ios::binary | std::ios::ate);
        return f ? static_cast<long>(f.tellg()) : 0;
    }
    void Close() {
        if (eng::Audio::Backend() == mixer.get()) eng::Audio::SetBackend(nullptr);
        mixer.reset();
    }
    std::string path_;
};

#define REQUIRE_MIXER(rec) \
    if (!(rec).mixer) GTEST_SKIP() << "SDL's disk audio driver is not available: " << (rec).error

TEST(WindowAudio, TheTablesDrawAndDiscardAreHeardAndNothingPlaysBetween) {
    // Eight dealt cards, then the human draws a 3 (no power: the discard just hands over).
    std::vector<int> deck = {1, 2, 4, 5, 6, 1, 2, 4, 3, 5, 6, 1};
    TestGame t(deck);
    t.StartTable(2);
    t.DealAndWaitForHuman();

    {
        DiskRecording quiet("quiet");
        REQUIRE_MIXER(quiet);
        t.Run(0.2);
        EXPECT_EQ(quiet.Finish().peak, 0) << "nothing should sound while the human thinks";
    }
    {
        DiskRecording draw("draw");
        REQUIRE_MIXER(draw);
        t.Tap(t.GM()->InLand);
        ASSERT_TRUE(t.PC()->PassCard->activeSelf()) << "the tap on the deck did not draw";
        t.Run(0.5);
        const Heard h = draw.Finish();
        EXPECT_GT(h.peak, 3000) << "the draw is not heard";
        EXPECT_GT(h.loud, 2000u);
    }
    {
        DiskRecording discard("discard");
        REQUIRE_MIXER(discard);
        t.Tap(t.PC()->PassCard);
        t.Run(0.2); // less than the 1 s before the bot moves
        ASSERT_FALSE(t.PC()->PassCard->activeSelf()) << "the tap on the pass control did not discard";
        ASSERT_NE(t.GM()->LastCard, nullptr);
        const Heard h = discard.Finish();
        EXPECT_GT(h.peak, 3000) << "the discard is not heard";
        EXPECT_GT(h.loud, 1000u);
    }
}

TEST(WindowAudio, TwoPlaysOverlapAndAddUpAndTheSourceVolumeCounts) {
    // A steady level, so that two plays add up wherever they start against each other.
    eng::AudioClip level;
    level.name = "Level";
    level.sampleRate = 22050; // converted to the device's rate on the way
    level.samples.assign(level.sampleRate * 3 / 10, 0.25f);
    eng::AudioSource full, half;
    half.volume = 0.5f;

    auto record = [&](const char* name, const std::vector<const eng::AudioSource*>& plays) {
        DiskRecording rec(name);
        if (!rec.mixer) return Heard{-1, 0};
        for (const eng::AudioSource* s : plays) rec.mixer->Play(level, *s);
        EXPECT_EQ(rec.mixer->channelsPlaying(), static_cast<int>(plays.size())) << "each play takes its own channel";
        EXPECT_EQ(rec.mixer->cachedClips(), 1u) << "the clip is converted once";
        return rec.Finish();
    };
    const Heard one = record("one", {&full});
    if (one.peak < 0) GTEST_SKIP() << "SDL's disk audio driver is not available";
    const Heard two = record("two", {&full, &full});
    const Heard quieter = record("half", {&half});

    EXPECT_NEAR(one.peak, 0.25 * eng::MixerAudio::kHeadroom * 32767, 0.05 * 32767) << "a play goes in with headroom";
    EXPECT_NEAR(two.peak, 2.0 * one.peak, 0.1 * one.peak) << "two plays at once sound twice as loud";
    EXPECT_GE(two.loud, one.loud);
    EXPECT_NEAR(quieter.peak, 0.5 * one.peak, 0.1 * one.peak);
}

TEST(WindowAudio, TheBusiestMomentOfARoundStaysBelowFullScale) {
    // The most a four-player round piles up at once: the pass's two pile sounds, a bot's keep
    // landing, a card off the deck and the round-end chime, then the same again a moment later.
    const kit::Sounds& snd = kit::GameSounds();
    const std::vector<SoundClip> busy = {snd.cardOnPile, snd.cardOnPile, snd.cardOnPile, snd.cardOffDeck, snd.roundEnd};
    eng::AudioSource source;
    DiskRecording rec("busy");
    REQUIRE_MIXER(rec);
    for (int twice = 0; twice < 2; ++twice) {
        for (const SoundClip& c : busy) rec.mixer->Play(*c, source);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    const Heard h = rec.Finish();
    const double dBFS = 20.0 * std::log10(h.peak / 32767.0);
    EXPECT_LT(dBFS, -1.0) << "peak " << h.peak << " of 32767";
    EXPECT_GT(dBFS, -9.0) << "the busy moment is heard";
}

TEST(WindowAudio, TheBusiestStretchOfAFourPlayerRoundStaysBelowFullScale) {
    // A four-player round played by the auto-player, its sounds noted by frame...
    std::vector<eng::PlayRecord> plays;
    std::map<std::string, SoundClip> clips;
    {
        TestGame t;
        eng::Random::Seed(12);
        tools::AutoPlayer player(12);
        tools::MatchRunner match(t, 4);
        ASSERT_EQ(match.Play(1, [&] { player.BeforeFrame(t); }), "");
        plays = t.audio.plays;
        const kit::Sounds& snd = kit::GameSounds();
        for (const SoundClip& c : {snd.cardOffDeck, snd.cardOnPile, snd.roundEnd}) clips[c->name] = c;
        eng::Random::Seed(1);
    }
    ASSERT_GT(plays.size(), 30u);
    // ...then its busiest two seconds played again on the mixer, in time: the second before
    // and after the moment when the most plays start together (within a tenth of a second).
    auto startingWithin = [&plays](size_t i, int64_t frames) {
        size_t j = i;
        while (j < plays.size() && plays[j].frame < plays[i].frame + frames) ++j;
        return j - i;
    };
    size_t peakAt = 0;
    for (size_t i = 0; i < plays.size(); ++i)
        if (startingWithin(i, 6) > startingWithin(peakAt, 6)) peakAt = i;
    size_t best = peakAt;
    while (best > 0 && plays[best - 1].frame >= plays[peakAt].frame - 60) --best;
    const size_t bestCount = startingWithin(best, 120);
    DiskRecording rec("round");
    REQUIRE_MIXER(rec);
    eng::AudioSource source;
    const auto start = std::chrono::steady_clock::now();
    for (size_t k = best; k < best + bestCount; ++k) {
        std::this_thread::sleep_until(start + std::chrono::microseconds((plays[k].frame - plays[best].frame) * 16667));
        ASSERT_EQ(clips.count(plays[k].clip), 1u) << plays[k].clip;
        rec.mixer->Play(*clips[plays[k].clip], source);
    }
    const Heard h = rec.Finish();
    const double dBFS = 20.0 * std::log10(std::max(h.peak, 1) / 32767.0);
    EXPECT_LT(dBFS, -1.0) << bestCount << " plays in two seconds, peak " << h.peak << " of 32767";
    EXPECT_GT(dBFS, -12.0) << "the round is heard";
}

TEST(WindowAudio, AButtonPressClicksSoftly) {
    DiskRecording rec("click");
    REQUIRE_MIXER(rec);
    eng::Audio::Click();
    EXPECT_EQ(rec.mixer->channelsPlaying(), 1);
    const Heard h = rec.Finish();
    EXPECT_GT(h.peak, 1000) << "the click is heard";
    EXPECT_LT(h.peak, 0.3 * 32767) << "and soft";
}

TEST(WindowAudio, WithoutAnAudioDeviceItSaysSoInOneLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    auto mixer = eng::MixerAudio::Open(error);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(mixer, nullptr);
    EXPECT_EQ(error.rfind("No audio device (", 0), 0u) << error;
    EXPECT_NE(error.find("); the game plays silently."), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

} // namespace

#endif // GAME_HAS_WINDOW
