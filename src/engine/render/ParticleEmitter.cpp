/*
 * Spawns, ages and removes particles in a packed vector. LateUpdate drives Simulate, which first
 * moves the live particles and then emits new ones through Spawn, by time, by distance moved and
 * by a burst per cycle. Play restarts the cycle clock, the carried fraction and the last position
 * that this emission relies on. Awake has to seed the generator before the first Spawn, since a
 * state of zero would yield nothing but zeros.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265f;
std::uint32_t gNextSeed = 0x9e3779b9u;

const glm::vec4 kPalette[] = {{1.f, 0.25f, 0.3f, 1.f}, {1.f, 0.8f, 0.15f, 1.f},  {0.2f, 0.8f, 0.35f, 1.f},
                              {0.2f, 0.55f, 1.f, 1.f}, {0.85f, 0.35f, 1.f, 1.f}, {1.f, 0.55f, 0.1f, 1.f}};
}   // namespace

ParticleEmitter::Settings ParticleEmitter::Preset(ParticleKind kind) {
    Settings s;
    switch (kind) {
    case ParticleKind::Trail:
        s.loop = true;
        s.rate = 20.f;
        s.ratePerDistance = 3.f;
        s.lifetime = 0.7f;
        s.speed = 0.4f;
        s.radius = 0.15f;
        s.startSize = 0.45f;
        s.endSize = 0.05f;
        s.startColor = {1.f, 1.f, 1.f, 0.7f};
        s.endColor = {1.f, 1.f, 1.f, 0.f};
        s.maxParticles = 96;
        break;
    case ParticleKind::Burst:
        s.duration = 0.5f;
        s.burst = 24;
        s.lifetime = 0.6f;
        s.speed = 5.f;
        s.drag = 2.f;
        s.gravity = 0.3f;
        s.startSize = 0.45f;
        s.endSize = 0.1f;
        s.startColor = {1.f, 0.9f, 0.5f, 1.f};
        s.endColor = {1.f, 0.5f, 0.2f, 0.f};
        // The one-shot presets leave room for two bursts, so a second one can start while the
        // first is still alive.
        s.maxParticles = 48;
        break;
    case ParticleKind::Ring:
        s.duration = 0.5f;
        s.burst = 32;
        s.lifetime = 0.5f;
        s.lifetimeJitter = 0.05f;
        s.speed = 6.f;
        s.speedJitter = 0.05f;
        s.radius = 0.3f;
        s.drag = 1.5f;
        s.startSize = 0.5f;
        s.endSize = 0.2f;
        s.startColor = {1.f, 1.f, 1.f, 0.9f};
        s.endColor = {0.8f, 0.9f, 1.f, 0.f};
        s.maxParticles = 64;
        break;
    case ParticleKind::Confetti:
        s.duration = 1.f;
        s.burst = 80;
        s.lifetime = 2.5f;
        s.speed = 9.f;
        s.spread = 35.f;
        s.drag = 1.2f;
        s.gravity = 0.25f;
        s.startSize = 0.3f;
        s.endSize = 0.3f;
        s.palette = true;
        // Just the alpha counts here: ColorOf keeps the rgb of a palette colour.
        s.endColor = {1.f, 1.f, 1.f, 0.f};
        s.maxSpin = 360.f;
        s.maxParticles = 160;
        break;
    case ParticleKind::Splash:
        s.duration = 0.6f;
        s.burst = 40;
        s.lifetime = 0.9f;
        s.speed = 7.f;
        s.spread = 25.f;
        s.radius = 0.4f;
        s.gravity = 1.2f;
        s.startSize = 0.4f;
        s.endSize = 0.15f;
        s.startColor = {0.95f, 0.98f, 1.f, 1.f};
        s.endColor = {0.6f, 0.85f, 1.f, 0.f};
        s.maxParticles = 80;
        break;
    }
    return s;
}

void ParticleEmitter::SetKind(ParticleKind kind) {
    kind_ = kind;
    settings = Preset(kind);
}

void ParticleEmitter::Awake() {
    gNextSeed = gNextSeed * 1664525u + 1013904223u;
    // An odd state cannot be zero, which xorshift could never leave.
    rng_ = gNextSeed | 1u;
    particles_.reserve(size_t(std::max(settings.maxParticles, 0)));
}

void ParticleEmitter::OnEnable() {
    Drawable::OnEnable();
    // Movement while disabled must not count as a path to fill with particles.
    lastPosition_ = node().position();
    if (playOnAwake) Play();
}

void ParticleEmitter::OnDisable() {
    Drawable::OnDisable();
    Stop(true);
}

void ParticleEmitter::LateUpdate() { Simulate(world().deltaTime()); }

// Live particles stay; a restart adds its burst to them as far as the pool allows.
void ParticleEmitter::Play() {
    emitting_ = true;
    cycleTime_ = 0.f;
    rateCarry_ = 0.f;
    lastPosition_ = node().position();
    Emit(settings.burst);
}

void ParticleEmitter::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
}

void ParticleEmitter::Clear() { particles_.clear(); }

bool ParticleEmitter::Drawn() {
    const RenderScene* s = scene();
    return (s ? *s : RenderScene::Of(world())).drawn();
}

void ParticleEmitter::Emit(int count) {
    if (!Drawn()) return;
    const glm::vec3 origin = node().position();
    for (int i = 0; i < count; ++i) Spawn(origin, i, count);
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0.f) return;
    // Age and move; the dead are swapped out so the live ones stay packed.
    const float drag = std::max(0.f, 1.f - settings.drag * dt);
    const glm::vec3 fall{0.f, -9.81f * settings.gravity * dt, 0.f};
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // i stays, because the particle moved into this slot has yet to be updated.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Drag is a linear step clamped at zero: drag 2 over 0.1 s keeps 0.8 of the velocity, and
        // a very long frame stops the particle's own motion instead of reversing it.
        p.velocity = p.velocity * drag + fall;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        ++i;
    }
    if (!emitting_) return;

    // Continuous emission: by time, and along the path moved since last frame
    // so a fast car leaves an unbroken trail.
    if (Drawn()) {
        const glm::vec3 now = node().position();
        const float moved = glm::distance(now, lastPosition_);
        // The fraction is carried over, so low rates still emit. With rate 20, 3 per unit, dt 0.02
        // and 0.5 units moved the sum grows by 0.4 + 1.5 = 1.9: from an empty carry, one particle
        // now and 0.9 owed.
        rateCarry_ += settings.rate * dt + settings.ratePerDistance * moved;
        const int n = int(rateCarry_);
        rateCarry_ -= float(n);
        // Steps end at the new position and leave out the old one, which the last frame covered:
        // two particles land at 0.5 and 1 of the way.
        for (int i = 0; i < n; ++i) Spawn(glm::mix(lastPosition_, now, (float(i) + 1.f) / float(n)), i, n);
        lastPosition_ = now;
    }

    cycleTime_ += dt;
    if (cycleTime_ >= settings.duration) {
        if (settings.loop) {
            // Keeps the overshoot so cycles do not drift: 1.02 s of a 1 s cycle restarts at 0.02.
            // The lower bound avoids a modulo by zero. A frame spanning several cycles gives one
            // burst.
            cycleTime_ = std::fmod(cycleTime_, std::max(settings.duration, 1e-3f));
            Emit(settings.burst);
        } else {
            emitting_ = false;
        }
    }
}

void ParticleEmitter::Spawn(const glm::vec3& origin, int index, int count) {
    // A full pool turns new particles away rather than replacing old ones.
    if (int(particles_.size()) >= settings.maxParticles) return;
    const Node& n = node();
    const glm::vec3 up = n.up(), right = n.right(), fwd = n.forward();
    glm::vec3 dir, offset{0.f};
    if (kind_ == ParticleKind::Ring) {
        // Evenly round the ring, with a little wobble so it does not look ruled.
        const float a = 2.f * kPi * (float(index) + 0.3f * Random01()) / float(std::max(count, 1));
        dir = right * std::sin(a) + fwd * std::cos(a);
        offset = dir * settings.radius;
    } else {
        // Uniform in the cone of half-angle `spread` about +y.
        const float cosMax = std::cos(glm::radians(std::clamp(settings.spread, 0.f, 180.f)));
        // An even spread of the cosine gives equal density over the sphere's surface; an even
        // spread of the angle would crowd the axis. At 180 degrees cosMax is -1 and the cone is
        // the full sphere.
        const float c = 1.f - Random01() * (1.f - cosMax), s = std::sqrt(std::max(0.f, 1.f - c * c));
        const float phi = 2.f * kPi * Random01();
        dir = up * c + right * (s * std::cos(phi)) + fwd * (s * std::sin(phi));
        if (settings.radius > 0.f) {
            // The square root evens out the density over the disc, which would otherwise pile up
            // at the centre.
            const float r = settings.radius * std::sqrt(Random01()), b = 2.f * kPi * Random01();
            offset = right * (r * std::cos(b)) + fwd * (r * std::sin(b));
        }
    }
    Particle p;
    p.position = origin + offset;
    p.velocity = dir * Jitter(settings.speed, settings.speedJitter);
    p.lifetime = std::max(0.01f, Jitter(settings.lifetime, settings.lifetimeJitter));
    // Random01 stays below 1, so the index runs from 0 to 5, the six palette entries.
    p.color = settings.palette ? kPalette[size_t(Random01() * 5.999f)] : settings.startColor;
    p.rotation = 360.f * Random01();
    p.spin = settings.maxSpin * (2.f * Random01() - 1.f);
    particles_.push_back(p);
}

glm::vec4 ParticleEmitter::ColorOf(const Particle& p) const {
    const float t = p.t();
    glm::vec4 c = glm::mix(p.color, settings.endColor, t);
    if (settings.palette) c = glm::vec4(glm::vec3(p.color), c.a);
    return c;
}

float ParticleEmitter::SizeOf(const Particle& p) const { return glm::mix(settings.startSize, settings.endSize, p.t()); }

float ParticleEmitter::Random01() {
    // xorshift32: cheap, and private to this emitter.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The upper 24 bits fit a float exactly, so the result stays below 1.
    return float(rng_ >> 8) * (1.f / 16777216.f);
}

}   // namespace engine
