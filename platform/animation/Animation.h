#pragma once
// Named clips on an object.
//
// A clip moves its object's own transform through keyframes of offsets (position, Euler
// angles, scale) added to a base pose. The base is the pose the object had when the clip
// started, or, for a clip with an end pose, a blend from that starting pose to the fixed
// end pose. A clip keeps its last pose when it ends.
//
// Clips and scripts never fight: if anything other than the clip changes the transform
// while the clip plays, the clip stops at once and the script's pose stands.
//
// A clip started while a clip of offsets is still playing starts from that clip's base pose
// (where the object rests), not from the middle of its motion, so two lifts never stack.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"

namespace eng {

struct Pose {
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};
    glm::vec3 scale{1.0f};
    bool operator==(const Pose& o) const {
        return position == o.position && euler == o.euler && scale == o.scale;
    }
};

struct Keyframe {
    float time = 0.0f;
    glm::vec3 position{0.0f}; // offsets from the base pose
    glm::vec3 euler{0.0f};
    glm::vec3 scale{0.0f};
    // When set, at this key the part is turned to these world angles, whichever way its
    // parent lies: the clip works out the offset when it starts, each angle the turn nearest
    // to `euler` (which so says which way round to turn).
    std::optional<glm::vec3> worldEuler{};
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;
    // The clip moves this child of the object (by index), or the object itself when -1: a
    // clip that only shows something (a face turning up) can move the visual
    // child and leave the object, its collider and its place where they are.
    int child = -1;
    std::vector<Keyframe> keys;       // sorted by time; offsets are interpolated linearly
    std::optional<Pose> endPose;      // when set, the base blends to this world pose
    // When set, the part ends turned to these world angles (a face laid down so that it reads
    // from one side of the table, whichever way its object lies).
    std::optional<glm::vec3> endWorldEuler;
    // Sample the clip at time t, starting from pose `from`.
    Pose Sample(const Pose& from, float t) const;
};

class Animation : public ComponentOf<Animation> {
public:
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
    std::string defaultClip;

    void AddClip(std::shared_ptr<const AnimationClip> clip, bool makeDefault = false);
    bool Play();                           // the default clip
    bool Play(const std::string& name);    // false if there is no such clip
    bool isPlaying() const { return playing_; }
    // The clip playing on the object itself, else on a child (empty when none plays).
    std::string playingClip() const;
    // Every clip started on this object, in order (tests and tools read it).
    const std::vector<std::string>& history() const { return history_; }

    // Frame loop: advance the playing clips by dt seconds.
    void Advance(float dt);

private:
    // One clip at a time plays on each part (the object itself, or one child).
    struct Track {
        int child = -1;
        std::shared_ptr<const AnimationClip> playing;
        float time = 0.0f;
        Pose from;
        Pose written;
    };
    Transform* Part(int child) const;
    static Pose PoseOf(const Transform& t);
    static void Apply(Transform& t, const Pose& p);
    // The clip with its keys in world angles made offsets from `from` on this part.
    static std::shared_ptr<const AnimationClip> Resolved(const AnimationClip& clip, Transform& part, const Pose& from);

    std::vector<Track> tracks_;
    bool playing_ = false; // some track plays (read by the frame loop for every object)
    std::vector<std::string> history_;
};

} // namespace eng
