#pragma once
// Everything a scene editor would have made, built in code: car bodies and
// models, effects, arenas, the main scene and the sprites.
namespace content {

void RegisterAll();   // registers every template and sprite with engine::Resources; safe to call again

}   // namespace content
