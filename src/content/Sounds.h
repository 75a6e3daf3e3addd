#pragma once
// The game's sounds and tunes, synthesised from the recipes in Sounds.cpp and
// registered with engine::SoundBank under "Sound/…" and "Music/…".
namespace content {

void RegisterSounds();   // safe to call again

}   // namespace content
