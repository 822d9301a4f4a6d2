#include "Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/app/Engine.h"
#include "platform/scene/Scene.h"

namespace eng {

glm::vec3 BoxCollider::WorldCenter() const {
    return glm::vec3(transform().LocalToWorld() * glm::vec4(center, 1.0f));
}

void BoxCollider::WorldBounds(glm::vec3& lo, glm::vec3& hi) const {
    glm::mat4 m = transform().LocalToWorld();
    glm::vec3 c = glm::vec3(m * glm::vec4(center, 1.0f));
    glm::vec3 h = size * 0.5f;
    glm::vec3 ext(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 col = glm::vec3(m[axis]) * h[axis];
        ext += glm::abs(col);
    }
    lo = c - ext;
    hi = c + ext;
}

float Physics::RayBox(const Ray& ray, const BoxCollider& box) {
    glm::mat4 inv = glm::inverse(box.transform().LocalToWorld());
    glm::vec3 o = glm::vec3(inv * glm::vec4(ray.origin, 1.0f)) - box.center;
    glm::vec3 d = glm::vec3(inv * glm::vec4(ray.direction, 0.0f));
    glm::vec3 h = box.size * 0.5f;
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return -1.0f;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i];
        float t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1.0f;
    }
    if (tmax < 0.0f) return -1.0f;
    // Local t equals world t up to the box's scale; measure the world distance instead.
    float tl = tmin >= 0.0f ? tmin : 0.0f;
    glm::vec3 localHit = o + d * tl + box.center;
    glm::vec3 worldHit = glm::vec3(box.transform().LocalToWorld() * glm::vec4(localHit, 1.0f));
    return glm::length(worldHit - ray.origin);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit) {
    Engine* e = Engine::Current();
    if (!e || !e->activeScene()) return false;
    bool found = false;
    float best = std::numeric_limits<float>::infinity();
    for (BoxCollider* c : e->activeScene()->ActiveComponents<BoxCollider>()) {
        if (c->isTrigger || !c->enabled) continue;
        float t = RayBox(ray, *c);
        if (t >= 0.0f && t < best) {
            best = t;
            found = true;
            hit.collider = c;
            hit.gameObject = c->gameObject;
            hit.transform = &c->gameObject->transform;
            hit.distance = t;
            hit.point = ray.origin + ray.direction * t;
        }
    }
    return found;
}

bool Physics::Overlap(const BoxCollider& a, const BoxCollider& b) {
    glm::vec3 alo, ahi, blo, bhi;
    a.WorldBounds(alo, ahi);
    b.WorldBounds(blo, bhi);
    for (int i = 0; i < 3; ++i)
        if (ahi[i] <= blo[i] || bhi[i] <= alo[i]) return false;
    return true;
}

size_t TriggerSystem::Pass(Scene& scene) {
    std::vector<BoxCollider*> triggers, solids;
    for (BoxCollider* c : scene.ActiveComponents<BoxCollider>()) {
        if (!c->enabled) continue;
        (c->isTrigger ? triggers : solids).push_back(c);
    }
    std::vector<Pair> now;
    std::unordered_set<Pair, PairHash> nowSet;
    for (BoxCollider* t : triggers)
        for (BoxCollider* s : solids)
            if (s->gameObject != t->gameObject && Physics::Overlap(*t, *s)) {
                now.emplace_back(t, s);
                nowSet.insert(now.back());
            }
    std::vector<Pair> left, entered;
    for (auto& p : inside_)
        if (!nowSet.count(p)) left.push_back(p);
    for (auto& p : now)
        if (!insideSet_.count(p)) entered.push_back(p);
    inside_ = std::move(now);
    insideSet_ = std::move(nowSet);
    auto tell = [](const Pair& p, bool enter) {
        for (auto& comp : p.first->gameObject->components()) {
            if (enter) comp->OnTriggerEnter(p.second);
            else comp->OnTriggerExit(p.second);
        }
    };
    for (auto& p : left) tell(p, false);
    for (auto& p : entered) tell(p, true);
    return left.size() + entered.size();
}

void TriggerSystem::Forget(Component* c) {
    auto* bc = dynamic_cast<BoxCollider*>(c);
    if (!bc) return;
    auto gone = [bc](const Pair& p) { return p.first == bc || p.second == bc; };
    for (auto& p : inside_)
        if (gone(p)) insideSet_.erase(p);
    inside_.erase(std::remove_if(inside_.begin(), inside_.end(), gone), inside_.end());
}

} // namespace eng
