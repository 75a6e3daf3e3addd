/*
 * Start spawns the drop effect under this node and plays it once; Update then counts up to
 * kReplaySeconds and restarts the frog and the splash together. A missing frog, prefab or emitter
 * just drops its own part.
 */
#include "scenery/FrogAnimation.h"

#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"

void FrogAnimation::Start() {
    timeOff = 0.f;
    if (!dropPrefab) return;
    engine::Node* drop = world().Instantiate(*dropPrefab, &node());
    // glm takes w first, so this is the identity rotation.
    drop->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    drop->SetLocalPosition({0.19f, 0.f, 4.f});
    if (engine::Node* bo = drop->Find("bo")) dropParticle = bo->GetComponent<engine::ParticleEmitter>();
    if (auto* p = dropParticle.get()) p->Play();
}

void FrogAnimation::Update() {
    timeOff += world().deltaTime();
    if (timeOff < kReplaySeconds) return;
    if (engine::Node* frog = forgObj.get())
        if (auto* animator = frog->GetComponent<engine::Animator>()) animator->Play(0);
    timeOff = 0.f;   // the overshoot is dropped, so the frog drifts a frame later each cycle
    engine::Log::Info("青蛙动画");
    if (auto* p = dropParticle.get()) p->Play();
}
