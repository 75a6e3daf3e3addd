#pragma once
// An animated sea: a grid in its node's x-z plane whose vertices ride a few
// travelling waves, shaded facet by facet from deep blue in the troughs to
// light crests. The renderer moves the vertices on the GPU with exactly the
// waves HeightAt computes, so gameplay that bobs on the water agrees with it.
#include <glm/glm.hpp>

#include "engine/render/RenderScene.h"

namespace engine {

class SeaSurface : public Drawable<SeaSurface> {
public:
    static constexpr int kWaveCount = 3;

    glm::vec2 size{240.f, 240.f};   // node units
    int resolution = 48;            // grid cells along each side
    glm::vec4 deepColor{0.05f, 0.42f, 0.72f, 1.f};
    glm::vec4 crestColor{0.42f, 0.82f, 0.93f, 1.f};
    float waveHeight = 0.35f;   // amplitude of the largest wave
    float waveLength = 9.f;     // of the largest wave, node units
    float waveSpeed = 1.1f;     // node units per second

    float HeightAt(const glm::vec2& localXZ, float time) const;   // local y of the surface

    // The waves as the shader takes them: direction (x, z), wavelength, amplitude.
    struct Wave {
        glm::vec2 direction;
        float length;
        float amplitude;
    };
    Wave wave(int i) const;
};

}   // namespace engine
