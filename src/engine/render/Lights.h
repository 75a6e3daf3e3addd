#pragma once
// The scene's light: one sun shining along its node's +z, and a hemisphere
// ambient that blends from the ground colour (surfaces facing down) to the sky
// colour (facing up), which gives the low-poly look its soft, bright shading.
#include <glm/glm.hpp>

#include "engine/render/RenderScene.h"

namespace engine {

class DirectionalLight : public Drawable<DirectionalLight> {
public:
    glm::vec3 color{1.f, 0.96f, 0.88f};
    float intensity = 1.f;
    bool castShadows = true;
    float shadowStrength = 0.45f;      // 0: no darkening, 1: black shadows

    glm::vec3 direction() const;       // the way the light travels (unit length)
};

class AmbientLight : public Drawable<AmbientLight> {
public:
    glm::vec3 skyColor{0.62f, 0.7f, 0.82f};
    glm::vec3 groundColor{0.36f, 0.33f, 0.3f};
    float intensity = 1.f;

    glm::vec3 At(const glm::vec3& normal) const;   // the ambient light a surface with that normal gets
};

}  // namespace engine
