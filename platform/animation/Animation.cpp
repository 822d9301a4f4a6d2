/*
 * Moves a part's transform along keyframed offsets laid over a base pose, with one track for each
 * part. Play picks the track and fixes its starting pose, first turning world-angle keys into
 * local offsets; Advance then samples the clip from that pose and writes the result. The track
 * keeps the pose it last saw or wrote, and comparing it with the transform on the next Advance
 * shows whether something else moved the part.
 */
#include "Animation.h"

#include <algorithm>
#include <cmath>

namespace eng {

Pose AnimationClip::Sample(const Pose& from, float t) const {
    // A clip of zero length counts as finished at once (u = 1), which also avoids dividing by
    // zero.
    float u = length > 0.0f ? std::clamp(t / length, 0.0f, 1.0f) : 1.0f;
    Pose base = from;
    if (endPose && u >= 1.0f) {
        base = *endPose; // exactly the end pose, not a blend that rounds next to it
    } else if (endPose) {
        base.position = from.position + (endPose->position - from.position) * u;
        base.euler = from.euler + (endPose->euler - from.euler) * u;
        base.scale = from.scale + (endPose->scale - from.scale) * u;
    }
    // With no keys the offsets stay zero and the base pose is returned alone.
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
                    // Keys at 0.2 and 0.6 with t = 0.3 give w = 0.25, a quarter of the way from a
                    // to b.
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
    // The first clip added becomes the default even when not asked to.
    if (makeDefault || defaultClip.empty()) defaultClip = clip->name;
    clips[clip->name] = std::move(clip);
}

bool Animation::Play() { return Play(defaultClip); }

Transform* Animation::Part(int child) const {
    if (child < 0) return &gameObject->transform;
    GameObject* c = gameObject->GetChild(child);
    return c ? &c->transform : nullptr;
}

Pose Animation::PoseOf(const Transform& t) { return {t.localPosition, t.localEulerAngles, t.localScale}; }

void Animation::Apply(Transform& t, const Pose& p) {
    t.localPosition = p.position;
    t.localEulerAngles = p.euler;
    t.localScale = p.scale;
}

std::shared_ptr<const AnimationClip> Animation::Resolved(const AnimationClip& clip, Transform& part, const Pose& from) {
    // Works on a copy, since the clip is shared and its offsets hold only for this part and
    // starting pose.
    auto out = std::make_shared<AnimationClip>(clip);
    const glm::vec3 local = part.localEulerAngles;
    for (Keyframe& k : out->keys) {
        if (!k.worldEuler) continue;
        part.SetEulerAngles(*k.worldEuler); // only to learn the local angles that give it
        const glm::vec3 offset = part.localEulerAngles - from.euler;
        // Adds whole turns to land nearest the key's own angle: offset 10 with euler 350 gives 10
        // + 360 = 370, the long way round.
        for (int i = 0; i < 3; ++i) k.euler[i] = offset[i] + 360.0f * std::round((k.euler[i] - offset[i]) / 360.0f);
        k.worldEuler.reset();
    }
    // Undoes the trial turns; otherwise the next Advance would see a moved part and end the clip.
    part.localEulerAngles = local;
    return out;
}

bool Animation::Play(const std::string& name) {
    auto it = clips.find(name);
    if (it == clips.end()) return false;
    std::shared_ptr<const AnimationClip> clip = it->second;
    Transform* part = Part(clip->child);
    if (!part) return false;
    // Recorded only once clip and part are found, so a failed Play leaves no entry.
    history_.push_back(name);
    Track* track = nullptr;
    for (auto& t : tracks_)
        if (t.child == clip->child) track = &t;
    if (!track) {
        tracks_.push_back(Track{clip->child, nullptr, 0.0f, {}, {}});
        track = &tracks_.back();
    }
    const Pose now = PoseOf(*part);
    // A clip that cuts into a clip of offsets starts from that clip's base pose; otherwise it
    // starts from where the part is now.
    const bool cutsIntoOffsets = track->playing && !track->playing->endPose && now == track->written;
    // A lift from height 0 restarted at height 0.5 keeps 0 as its base.
    if (!cutsIntoOffsets) track->from = now;
    if (std::any_of(clip->keys.begin(), clip->keys.end(), [](const Keyframe& k) { return bool(k.worldEuler); }))
        clip = Resolved(*clip, *part, track->from);
    track->playing = clip;
    playing_ = true;
    track->time = 0.0f;
    track->written = now;
    return true;
}


std::string Animation::playingClip() const {
    std::string name;
    // A clip on the object itself replaces a child's name found earlier; among children the first
    // track wins.
    for (auto& t : tracks_)
        if (t.playing && (name.empty() || t.child < 0)) name = t.playing->name;
    return name;
}

void Animation::Advance(float dt) {
    for (auto& t : tracks_) {
        if (!t.playing) continue;
        Transform* part = Part(t.child);
        if (!part || !(PoseOf(*part) == t.written)) {
            // A script moved it: its pose wins and the clip is over.
            t.playing.reset();
            continue;
        }
        t.time += dt;
        t.written = t.playing->Sample(t.from, t.time);
        Apply(*part, t.written);
        if (t.time >= t.playing->length) {
            // Comes after Apply so that these angles replace the sampled ones.
            if (t.playing->endWorldEuler) part->SetEulerAngles(*t.playing->endWorldEuler);
            t.playing.reset();
        }
    }
    playing_ = std::any_of(tracks_.begin(), tracks_.end(), [](const Track& t) { return bool(t.playing); });
}

} // namespace eng
