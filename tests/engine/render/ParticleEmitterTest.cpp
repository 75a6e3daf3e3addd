#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderScene.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
// In a scene that a window draws, as particles are only made there.
ParticleEmitter* MakeEmitter(testing_support::TestWorld& tw, ParticleKind kind, bool playOnAwake = false,
                             bool drawn = true) {
    RenderScene::Of(tw.world).SetDrawn(drawn);
    Node* n = tw.world.CreateNode("fx");
    n->SetActive(false);
    auto* e = n->AddComponent<ParticleEmitter>(kind);
    e->playOnAwake = playOnAwake;
    n->SetActive(true);
    return e;
}
}   // namespace

TEST(ParticleEmitter, APlayOnceBurstEndsAfterItsParticlesDie) {
    testing_support::TestWorld tw;
    ParticleEmitter* e = MakeEmitter(tw, ParticleKind::Burst, /*playOnAwake*/ true);
    EXPECT_EQ(int(e->particles().size()), e->settings.burst);
    EXPECT_TRUE(e->isPlaying());
    const float maxLife = e->settings.lifetime * (1.f + e->settings.lifetimeJitter);
    ASSERT_TRUE(tw.Until([&] { return !e->isPlaying(); }, 2.0));
    EXPECT_GE(tw.world.time(), maxLife * 0.8f);
    EXPECT_TRUE(e->particles().empty());
    e->Play();   // replays
    EXPECT_EQ(int(e->particles().size()), e->settings.burst);
}

TEST(ParticleEmitter, TrailEmitsAlongThePathMovedAndStopLetsParticlesFade) {
    testing_support::TestWorld tw;
    ParticleEmitter* e = MakeEmitter(tw, ParticleKind::Trail);
    e->settings.rate = 0.f;
    e->settings.ratePerDistance = 2.f;
    e->Play();
    tw.Frames(1);
    EXPECT_TRUE(e->particles().empty());   // standing still with no time rate
    e->node().SetPosition({5, 0, 0});
    tw.Frames(1);
    ASSERT_EQ(e->particles().size(), 10u);
    float minX = 99.f, maxX = -99.f;
    for (const Particle& p : e->particles()) {
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
    }
    EXPECT_LT(minX, 1.f);   // spread over the whole segment, not heaped at its end
    EXPECT_GT(maxX, 4.f);
    e->Stop();
    EXPECT_TRUE(e->isPlaying());
    EXPECT_FALSE(e->isEmitting());
    e->node().SetPosition({10, 0, 0});
    tw.Frames(1);
    EXPECT_LE(e->particles().size(), 10u);
    ASSERT_TRUE(tw.Until([&] { return !e->isPlaying(); }, 2.0));
}

TEST(ParticleEmitter, KindsShapeTheirEmission) {
    testing_support::TestWorld tw;
    // A ring spreads flat in the node's x-z plane at its radius.
    ParticleEmitter* ring = MakeEmitter(tw, ParticleKind::Ring);
    ring->Play();
    for (const Particle& p : ring->particles()) {
        EXPECT_NEAR(p.velocity.y, 0.f, 1e-4f);
        EXPECT_NEAR(glm::length(p.position), ring->settings.radius, 1e-3f);
    }
    // Splashes go up within their cone and fall back.
    ParticleEmitter* splash = MakeEmitter(tw, ParticleKind::Splash);
    splash->Play();
    const float cosSpread = std::cos(glm::radians(splash->settings.spread));
    for (const Particle& p : splash->particles()) EXPECT_GE(glm::normalize(p.velocity).y, cosSpread - 1e-4f);
    auto meanVy = [&] {
        float vy = 0.f;
        for (const Particle& p : splash->particles()) vy += p.velocity.y;
        return vy / float(splash->particles().size());
    };
    const float before = meanVy();
    tw.Seconds(0.5);
    EXPECT_NEAR(meanVy(), before - 9.81f * splash->settings.gravity * 0.5f, 0.5f);
    // Confetti keeps its colour and its size while it fades.
    ParticleEmitter* confetti = MakeEmitter(tw, ParticleKind::Confetti);
    confetti->Play();
    Particle p = confetti->particles().front();
    p.age = p.lifetime * 0.5f;
    EXPECT_EQ(glm::vec3(confetti->ColorOf(p)), glm::vec3(p.color));
    EXPECT_LT(confetti->ColorOf(p).a, p.color.a);
    EXPECT_FLOAT_EQ(confetti->SizeOf(p), confetti->settings.startSize);
}

TEST(ParticleEmitter, ThePoolNeverGrowsPastItsLimit) {
    testing_support::TestWorld tw;
    ParticleEmitter* e = MakeEmitter(tw, ParticleKind::Burst);
    e->settings.maxParticles = 30;
    e->Emit(100);
    EXPECT_EQ(e->particles().size(), 30u);
    e->node().SetActive(false);   // hidden effects drop their particles
    EXPECT_TRUE(e->particles().empty());
    EXPECT_FALSE(e->isPlaying());
}

// Headless, particles are only looks: none is made, but the emission keeps its
// cycles, so what game code asks of an effect reads the same.
TEST(ParticleEmitter, InAnUndrawnSceneNoParticleIsMadeButEmissionKeepsItsCycle) {
    testing_support::TestWorld tw;
    ParticleEmitter* burst = MakeEmitter(tw, ParticleKind::Burst, /*playOnAwake*/ true, /*drawn*/ false);
    ParticleEmitter* trail = MakeEmitter(tw, ParticleKind::Trail, /*playOnAwake*/ true, /*drawn*/ false);
    EXPECT_TRUE(burst->isEmitting());
    EXPECT_TRUE(burst->isPlaying());
    burst->Emit(10);
    trail->node().SetPosition({5, 0, 0});
    tw.Frames(1);
    EXPECT_TRUE(burst->particles().empty());
    EXPECT_TRUE(trail->particles().empty());
    ASSERT_TRUE(tw.Until([&] { return !burst->isEmitting(); }, 2.0));
    EXPECT_NEAR(tw.world.time(), burst->settings.duration, 0.05);   // the cycle ends on time
    EXPECT_FALSE(burst->isPlaying());
    EXPECT_TRUE(trail->isEmitting()) << "a looping trail keeps emitting";
    // Once a window draws the scene, the next emission makes particles again.
    RenderScene::Of(tw.world).SetDrawn(true);
    burst->Play();
    EXPECT_EQ(int(burst->particles().size()), burst->settings.burst);
}
