#pragma once
#include <glm/glm.hpp>

// Angle helpers of the push rule; angles in degrees.
struct Util {
    Util() = delete;
    static glm::vec3 GetForceByAngles(float angles, float force);   // (sin a * f, 0, cos a * f)
    static float GetMinAngleByAngles(float angleA, float angleB);   // the smaller angle between two headings
};
