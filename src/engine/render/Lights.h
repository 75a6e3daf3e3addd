#pragma once
// The scene's light: one sun shining along its node's +z, and a hemisphere
// ambient that blends from the ground colour (surfaces facing down) to the sky
// colour (facing up), which gives the low-poly look its soft, bright shading.
#include <glm/glm.hpp>

#include "engine/render/RenderScene.h"

namespace engine {

class DirectionalLight : public Drawable<DirectionalLight> {
public:
    glm::vec3 color{0.62f, 0.6f, 0.55f};   // with the default ambient, a sunlit face of a colour shows that colour
    float intensity = 1.f;
    bool castShadows = true;
    float shadowStrength = 0.45f;   // 0: no darkening, 1: black shadows

    glm::vec3 direction() const;   // the way the light travels (unit length)
};

class AmbientLight : public Drawable<AmbientLight> {
public:
    glm::vec3 skyColor{0.5f, 0.54f, 0.62f};
    glm::vec3 groundColor{0.3f, 0.28f, 0.26f};
    float intensity = 1.f;

    glm::vec3 At(const glm::vec3& normal) const;   // the ambient light a surface with that normal gets
};

}   // namespace engine
