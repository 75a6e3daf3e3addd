#pragma once
// Particle effects: trails behind moving cars, bursts and rings on impact,
// confetti for a victory and splashes where a car hits the water. The
// simulation runs in LateUpdate; particles live in world space in a fixed
// pool, so a playing effect allocates nothing. Each emitter has its own random
// stream and never draws from the game's generator. In a scene that nothing
// draws (headless) no particle is made or moved: an emitter only keeps its
// emission cycles, so isEmitting() reads as in a window and isPlaying() ends
// with the emission instead of with the last particle.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderScene.h"

namespace engine {

enum class ParticleKind { Trail, Burst, Ring, Confetti, Splash };

struct Particle {
    glm::vec3 position{0.f};
    glm::vec3 velocity{0.f};
    glm::vec4 color{1.f};   // at birth; the renderer fades it with age
    float age = 0.f;
    float lifetime = 1.f;
    float rotation = 0.f;   // degrees, about the view axis
    float spin = 0.f;       // degrees per second

    float t() const { return lifetime > 0.f ? age / lifetime : 1.f; }   // 0 at birth, 1 at death
};

class ParticleEmitter : public Drawable<ParticleEmitter> {
public:
    struct Settings {
        float duration = 1.f;                          // seconds of one emission cycle
        bool loop = false;                             // start a new cycle when one ends
        float rate = 0.f;                              // particles per second while emitting
        float ratePerDistance = 0.f;                   // particles per node unit moved while emitting
        int burst = 0;                                 // particles at the start of each cycle
        float lifetime = 1.f, lifetimeJitter = 0.2f;   // seconds, ± fraction
        float speed = 1.f, speedJitter = 0.3f;         // node units per second, ± fraction
        float spread = 180.f;   // half-angle of the cone about the node's +y, degrees (Ring: ignored)
        float radius = 0.f;     // emission from within this distance of the node (Ring: the ring's radius)
        float startSize = 0.5f, endSize = 0.f;
        glm::vec4 startColor{1.f}, endColor{1.f, 1.f, 1.f, 0.f};
        bool palette = false;   // random bright colours instead of startColor (confetti)
        float gravity = 0.f;    // multiple of 9.81 downwards
        float drag = 0.f;       // fraction of the velocity lost per second
        float maxSpin = 0.f;    // degrees per second
        int maxParticles = 128;
    };
    static Settings Preset(ParticleKind kind);

    ParticleEmitter() = default;
    explicit ParticleEmitter(ParticleKind kind) { SetKind(kind); }

    ParticleKind kind() const { return kind_; }
    void SetKind(ParticleKind kind);   // also resets settings to the kind's preset
    Settings settings = Preset(ParticleKind::Burst);
    bool playOnAwake = true;   // plays whenever the node becomes active

    void Play();                     // starts a new cycle now (the burst is emitted at once)
    void Stop(bool clear = false);   // stops emitting; live particles fade out unless cleared
    void Clear();
    void Emit(int count);   // extra particles now, whether playing or not
    bool isPlaying() const {
        return emitting_ || !particles_.empty();
    }   // false once stopped and every particle has died
    bool isEmitting() const { return emitting_; }

    void Simulate(float dt);   // LateUpdate calls this with the frame time
    const std::vector<Particle>& particles() const { return particles_; }
    glm::vec4 ColorOf(const Particle& p) const;   // faded towards endColor with age (palette colours keep their hue)
    float SizeOf(const Particle& p) const;        // from startSize to endSize with age

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Spawn(const glm::vec3& origin, int index, int count);
    bool Drawn();
    float Random01();
    float Jitter(float value, float fraction) { return value * (1.f + fraction * (2.f * Random01() - 1.f)); }

    ParticleKind kind_ = ParticleKind::Burst;
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float cycleTime_ = 0.f;
    float rateCarry_ = 0.f;   // fractional particles owed by rate and distance
    glm::vec3 lastPosition_{0.f};
    std::uint32_t rng_ = 0;
};

}   // namespace engine
