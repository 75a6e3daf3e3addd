/*
 * Trigonometry on headings where 0 points along +z and 90 along +x.
 */
#include "game/Util.h"

#include <cmath>

glm::vec3 Util::GetForceByAngles(float angles, float force) {
    const float r = glm::radians(angles);
    return {std::sin(r) * force, 0.f, std::cos(r) * force};
}

float Util::GetMinAngleByAngles(float angleA, float angleB) {
    // Headings 350 and 10 differ by 340, which becomes 20; both must lie within one turn.
    const float d = std::abs(angleA - angleB);
    return d > 180.f ? 360.f - d : d;
}
