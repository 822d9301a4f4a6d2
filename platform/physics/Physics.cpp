/*
 * Answers ray, tap and overlap questions about box colliders, and turns overlaps into enter and
 * leave reports. Rays are tested against the turned box itself, in its local space, while overlaps
 * use world-aligned bounds, so two turned boxes can count as overlapping when their faces do not
 * meet. Pick starts from Raycast and falls back to rectangles on the screen. TriggerSystem::Pass
 * pairs triggers with solids and compares the contacts with those of the pass before. It keeps
 * bare collider pointers between passes, so Forget has to be told of a collider before it is
 * destroyed.
 */
#include "Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/SceneHost.h"
#include "platform/scene/Scene.h"

namespace eng {

glm::vec3 BoxCollider::WorldCenter() const {
    return glm::vec3(transform().LocalToWorld() * glm::vec4(center, 1.0f));
}

void BoxCollider::WorldBounds(glm::vec3& lo, glm::vec3& hi) const {
    const uint64_t stamp = transform().WorldStamp();
    // Center and size are public fields that anyone may set without notice, so they are compared
    // here along with the matrix stamp.
    if (bounds_.worldStamp == stamp && Transform::SameBits(bounds_.center, center) &&
        Transform::SameBits(bounds_.size, size)) {
        lo = bounds_.lo;
        hi = bounds_.hi;
        return;
    }
    glm::mat4 m = transform().LocalToWorld();
    glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    glm::vec3 h = size * 0.5f;
    glm::vec3 ext(0.0f);
    // Each box axis adds the absolute value of its scaled half-length, which gives the tightest
    // aligned box and copes with negative scale. A cube of size 2 turned 45 degrees about y gets
    // extents of about (1.41, 1, 1.41).
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 col = glm::vec3(m[axis]) * h[axis];
        ext += glm::abs(col);
    }
    lo = c - ext;
    hi = c + ext;
    bounds_ = {stamp, center, size, lo, hi};
}

float Physics::RayBox(const Ray& ray, const BoxCollider& box) {
    glm::mat4 inv = glm::inverse(box.transform().LocalToWorld());
    glm::vec3 o = glm::vec3(inv * glm::vec4(ray.origin, 1.0f)) - box.center;
    // With w = 0 the object's position does not shift the direction. It is not normalized again,
    // so it keeps the box's scale.
    glm::vec3 d = glm::vec3(inv * glm::vec4(ray.direction, 0.0f));
    glm::vec3 h = box.size * 0.5f;
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, and dividing would give
        // infinity or NaN; it can hit only if it starts between them.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return -1.0f;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        // A ray going down the axis meets the far face first in this reckoning: with half-size 1,
        // origin 5 and direction -1, t1 is 6 and t2 is 4, so they swap.
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        // The ray has left one pair of faces before entering another, so it passes the box by.
        if (tmin > tmax) return -1.0f;
    }
    // The whole box lies behind the origin. If only tmin is negative the ray starts inside, and
    // the distance comes out as about 0.
    if (tmax < 0.0f) return -1.0f;
    // Local t equals world t up to the box's scale; measure the world distance instead.
    float tl = tmin >= 0.0f ? tmin : 0.0f;
    glm::vec3 localHit = o + d * tl + box.center;
    glm::vec3 worldHit = glm::vec3(box.transform().LocalToWorld() * glm::vec4(localHit, 1.0f));
    return glm::length(worldHit - ray.origin);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit) {
    SceneHost* e = SceneHost::Current();
    if (!e || !e->activeScene()) return false;
    bool found = false;
    float best = std::numeric_limits<float>::infinity();
    for (BoxCollider* c : e->activeScene()->ComponentsOf<BoxCollider>()) {
        if (c->isTrigger || !c->enabled || !Scene::OnActiveObject(c)) continue;
        float t = RayBox(ray, *c);
        // On equal distances the collider listed first wins, and on a miss `hit` is left as it
        // was.
        if (t >= 0.0f && t < best) {
            best = t;
            found = true;
            hit.collider = c;
            hit.gameObject = c->gameObject;
            hit.transform = &c->gameObject->transform;
            hit.distance = t;
            // RayBox gives a world length, so this is the point of contact only for a direction of
            // length 1.
            hit.point = ray.origin + ray.direction * t;
        }
    }
    return found;
}

glm::vec4 Physics::TapArea(const Camera& cam, const BoxCollider& box, float finger) {
    const glm::mat4 m = box.transform().LocalToWorld();
    glm::vec2 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
    // The three low bits of the number choose the sides: corner 5 (binary 101) is +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local = box.center + box.size * 0.5f *
                                                 glm::vec3(corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f,
                                                           corner & 4 ? 1.0f : -1.0f);
        const glm::vec2 p = glm::vec2(cam.WorldToScreenPoint(glm::vec3(m * glm::vec4(local, 1.0f))));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec2 mid = (lo + hi) * 0.5f;
    // Each direction grows on its own: a picture 10 wide and 60 high with a finger of 40 gives an
    // area 40 by 60.
    const glm::vec2 half = glm::max((hi - lo) * 0.5f, glm::vec2(finger * 0.5f));
    return {mid.x - half.x, mid.y - half.y, mid.x + half.x, mid.y + half.y};
}

bool Physics::Pick(const Camera& cam, const glm::vec2& screenPoint, float finger, RaycastHit& hit) {
    const Ray ray = cam.ScreenPointToRay(screenPoint);
    const bool direct = Raycast(ray, hit);
    // A direct hit on anything but ground is final, so the widened areas never take a tap away
    // from a piece that was hit exactly.
    if (finger <= 0.0f || (direct && !hit.collider->ground)) return direct;
    SceneHost* e = SceneHost::Current();
    if (!e || !e->activeScene()) return direct;
    BoxCollider* best = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    for (BoxCollider* c : e->activeScene()->ComponentsOf<BoxCollider>()) {
        if (!c->fingerTarget || c->isTrigger || !c->enabled || !Scene::OnActiveObject(c)) continue;
        const glm::vec4 area = TapArea(cam, *c, finger);
        if (screenPoint.x < area.x || screenPoint.x > area.z || screenPoint.y < area.y || screenPoint.y > area.w) continue;
        // The area grows evenly about the picture's middle, so its own middle is the same point.
        const float d = glm::distance(screenPoint, glm::vec2((area.x + area.z) * 0.5f, (area.y + area.w) * 0.5f));
        if (d < nearest) {
            nearest = d;
            best = c;
        }
    }
    // With no target near, the ray's result stands, and `hit` may still hold the ground.
    if (!best) return direct;
    hit.collider = best;
    hit.gameObject = best->gameObject;
    hit.transform = &best->gameObject->transform;
    // The ray may have missed this box, so the box's center stands in for a point of contact.
    hit.point = best->WorldCenter();
    hit.distance = glm::distance(ray.origin, hit.point);
    return true;
}

// Boxes that only share a face do not overlap: 0 to 1 and 1 to 2 on one axis are apart.
bool Physics::Overlap(const BoxCollider& a, const BoxCollider& b) {
    glm::vec3 alo, ahi, blo, bhi;
    a.WorldBounds(alo, ahi);
    b.WorldBounds(blo, bhi);
    for (int i = 0; i < 3; ++i)
        if (ahi[i] <= blo[i] || bhi[i] <= alo[i]) return false;
    return true;
}

void TriggerSystem::SortPairs(std::vector<Pair>& pairs) {
    std::sort(pairs.begin(), pairs.end(), std::less<Pair>());
}

// The list must have been sorted by SortPairs, as both have to use the same ordering.
bool TriggerSystem::HasPair(const std::vector<Pair>& sorted, const Pair& p) {
    return std::binary_search(sorted.begin(), sorted.end(), p, std::less<Pair>());
}

// Compared place by place, so the same boxes in another order count as changed, which costs a full
// pairing but reports nothing false.
bool TriggerSystem::SameBoxes(const std::vector<Box>& a, const std::vector<Box>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].collider != b[i].collider || !Transform::SameBits(a[i].lo, b[i].lo) ||
            !Transform::SameBits(a[i].hi, b[i].hi))
            return false;
    return true;
}

size_t TriggerSystem::Pass(Scene& scene) {
    triggers_.clear();
    solids_.clear();
    for (BoxCollider* c : scene.ComponentsOf<BoxCollider>()) {
        // A collider that is switched off drops out of the lists here, so its contacts end with a
        // leave report.
        if (!c->enabled || !Scene::OnActiveObject(c)) continue;
        // (made in place: a box made aside and copied in waits on its own fresh stores)
        Box& box = (c->isTrigger ? triggers_ : solids_).emplace_back(Box{c, c->gameObject, {}, {}});
        c->WorldBounds(box.lo, box.hi);
    }
    // The same boxes in the same places as last time: the same contacts, nothing to report.
    if (contactsKept_ && SameBoxes(triggers_, lastTriggers_) && SameBoxes(solids_, lastSolids_)) return 0;
    // From here the last lists hold this pass's boxes; the old ones become scratch and are cleared
    // by the next pass.
    lastTriggers_.swap(triggers_);
    lastSolids_.swap(solids_);
    contactsKept_ = true;
    now_.clear();
    for (const Box& t : lastTriggers_)
        for (const Box& s : lastSolids_) {
            // (written as "not apart", as a NaN bound counts as touching)
            const bool overlap = !(t.hi.x <= s.lo.x || s.hi.x <= t.lo.x || t.hi.y <= s.lo.y || s.hi.y <= t.lo.y ||
                                   t.hi.z <= s.lo.z || s.hi.z <= t.lo.z);
            // A trigger does not report solids on its own object.
            if (overlap && s.object != t.object) now_.emplace_back(t.collider, s.collider);
        }
    if (now_ == inside_) return 0; // the same contacts, found in the same order: nothing to report
    nowSorted_ = now_;
    SortPairs(nowSorted_);
    left_.clear();
    entered_.clear();
    // Old contacts missing from the new list have ended, and new ones missing from the old list
    // have begun: from {A, B} to {B, C}, A leaves and C enters.
    for (const Pair& p : inside_)
        if (!HasPair(nowSorted_, p)) left_.push_back(p);
    for (const Pair& p : now_)
        if (!HasPair(insideSorted_, p)) entered_.push_back(p);
    // Stored before any report is made, so a script that runs during the reports finds the new
    // contacts already in place.
    inside_.swap(now_);
    insideSorted_.swap(nowSorted_);
    auto tell = [](const Pair& p, bool enter) {
        // Only the components on the trigger's object are told, with the solid collider as the
        // argument.
        for (auto& comp : p.first->gameObject->components()) {
            if (enter) comp->OnTriggerEnter(p.second);
            else comp->OnTriggerExit(p.second);
        }
    };
    // The reports may run any script, but none that passes again: the lists hold still.
    for (const Pair& p : left_) tell(p, false);
    for (const Pair& p : entered_) tell(p, true);
    return left_.size() + entered_.size();
}

// Drops the collider's contacts without a leave report. The cast needs a collider whose destructor
// has not yet run.
void TriggerSystem::Forget(Component* c) {
    auto* bc = dynamic_cast<BoxCollider*>(c);
    if (!bc) return;
    // Makes the next pass pair afresh; otherwise a new collider at the same address with the same
    // bounds could pass for the old one.
    contactsKept_ = false;
    auto gone = [bc](const Pair& p) { return p.first == bc || p.second == bc; };
    inside_.erase(std::remove_if(inside_.begin(), inside_.end(), gone), inside_.end());
    // Removing entries keeps the order of the rest, so the list stays sorted for HasPair.
    insideSorted_.erase(std::remove_if(insideSorted_.begin(), insideSorted_.end(), gone), insideSorted_.end());
}

} // namespace eng
