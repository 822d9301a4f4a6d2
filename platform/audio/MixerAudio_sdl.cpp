/*
 * Turns float clips into chunks in the device's own format and plays them through SDL_mixer, with
 * a limiter over the mixed output. A play looks its clip up by a hash of the contents, converts it
 * on a miss, then takes a free channel and sets its volume. The limiter runs on the mixer's thread
 * and shares only its gain and the device's rate and channel count with the object.
 */
#include "MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace eng {
namespace {

// The name is left out, so clips with equal rate and samples share one chunk.
uint64_t Fingerprint(const AudioClip& clip) {
    // FNV-1a over the rate and the raw samples.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    mix(&clip.sampleRate, sizeof clip.sampleRate);
    mix(clip.samples.data(), clip.samples.size() * sizeof(float));
    return h;
}

// Sound libraries under SDL (ALSA above all) write several lines to stderr on a machine
// without a sound card; the game says it in one line of its own instead.
class QuietStderr {
public:
    QuietStderr() {
#if defined(__unix__)
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        // Redirected only once the old descriptor is saved; otherwise the destructor could not
        // bring stderr back.
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
#endif
    }
    ~QuietStderr() {
#if defined(__unix__)
        if (saved_ >= 0) {
            std::fflush(stderr);
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

} // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(std::string& error, int channels) {
    // Silences the whole process until Open returns, so a failure must be told through `error`.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("No audio device (") + SDL_GetError() + "); the game plays silently.";
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("No audio device (") + Mix_GetError() + "); the game plays silently.";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudio> a(new MixerAudio());
    // The device may differ from the rate and channel count asked for; clips are converted to what
    // is read here.
    Mix_QuerySpec(&a->rate_, &a->format_, &a->channels_);
    Mix_AllocateChannels(channels);
    // Limit reads the buffer as 16-bit samples, so it is hooked up for that format alone.
    if (a->format_ == AUDIO_S16SYS) Mix_SetPostMix(&MixerAudio::Limit, a.get());
    // The click: a few milliseconds of a soft, quickly fading tone.
    a->click_.name = "Interface Click";
    // 44100 * 12 / 1000 gives 529 samples; by the last one the fade is about exp(-7.2), under a
    // thousandth, so the tone ends without a snap.
    for (int i = 0; i < 44100 * 12 / 1000; ++i) {
        const float t = static_cast<float>(i) / 44100.0f;
        a->click_.samples.push_back(0.35f * std::sin(2.0f * 3.14159265f * 1800.0f * t) * std::exp(-t * 600.0f));
    }
    return a;
}

MixerAudio::~MixerAudio() {
    // Unhooked first because the mixer holds a raw pointer to this object; channels stop before
    // the chunks they read are freed.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_)
        if (c.chunk) Mix_FreeChunk(c.chunk); // the samples are ours (not allocated by the mixer)
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The cache keeps ownership of the chunk until the destructor; null means the clip cannot be
// played.
Mix_Chunk* MixerAudio::ChunkFor(const AudioClip& clip) {
    const uint64_t key = Fingerprint(clip);
    auto it = chunks_.find(key);
    if (it != chunks_.end()) return it->second.chunk;

    Converted conv;
    if (!clip.samples.empty() && clip.sampleRate > 0) {
        std::vector<float> src(clip.samples.size());
        std::transform(clip.samples.begin(), clip.samples.end(), src.begin(),
                       [](float s) { return std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f; });
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip.sampleRate, format_, static_cast<Uint8>(channels_), rate_) >= 0) {
            const size_t srcBytes = src.size() * sizeof(float);
            conv.bytes.resize(srcBytes * static_cast<size_t>(std::max(cvt.len_mult, 1)));
            std::memcpy(conv.bytes.data(), src.data(), srcBytes);
            cvt.len = static_cast<int>(srcBytes);
            cvt.buf = conv.bytes.data();
            if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
                conv.bytes.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
                // The chunk points into `bytes`, so they must not be resized from here on; moving
                // the vector into the map keeps its buffer in place.
                conv.chunk = Mix_QuickLoad_RAW(conv.bytes.data(), static_cast<Uint32>(conv.bytes.size()));
            }
        }
    }
    // A clip that cannot be converted is remembered as silent, not retried every play.
    return (chunks_[key] = std::move(conv)).chunk;
}

void MixerAudio::Play(const AudioClip& clip, const AudioSource& source) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    // -1 asks for any free channel; when all are busy the sound is dropped. At full volume and
    // gain the channel gets 51, from 0.4 * 128.
    const int ch = Mix_PlayChannel(-1, chunk, 0);
    if (ch >= 0)
        Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(source.volume, 0.0f, 1.0f) * Audio::Gain() * kHeadroom *
                                                    MIX_MAX_VOLUME)));
}

void MixerAudio::Pause(bool paused) {
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

void MixerAudio::Click() {
    const AudioSource full;
    Play(click_, full);
}

// The limiter, on the mixer's thread over each mixed buffer (16-bit, channels interleaved):
// the gain drops at once to keep a peak under the ceiling and comes back over about 60 ms.
void MixerAudio::Limit(void* self, uint8_t* stream, int len) {
    auto* a = static_cast<MixerAudio*>(self);
    auto* s = reinterpret_cast<int16_t*>(stream);
    const int frames = len / static_cast<int>(sizeof(int16_t)) / std::max(a->channels_, 1);
    const float ceiling = kCeiling * 32767.0f;
    const float release = 1.0f / (0.06f * static_cast<float>(std::max(a->rate_, 1)));
    float gain = a->gain_;
    for (int f = 0; f < frames; ++f) {
        int16_t* frame = s + f * a->channels_;
        float peak = 0.0f;
        for (int c = 0; c < a->channels_; ++c) peak = std::max(peak, std::fabs(static_cast<float>(frame[c])));
        gain = std::min(1.0f, gain + release);
        // A peak of 32767 against a ceiling of about 27524 cuts the gain to 0.84. At 44100 Hz it
        // climbs back by 1/2646 a frame, reaching 1 after some 423 quieter frames.
        if (peak * gain > ceiling) gain = ceiling / peak;
        for (int c = 0; c < a->channels_; ++c) frame[c] = static_cast<int16_t>(std::lround(frame[c] * gain));
    }
    // Carried into the next buffer, so the recovery goes on without a jump.
    a->gain_ = gain;
}

// Paused channels count as playing too.
int MixerAudio::channelsPlaying() const { return Mix_Playing(-1); }

} // namespace eng
