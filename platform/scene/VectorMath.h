#pragma once
// Small single-precision vector helpers that scripts use for motion.
#include <cmath>
#include <glm/glm.hpp>

namespace eng {

// Squared distance, summed as (dx*dx + dy*dy) + dz*dz in single precision.
inline float SqrDistance(const glm::vec3& a, const glm::vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return (dx * dx + dy * dy) + dz * dz;
}

// Two points count as the same place when their squared distance is below the single-precision
// square of 0.00001 (9.9999994e-11), strictly.
inline constexpr float kSamePointSqr = 9.9999994e-11f;
inline bool SamePoint(const glm::vec3& a, const glm::vec3& b) { return SqrDistance(a, b) < kSamePointSqr; }

// Moves `current` toward `target` by at most maxStep; never overshoots, and lands exactly on
// the target when the remaining distance is within the step.
inline glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxStep) {
    const float dx = target.x - current.x, dy = target.y - current.y, dz = target.z - current.z;
    const float q = (dx * dx + dy * dy) + dz * dz;
    if (q == 0.0f || (maxStep >= 0.0f && q <= maxStep * maxStep)) return target;
    const float len = std::sqrt(q);
    return {current.x + dx / len * maxStep, current.y + dy / len * maxStep, current.z + dz / len * maxStep};
}

} // namespace eng
