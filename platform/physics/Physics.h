#pragma once
// Box colliders, the pointer ray and trigger volumes.
//
// A collider is a box (center and size in the object's local space). Solid colliders are
// hit by rays; trigger colliders are never hit by rays and instead report the solid
// colliders that overlap them: each trigger pass reports every leave before any enter.
// Overlap is tested on the boxes' world-space bounds.
#include <utility>
#include <vector>

#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"

namespace eng {

class Scene;

class BoxCollider : public ComponentOf<BoxCollider> {
public:
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool isTrigger = false;
    // For a tap by finger (Physics::Pick): a small piece whose tap area may be larger than
    // its picture, and the ground the pieces lie on, which a tap near a piece reaches past.
    bool fingerTarget = false;
    bool ground = false;

    glm::vec3 WorldCenter() const;
    // Axis-aligned bounds of the box in world space (remembered until the box or its
    // object's world matrix changes).
    void WorldBounds(glm::vec3& lo, glm::vec3& hi) const;

private:
    struct Bounds {
        uint64_t worldStamp = 0; // 0: never made
        glm::vec3 center{0.0f}, size{0.0f}, lo{0.0f}, hi{0.0f};
    };
    mutable Bounds bounds_;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

class Physics {
public:
    // Nearest solid collider on active objects of the loaded scene along the ray.
    static bool Raycast(const Ray& ray, RaycastHit& hit);
    // Distance along the ray to the box, or a negative number on a miss.
    static float RayBox(const Ray& ray, const BoxCollider& box);
    static bool Overlap(const BoxCollider& a, const BoxCollider& b);

    // What a tap at a window point picks, for a finger `finger` window pixels across (0: a
    // pointer's exact point). The ray's hit stands unless the ray hits nothing or only
    // ground; then the finger target whose tap area holds the point is picked, the one
    // whose picture's middle is nearest the point when areas meet. With finger 0 this is
    // Raycast.
    static bool Pick(const Camera& cam, const glm::vec2& screenPoint, float finger, RaycastHit& hit);
    // A finger target's tap area in window pixels (x0, y0, x1, y1): its picture on the
    // screen (the box's corners seen by the camera), grown about its middle to at least
    // `finger` across and down.
    static glm::vec4 TapArea(const Camera& cam, const BoxCollider& box, float finger);
};

// Remembers which solid colliders are inside which triggers between passes.
class TriggerSystem {
public:
    // One pass over the scene: leave reports first, then enter reports. Returns how many
    // contacts began or ended.
    size_t Pass(Scene& scene);
    void Forget(Component* c);
    void Reset() {
        inside_.clear();
        insideSorted_.clear();
        contactsKept_ = false;
    }

private:
    using Pair = std::pair<BoxCollider*, BoxCollider*>;
    struct Box {
        BoxCollider* collider;
        const GameObject* object; // the collider's, kept beside its bounds for the pairing
        glm::vec3 lo, hi;         // world bounds, made once per pass
    };
    static void SortPairs(std::vector<Pair>& pairs);
    static bool SameBoxes(const std::vector<Box>& a, const std::vector<Box>& b);
    static bool HasPair(const std::vector<Pair>& sorted, const Pair& p);

    std::vector<Pair> inside_;       // the contacts of the last pass, in the order they were found
    std::vector<Pair> insideSorted_; // the same, sorted for look-ups
    // Scratch lists of one pass, kept so that a pass allocates nothing once they have grown.
    std::vector<Box> triggers_, solids_;
    std::vector<Pair> now_, nowSorted_, left_, entered_;
    // The boxes the last pass worked from; while they and its contacts stand, nothing changed.
    std::vector<Box> lastTriggers_, lastSolids_;
    bool contactsKept_ = false;
};

} // namespace eng
