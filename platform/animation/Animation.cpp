#include "Animation.h"

#include <algorithm>

namespace eng {

Pose AnimationClip::Sample(const Pose& from, float t) const {
    float u = length > 0.0f ? std::clamp(t / length, 0.0f, 1.0f) : 1.0f;
    Pose base = from;
    if (endPose && u >= 1.0f) {
        base = *endPose; // exactly the end pose, not a blend that rounds next to it
    } else if (endPose) {
        base.position = from.position + (endPose->position - from.position) * u;
        base.euler = from.euler + (endPose->euler - from.euler) * u;
        base.scale = from.scale + (endPose->scale - from.scale) * u;
    }
    Keyframe k;
    if (!keys.empty()) {
        if (t <= keys.front().time) {
            k = keys.front();
        } else if (t >= keys.back().time) {
            k = keys.back();
        } else {
            for (size_t i = 1; i < keys.size(); ++i) {
                if (t <= keys[i].time) {
                    const Keyframe& a = keys[i - 1];
                    const Keyframe& b = keys[i];
                    float span = b.time - a.time;
                    float w = span > 0.0f ? (t - a.time) / span : 1.0f;
                    k.position = a.position + (b.position - a.position) * w;
                    k.euler = a.euler + (b.euler - a.euler) * w;
                    k.scale = a.scale + (b.scale - a.scale) * w;
                    break;
                }
            }
        }
    }
    return {base.position + k.position, base.euler + k.euler, base.scale + k.scale};
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> clip, bool makeDefault) {
    if (makeDefault || defaultClip.empty()) defaultClip = clip->name;
    clips[clip->name] = std::move(clip);
}

bool Animation::Play() { return Play(defaultClip); }

bool Animation::Play(const std::string& name) {
    auto it = clips.find(name);
    if (it == clips.end()) return false;
    history_.push_back(name);
    const bool cutsIntoOffsets = playing_ && !playing_->endPose && Current() == written_;
    // Otherwise the new clip starts from where the object is now.
    if (!cutsIntoOffsets) from_ = Current();
    playing_ = it->second;
    time_ = 0.0f;
    written_ = Current();
    return true;
}

Pose Animation::Current() const {
    const Transform& t = gameObject->transform;
    return {t.localPosition, t.localEulerAngles, t.localScale};
}

void Animation::Apply(const Pose& p) {
    Transform& t = gameObject->transform;
    t.localPosition = p.position;
    t.localEulerAngles = p.euler;
    t.localScale = p.scale;
    written_ = p;
}

void Animation::Advance(float dt) {
    if (!playing_) return;
    if (!(Current() == written_)) {
        // A script moved the object: its pose wins and the clip is over.
        playing_.reset();
        return;
    }
    time_ += dt;
    Apply(playing_->Sample(from_, time_));
    if (time_ >= playing_->length) playing_.reset();
}

} // namespace eng
