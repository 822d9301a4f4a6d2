#pragma once
// Position, Euler angles (degrees) and scale of a scene object, relative to its parent.
// Rotation order is Z, then X, then Y (R = Ry * Rx * Rz); +Y is up, the table lies in XZ.
//
// The matrices are remembered until the transform or a parent changes: each transform keeps
// the local values its matrices were made from, and the stamp of the parent's matrices it was
// combined with, so a read checks a few numbers instead of making sines again.
#include <cstring>
#include <cstdint>
#include <glm/glm.hpp>

namespace eng {

class GameObject;

class Transform {
public:
    glm::vec3 localPosition{0.0f};
    glm::vec3 localEulerAngles{0.0f};
    glm::vec3 localScale{1.0f};

private:
    // The engine's last look (MovedSinceLastLook), next to the values it is compared with: the
    // look at every object of a quiet frame reads one cache line an object.
    glm::vec3 lookPosition_{0.0f};
    glm::vec3 lookEuler_{0.0f};
    glm::vec3 lookScale_{1.0f};

public:
    GameObject* gameObject = nullptr;
    Transform* parent = nullptr;

    // World-space position and Euler angles. For an object without a parent these are
    // exactly the local values, so a script reads back what it wrote.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& worldDegrees);

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    // Changes whenever LocalToWorld does (a new number, over all transforms), so what is made
    // from the world matrix can be remembered with it.
    uint64_t WorldStamp() const {
        World();
        return parent ? world_.stamp : localStamp_;
    }
    glm::mat3 WorldRotation() const;
    // Direction vectors in world space.
    glm::vec3 Forward() const; // local -Z
    glm::vec3 Up() const;      // local +Y

    // Whether the local values differ from those of the last call (the engine's look for
    // quiet frames); takes the new values as the last look.
    bool MovedSinceLastLook() {
        if (SameBits(lookPosition_, localPosition) && SameBits(lookEuler_, localEulerAngles) &&
            SameBits(lookScale_, localScale))
            return false;
        lookPosition_ = localPosition;
        lookEuler_ = localEulerAngles;
        lookScale_ = localScale;
        return true;
    }
    // Bit for bit: -0 and 0 give different matrices (and angles read back from them).
    static bool SameBits(const glm::vec3& a, const glm::vec3& b) {
        // (memcmp, not std::bit_cast: the web build's libc++ has no <bit> cast yet.)
        static_assert(sizeof(glm::vec3) == 3 * sizeof(float));
        return std::memcmp(&a, &b, sizeof(glm::vec3)) == 0;
    }

private:
    // Makes the local matrices again if the local values changed.
    void UpdateLocal() const;
    const glm::mat4& World() const;
    const glm::mat3& WorldRot() const;

    // The remembered matrices; a stamp is new (over all transforms) each time one is made.
    struct Made {
        glm::vec3 position{0.0f}, euler{0.0f}, scale{1.0f};
        bool valid = false;
    };
    mutable Made made_;
    mutable uint64_t localStamp_ = 0;
    mutable glm::mat3 rotation_{1.0f};
    mutable glm::mat4 local_{1.0f};
    // A parent's matrix times this transform's own, with what it was made from.
    template <class M>
    struct Combined {
        M matrix{1.0f};
        uint64_t stamp = 0, ofLocal = 0, ofParent = 0;
        const Transform* parent = nullptr;
    };
    template <class M>
    const M& Combine(Combined<M>& c, const M& own, const M& parentMatrix, uint64_t parentStamp) const;
    mutable Combined<glm::mat4> world_;
    mutable Combined<glm::mat3> worldRot_;
};

glm::mat3 RotationFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromRotation(const glm::mat3& r);

} // namespace eng
