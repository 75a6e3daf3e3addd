/*
 * Plays the emitter on victoryEF at each enable, if there is one.
 */
#include "ui/VicotryCamera.h"

#include "engine/render/ParticleEmitter.h"

void VicotryCamera::OnEnable() {
    if (auto* effect = victoryEF ? victoryEF->GetComponent<engine::ParticleEmitter>() : nullptr) effect->Play();
}
