#pragma once
// The GL back end: draws what the world's drawables describe, once per frame
// in World step 7. Per camera (in ascending depth): clear, opaque meshes, the
// sea, then everything transparent (particles, 3D text, sprites, see-through
// meshes) sorted back to front. A directional shadow map around the main
// camera's point of interest darkens what the sun cannot see. The UI draws
// over all this in the same step, so the renderer must be the first system of
// the world (systems draw in the order they were added); the game's main adds
// it right after making the world. Only what OpenGL ES 3.0 also has is used,
// and the steady state allocates nothing.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/World.h"

namespace engine {

class Window;

class Renderer : public WorldSystem {
public:
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int particles = 0;
        int glyphs = 0;
    };

    explicit Renderer(Window& window);   // the window's GL context must be current
    ~Renderer() override;

    static Renderer* Of(World& world) { return world.GetSystem<Renderer>(); }

    void Added(World& world) override;   // the world's scene is drawn from now on
    void Draw(World& world) override;
    const Stats& stats() const;   // of the last frame

    bool shadows = true;
    int shadowMapSize = 1024;
    float shadowExtent = 30.f;                      // half-size of the shadowed square around the point of interest
    glm::vec4 emptyColor{0.1f, 0.1f, 0.12f, 1.f};   // the screen with no camera
    glm::vec4 barColor{0.04f, 0.22f, 0.38f, 1.f};   // deep sea beside a portrait game in a wide window

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}   // namespace engine
