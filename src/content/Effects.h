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
engine::TemplatePtr TailPrefab();          // a short trail behind a driving car
engine::TemplatePtr CollisionPrefab();     // a burst of stars where two cars bump
engine::TemplatePtr RevivePrefab();        // a ring where a car lands
engine::TemplatePtr VictoryPrefab();       // confetti over the winner, played when its node shows
engine::TemplatePtr DropPrefab();          // the frog's splash: child "bo" with an emitter
engine::TemplatePtr SharkTrailPrefab();    // foam behind the shark

void RegisterEffects();   // "Prefab/Game/ReviveRange" and "Prefab/Effect/<name>"

}   // namespace content
