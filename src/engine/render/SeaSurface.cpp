#include "engine/render/SeaSurface.h"

#include <algorithm>
#include <cmath>

namespace engine {

SeaSurface::Wave SeaSurface::wave(int i) const {
    // Three waves from different directions, each shorter and lower than the
    // last, so the surface never shows one obvious repeating ridge.
    static const glm::vec2 kDirections[kWaveCount] = {{1.f, 0.35f}, {-0.45f, 1.f}, {0.7f, -0.8f}};
    static const float kScale[kWaveCount] = {1.f, 0.61f, 0.37f};
    return {glm::normalize(kDirections[i]), waveLength * kScale[i], waveHeight * kScale[i]};
}

float SeaSurface::HeightAt(const glm::vec2& p, float time) const {
    float h = 0.f;
    for (int i = 0; i < kWaveCount; ++i) {
        const Wave w = wave(i);
        const float k = 6.2831853f / std::max(w.length, 1e-3f);
        h += w.amplitude * std::sin(k * (glm::dot(w.direction, p) - waveSpeed * time));
    }
    return h;
}

}   // namespace engine
