#include "Audio.h"

#include "platform/time/Time.h"

namespace eng {
namespace {
AudioBackend* g_backend = nullptr;
}

void Audio::SetBackend(AudioBackend* b) { g_backend = b; }
AudioBackend* Audio::Backend() { return g_backend; }
void Audio::Click() {
    if (g_backend) g_backend->Click();
}

void RecordingAudio::Play(const AudioClip& clip, const AudioSource& source) {
    plays.push_back({Time::frameCount(), source.gameObject ? source.gameObject->name : "", clip.name});
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& clip) const {
    if (clip && g_backend) g_backend->Play(*clip, *this);
}

} // namespace eng
