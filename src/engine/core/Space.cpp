#include "engine/core/Space.h"

#include <cmath>

namespace engine {

glm::vec3 HeadingDirection(float h) {
    const float r = glm::radians(h);
    return {std::sin(r), 0.f, std::cos(r)};
}

float HeadingOf(const glm::vec3& d) { return Repeat(glm::degrees(std::atan2(d.x, d.z)), 360.f); }

glm::quat EulerToQuat(const glm::vec3& e) {
    const glm::quat yaw = glm::angleAxis(glm::radians(e.y), kUp);
    const glm::quat pitch = glm::angleAxis(glm::radians(e.x), kRight);
    const glm::quat roll = glm::angleAxis(glm::radians(e.z), kForward);
    return yaw * pitch * roll;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // With M = Ry Rx Rz: forward = (sin y cos x, -sin x, cos y cos x),
    // right.y = sin z cos x and up.y = cos z cos x.
    const glm::vec3 f = q * kForward;
    const glm::vec3 r = q * kRight;
    const glm::vec3 u = q * kUp;
    const float x = std::asin(glm::clamp(-f.y, -1.f, 1.f));
    float y, z;
    if (std::abs(f.y) < 0.9999f) {
        y = std::atan2(f.x, f.z);
        z = std::atan2(r.y, u.y);
    } else {   // looking straight up or down: fold roll into yaw
        y = std::atan2(-r.z, r.x);
        z = 0.f;
    }
    return {Repeat(glm::degrees(x), 360.f), Repeat(glm::degrees(y), 360.f), Repeat(glm::degrees(z), 360.f)};
}

float Repeat(float value, float length) {
    float r = value - std::floor(value / length) * length;
    return r >= length ? 0.f : r;
}

float DeltaAngle(float from, float to) {
    float d = Repeat(to - from, 360.f);
    return d > 180.f ? d - 360.f : d;
}

}   // namespace engine
