#pragma once
// Conventions of space, in one place. Y is up; +x is screen right and +z is
// away from the viewer when the camera looks down from behind (left-handed as
// seen by the camera). Angles are degrees. A heading h is the yaw about +y,
// clockwise seen from above; its direction is (sin h, 0, cos h). Euler angles
// (x, y, z) apply roll (z), then pitch (x), then yaw (y): q = yaw * pitch * roll.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

inline constexpr glm::vec3 kForward{0.f, 0.f, 1.f};
inline constexpr glm::vec3 kRight{1.f, 0.f, 0.f};
inline constexpr glm::vec3 kUp{0.f, 1.f, 0.f};

glm::vec3 HeadingDirection(float headingDegrees);       // (sin h, 0, cos h)
float HeadingOf(const glm::vec3& direction);            // inverse of HeadingDirection, in [0, 360)
glm::quat EulerToQuat(const glm::vec3& eulerDegrees);   // yaw * pitch * roll
glm::vec3 QuatToEuler(const glm::quat& q);              // each angle in [0, 360)
float Repeat(float value, float length);                // value modulo length, in [0, length)
float DeltaAngle(float from, float to);                 // shortest signed difference, in (-180, 180]

}   // namespace engine
