#pragma once
// Sound through SDL2_mixer: each clip becomes a mixer chunk in the device's format the first
// time it plays, and every play takes a free channel of its own, so plays overlap.
//
// Overlapping plays add up. Each play goes in at kHeadroom of its level, so that two clips at
// full scale still sum without clipping, and a limiter on the mixed output holds every peak
// under kCeiling (about -1.5 dBFS) however many plays meet.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/Audio.h"

struct Mix_Chunk;

namespace eng {

class MixerAudio : public AudioBackend {
public:
    // Opens the audio device; null, with a one-line reason in `error`, when there is none.
    static std::unique_ptr<MixerAudio> Open(std::string& error, int channels = 16);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void Play(const AudioClip& clip, const AudioSource& source) override;
    void Click() override;
    void Pause(bool paused) override;

    static constexpr float kHeadroom = 0.4f;  // a play's share of full scale (-8 dB)
    static constexpr float kCeiling = 0.84f;  // the limiter's ceiling, of full scale

    int channelsPlaying() const;
    size_t cachedClips() const { return chunks_.size(); }
    // What the device was opened with (samples of this format, interleaved channels).
    int deviceRate() const { return rate_; }
    int deviceChannels() const { return channels_; }
    uint16_t deviceFormat() const { return format_; }

private:
    MixerAudio() = default;
    struct Converted {
        std::vector<uint8_t> bytes; // owned here; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    static void Limit(void* self, uint8_t* stream, int len);

    AudioClip click_;   // the interface's click, made when the device opens
    float gain_ = 1.0f; // the limiter's gain now (the mixer thread's only state)

    // Keyed by the clip's contents, not its address: a scene reload makes new clips, and a
    // freed clip's address may be reused by a different sound.
    std::unordered_map<uint64_t, Converted> chunks_;
    int rate_ = 0, channels_ = 0;
    uint16_t format_ = 0;
};

} // namespace eng
