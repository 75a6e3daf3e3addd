#pragma once
// A frog on the island replays its idle animation every 13.6 s with a splash
// of water drops beside it. Touches no game state.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/Template.h"

namespace engine {
class ParticleEmitter;
}

class FrogAnimation : public engine::Behaviour {
public:
    engine::NodeHandle forgObj;       // the frog, carrying its Animator; set in the scene
    engine::TemplatePtr dropPrefab;   // the drop effect, with an emitter on its child "bo"; set in the scene

    static constexpr float kReplaySeconds = 13.6f;

protected:
    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::ParticleEmitter> dropParticle;
    float timeOff = 0.f;
};
