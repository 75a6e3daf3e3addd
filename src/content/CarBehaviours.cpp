// The game's car classes are not part of the build yet: until they are, the
// car templates carry their bodies, colliders, agents and plates only. The
// round's owner attaches AICar, PlayerCar and CarExit here, with the
// template values (prefab fields, plate and tip nodes) passed in.
#include "content/CarBehaviours.h"

namespace content {

void AttachAICar(engine::Node&, const CarPrefabs&, const AICarNodes&) {}

void AttachPlayerCar(engine::Node&, const CarPrefabs&, const PlayerCarNodes&) {}

void AttachCarExit(engine::Node&) {}

}  // namespace content
