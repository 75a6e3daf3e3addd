#pragma once
// Effect templates and markers.
#include "engine/core/Template.h"

namespace content {

// The flat ring the player's car drops while it waits to come back. The car
// scales it by reviveSkillRange / 20; its radius is chosen so that at the
// default range 15 (compared with the squared distance) it shows the skill's
// real reach, sqrt(15) units.
constexpr float kReviveRangeRadius = 5.1639778f;   // sqrt(15) / (15 / 20)

engine::TemplatePtr ReviveRangePrefab();   // "Prefab/Game/ReviveRange"

void RegisterEffects();

}  // namespace content
