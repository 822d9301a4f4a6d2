/*
 * Builds local and world matrices from each transform's position, angles and scale when they are
 * read, and converts between rotation matrices and Euler angles. A read refreshes the transform's
 * own matrices, climbs to the root, and recombines on the way back just the links whose stamps
 * differ. Setters write local values alone; the next read finds the change by comparison.
 */
#include "Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "GameObject.h"

namespace eng {

glm::mat3 RotationFromEuler(const glm::vec3& d) {
    const float x = glm::radians(d.x), y = glm::radians(d.y), z = glm::radians(d.z);
    const float cx = std::cos(x), sx = std::sin(x);
    const float cy = std::cos(y), sy = std::sin(y);
    const float cz = std::cos(z), sz = std::sin(z);
    // glm is column-major: m[col][row].
    glm::mat3 rx(1, 0, 0, 0, cx, sx, 0, -sx, cx);
    glm::mat3 ry(cy, 0, -sy, 0, 1, 0, sy, 0, cy);
    glm::mat3 rz(cz, sz, 0, -sz, cz, 0, 0, 0, 1);
    return ry * rx * rz;
}

// x comes back within -90 to 90, y and z within -180 to 180, so a y of 270 reads back as -90.
glm::vec3 EulerFromRotation(const glm::mat3& m) {
    // For R = Ry Rx Rz: row 1, col 2 = -sin(x).
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin would give NaN.
    sx = sx > 1.0f ? 1.0f : (sx < -1.0f ? -1.0f : sx);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near x = 90 or -90, y and z turn about the same axis, so z is set to 0 and y carries
        // both: x 90, y 50, z 20 gives y 30.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return glm::degrees(glm::vec3(x, y, z));
}

namespace {
uint64_t g_stamps = 0; // frame thread only, like every transform

bool Same(const glm::vec3& a, const glm::vec3& b) { return Transform::SameBits(a, b); }
} // namespace

void Transform::UpdateLocal() const {
    if (made_.valid && Same(made_.position, localPosition) && Same(made_.euler, localEulerAngles) &&
        Same(made_.scale, localScale))
        return;
    made_ = {localPosition, localEulerAngles, localScale, true};
    rotation_ = RotationFromEuler(localEulerAngles);
    glm::mat4 m(rotation_);
    // Scaling the columns applies the scale before the rotation; rotation_ itself stays free of
    // scale.
    m[0] *= localScale.x;
    m[1] *= localScale.y;
    m[2] *= localScale.z;
    m[3] = glm::vec4(localPosition, 1.0f);
    local_ = m;
    localStamp_ = ++g_stamps;
}

template <class M>
const M& Transform::Combine(Combined<M>& c, const M& own, const M& parentMatrix, uint64_t parentStamp) const {
    if (c.parent != parent || c.ofParent != parentStamp || c.ofLocal != localStamp_)
        c = {parentMatrix * own, ++g_stamps, localStamp_, parentStamp, parent};
    return c.matrix;
}

const glm::mat4& Transform::World() const {
    UpdateLocal();
    if (!parent) return local_;
    const glm::mat4& p = parent->World();
    // A root never fills world_, so its localStamp_ stands in. The parent's World() has to run
    // before its stamp is read.
    return Combine(world_, local_, p, parent->parent ? parent->world_.stamp : parent->localStamp_);
}

const glm::mat3& Transform::WorldRot() const {
    UpdateLocal();
    if (!parent) return rotation_;
    const glm::mat3& p = parent->WorldRot();
    return Combine(worldRot_, rotation_, p, parent->parent ? parent->worldRot_.stamp : parent->localStamp_);
}

glm::mat4 Transform::LocalMatrix() const {
    UpdateLocal();
    return local_;
}

glm::mat4 Transform::LocalToWorld() const { return World(); }

glm::mat3 Transform::WorldRotation() const { return WorldRot(); }

glm::vec3 Transform::position() const {
    if (!parent) return localPosition;
    return glm::vec3(parent->LocalToWorld() * glm::vec4(localPosition, 1.0f));
}

void Transform::SetPosition(const glm::vec3& world) {
    if (!parent) {
        localPosition = world;
        return;
    }
    // Needs nonzero scales on all ancestors, as a zero scale has no inverse.
    localPosition = glm::vec3(glm::inverse(parent->LocalToWorld()) * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::eulerAngles() const {
    if (!parent) return localEulerAngles;
    return EulerFromRotation(WorldRotation());
}

void Transform::SetEulerAngles(const glm::vec3& worldDegrees) {
    if (!parent) {
        localEulerAngles = worldDegrees;
        return;
    }
    // The transpose serves as the inverse because world rotations carry no scale.
    glm::mat3 local = glm::transpose(parent->WorldRotation()) * RotationFromEuler(worldDegrees);
    localEulerAngles = EulerFromRotation(local);
}


glm::vec3 Transform::Forward() const { return WorldRotation() * glm::vec3(0, 0, -1); }
glm::vec3 Transform::Up() const { return WorldRotation() * glm::vec3(0, 1, 0); }

} // namespace eng
