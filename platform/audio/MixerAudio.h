#pragma once
// Sound through SDL2_mixer: each clip becomes a mixer chunk in the device's format the first
// time it plays, and every play takes a free channel of its own, so plays overlap.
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

    // Keyed by the clip's contents, not its address: a scene reload makes new clips, and a
    // freed clip's address may be reused by a different sound.
    std::unordered_map<uint64_t, Converted> chunks_;
    int rate_ = 0, channels_ = 0;
    uint16_t format_ = 0;
};

} // namespace eng
