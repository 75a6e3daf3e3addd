/*
 * Takes the sun's direction from its node and ambient light from the normal: n.y = 0 mixes both
 * colours equally.
 */
#include "engine/render/Lights.h"

#include "engine/core/Node.h"

namespace engine {

glm::vec3 DirectionalLight::direction() const { return glm::normalize(node().forward()); }

glm::vec3 AmbientLight::At(const glm::vec3& n) const {
    const float up = glm::clamp(n.y * 0.5f + 0.5f, 0.f, 1.f);
    return glm::mix(groundColor, skyColor, up) * intensity;
}

}   // namespace engine
