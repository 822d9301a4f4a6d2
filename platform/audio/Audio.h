#pragma once
// Sound clips and audio sources. A source plays a clip once; plays overlap. Where the sound
// goes is the backend's business: the SDL_mixer device in the window, nothing headless, or
// a recorder in tests that lists every play.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"

namespace eng {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples; // mono, -1..1
};

class AudioSource;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Play(const AudioClip& clip, const AudioSource& source) = 0;
    // The interface's own soft click, as a button is pressed (the backend's own sound).
    virtual void Click() {}
    // Holds every sound where it is (the game is paused), or lets them go on.
    virtual void Pause(bool) {}
};

struct PlayRecord {
    int64_t frame;
    std::string source; // name of the source's object
    std::string clip;
};

class RecordingAudio : public AudioBackend {
public:
    void Play(const AudioClip& clip, const AudioSource& source) override;
    std::vector<PlayRecord> plays;
};

class Audio {
public:
    static void SetBackend(AudioBackend* backend); // not owned; null = silent
    static AudioBackend* Backend();
    // A button was pressed: the soft click, if there is a backend.
    static void Click();
    // The player's settings: sound on or off, and the volume from 0 to 1 that every play is
    // scaled by. Off (or volume 0) plays nothing.
    static void SetSoundOn(bool on);
    static void SetVolume(float volume);
    static bool soundOn();
    static float volume();
    static float Gain(); // what a play is scaled by: the volume, or 0 when off
    // While paused, what is playing holds and nothing new starts.
    static void SetPaused(bool paused);
    static bool paused();
};

class AudioSource : public ComponentOf<AudioSource> {
public:
    float volume = 1.0f;
    void PlayOneShot(const std::shared_ptr<const AudioClip>& clip) const;
};

} // namespace eng
