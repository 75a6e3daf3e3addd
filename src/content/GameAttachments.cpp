// The game's car classes, the round manager, the screens and the victory
// camera are not part of the build yet: until they are, the templates and
// the main scene carry everything else. Their owners attach them here, with
// the template values passed in.
#include "content/GameAttachments.h"

namespace content {

void AttachAICar(engine::Node&, const CarPrefabs&, const AICarNodes&) {}

void AttachPlayerCar(engine::Node&, const CarPrefabs&, const PlayerCarNodes&) {}

void AttachCarExit(engine::Node&) {}

void AttachRoundManager(engine::Node&, const RoundManagerValues&) {}

void AttachScreenManager(engine::Node&) {}

void AttachVictoryCamera(engine::Node&, engine::Node&) {}

}  // namespace content
