/*
 * Builds the particle effect templates and the flat marker for the revive range, then registers
 * them by path. Each prefab function makes its template once, in a local static, and hands out the
 * same pointer afterwards. The builders set a few emitter fields and leave the others as
 * ParticleEmitter has them. The range mesh is shared too: the marker shows it at full size and the
 * revive effect uses it as a small glow.
 */
#include "content/Effects.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "content/Visuals.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"

namespace content {
using engine::Colour;
using engine::MeshBuilder;

namespace {

engine::MeshPtr ReviveRangeMesh() {
    static const engine::MeshPtr mesh = [] {
        MeshBuilder m;
        const float r = kReviveRangeRadius;
        // An inner radius of 0 closes the ring into a full disc, faint enough for the ground to
        // show through.
        m.Ring({0.f, 0.f, 0.f}, r, 0.f, Colour(0x7FE7FF, 0.22f), 48);
        // Dashes round the rim, so the marker's spin shows.
        const int dashes = 16;
        for (int k = 0; k < dashes; ++k) {
            // A dash fills 0.6 of its 22.5 degree step, so it covers 13.5 degrees and leaves a gap
            // of 9: dash 1 runs from 22.5 to 36.
            float a0 = float(k) / dashes * glm::two_pi<float>(), a1 = a0 + 0.6f * glm::two_pi<float>() / dashes;
            // Points on the unit circle, raised to y 0.02. The scaling below leaves y alone, so
            // the dashes stay just above the disc instead of flickering in its plane.
            glm::vec3 o0(std::cos(a0), 0.02f, std::sin(a0)), o1(std::cos(a1), 0.02f, std::sin(a1));
            const float in = r - 0.35f;
            glm::vec4 c = Colour(0xFFFFFF, 0.9f);
            // Two triangles make one dash, from radius r in to r - 0.35. Both go round in the same
            // order, so they face the same way.
            m.Triangle(o0 * glm::vec3(r, 1, r), o1 * glm::vec3(r, 1, r), o1 * glm::vec3(in, 1, in), c);
            m.Triangle(o0 * glm::vec3(r, 1, r), o1 * glm::vec3(in, 1, in), o0 * glm::vec3(in, 1, in), c);
        }
        return m.Build();
    }();
    return mesh;
}

engine::ParticleEmitter& Emitter(engine::Node& n, engine::ParticleKind kind) {
    return *n.AddComponent<engine::ParticleEmitter>(kind);
}

// Takes a plain function pointer, so only a lambda without captures fits here.
engine::TemplatePtr Effect(const char* name, void (*build)(engine::Node&)) { return engine::MakeTemplate(name, build); }

}   // namespace

engine::TemplatePtr TailPrefab() {
    static const engine::TemplatePtr t = Effect("Tail", [](engine::Node& root) {
        auto& e = Emitter(root, engine::ParticleKind::Trail);
        e.settings.rate = 6.f;   // mostly laid by distance, so a car standing still leaves little
        e.settings.lifetime = 0.45f;
        e.settings.startSize = 0.35f;
        e.settings.startColor = {1.f, 1.f, 1.f, 0.65f};
    });
    return t;
}

engine::TemplatePtr CollisionPrefab() {
    static const engine::TemplatePtr t = Effect("Collision", [](engine::Node& root) {
        auto& e = Emitter(root, engine::ParticleKind::Burst);
        e.settings.burst = 14;
        e.settings.startColor = {1.f, 0.95f, 0.35f, 1.f};   // yellow stars
        // The end alpha of 0 lets the stars fade out while they turn from yellow to orange.
        e.settings.endColor = {1.f, 0.6f, 0.2f, 0.f};
        e.settings.maxSpin = 400.f;
    });
    return t;
}

engine::TemplatePtr RevivePrefab() {
    static const engine::TemplatePtr t = Effect("Revive", [](engine::Node& root) {
        auto& e = Emitter(root, engine::ParticleKind::Ring);
        e.settings.startColor = {0.55f, 0.95f, 1.f, 0.95f};
        engine::Node* glow = root.CreateChild("Glow");
        ShowMesh(*glow, ReviveRangeMesh(), glm::vec4(1.f), false);
        // Brings the mesh's radius from about 5.16 down to 1.81, so here it is a glow under the
        // ring and not a measure of the skill's reach.
        glow->SetLocalScale(glm::vec3(0.35f));
        glow->GetComponent<engine::MeshRenderer>()->lit = false;
    });
    return t;
}

engine::TemplatePtr VictoryPrefab() {
    static const engine::TemplatePtr t = Effect("Victory", [](engine::Node& root) {
        auto& e = Emitter(root, engine::ParticleKind::Confetti);
        e.settings.loop = true;
        e.settings.duration = 1.2f;
    });
    return t;
}

engine::TemplatePtr DropPrefab() {
    static const engine::TemplatePtr t = Effect("Drop", [](engine::Node& root) {
        // The emitter sits on the child and not on the root, so code that replays the splash has
        // to look for it there.
        auto& e = Emitter(*root.CreateChild("bo"), engine::ParticleKind::Splash);
        e.playOnAwake = false;   // the frog starts it with each replay
        e.settings.burst = 18;
        e.settings.speed = 4.f;
    });
    return t;
}

engine::TemplatePtr SharkTrailPrefab() {
    static const engine::TemplatePtr t = Effect("SharkTrail", [](engine::Node& root) {
        // The shark puts the trail's root on its own origin, down where the
        // body swims; the foam rides a child just above the waves' crests,
        // since the sea hides anything lower from the round's camera.
        engine::Node* foam = root.CreateChild("Foam");
        foam->SetLocalPosition({0.f, 1.9f, 0.f});
        auto& e = Emitter(*foam, engine::ParticleKind::Trail);
        // Longer lived and larger than the car's trail, which has 0.45 and 0.35 for these two
        // settings.
        e.settings.lifetime = 1.2f;
        e.settings.startSize = 0.6f;
        e.settings.startColor = {0.92f, 0.98f, 1.f, 0.8f};
    });
    return t;
}

engine::TemplatePtr ReviveRangePrefab() {
    static const engine::TemplatePtr t = engine::MakeTemplate("ReviveRange", [](engine::Node& root) {
        ShowMesh(root, ReviveRangeMesh(), glm::vec4(1.f), false);
        root.GetComponent<engine::MeshRenderer>()->lit = false;   // a marker reads the same in sun and shade
    });
    return t;
}

void RegisterEffects() {
    engine::Resources::RegisterTemplate("Prefab/Game/ReviveRange", ReviveRangePrefab());
    // The path is formed from the template's own name, as in "Prefab/Effect/Tail", so changing the
    // name given to Effect also changes the path it is found under.
    for (auto t : {TailPrefab(), CollisionPrefab(), RevivePrefab(), VictoryPrefab(), DropPrefab(), SharkTrailPrefab()})
        engine::Resources::RegisterTemplate("Prefab/Effect/" + t->name, t);
}

}   // namespace content
