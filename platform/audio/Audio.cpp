/*
 * Holds the sound settings and a borrowed backend pointer as state shared by every caller, and
 * drops a play or click before it reaches the backend when the gain is 0 or no backend is set.
 */
#include "Audio.h"

#include "platform/time/Time.h"

namespace eng {
namespace {
AudioBackend* g_backend = nullptr;
bool g_on = true;
float g_volume = 1.0f;
bool g_paused = false;
} // namespace

void Audio::SetSoundOn(bool on) { g_on = on; }
void Audio::SetVolume(float v) { g_volume = v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }
bool Audio::soundOn() { return g_on; }
float Audio::volume() { return g_volume; }
float Audio::Gain() { return g_on ? g_volume : 0.0f; }
void Audio::SetPaused(bool p) {
    // Only a change is passed on, so a repeated call does not pause or resume the backend twice.
    if (p == g_paused) return;
    g_paused = p;
    if (g_backend) g_backend->Pause(p);
}
bool Audio::paused() { return g_paused; }

void Audio::SetBackend(AudioBackend* b) { g_backend = b; }
AudioBackend* Audio::Backend() { return g_backend; }
void Audio::Click() {
    if (g_backend && Gain() > 0.0f) g_backend->Click();
}

void RecordingAudio::Play(const AudioClip& clip, const AudioSource& source) {
    plays.push_back({Time::frameCount(), source.gameObject ? source.gameObject->name : "", clip.name});
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip) const {
    if (clip && g_backend && Audio::Gain() > 0.0f && !g_paused) g_backend->Play(*clip, *this);
}

} // namespace eng
