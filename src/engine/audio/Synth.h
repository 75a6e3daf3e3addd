#pragma once
// The building blocks the game's sound recipes are made of: oscillators and
// noise shaped by an envelope, with a pitch glide and vibrato, one-pole
// filters, a small room reverb and level fitting. Everything is
// deterministic: noise comes from its own seeded generator, never from the
// game's, so synthesising a sound changes no seeded run.
#include <cstdint>

#include "engine/audio/Sound.h"

namespace engine::synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };

// Attack and decay in seconds; the level then holds at `sustain` until the
// release, which ends the tone. A sustain of 0 makes a percussive tone.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.f;
    float release = 0.02f;
};

struct Tone {
    Wave wave = Wave::Sine;
    float seconds = 0.2f;   // the whole tone, release included
    float frequency = 440.f;
    float frequencyEnd = 0.f;   // > 0: glides there (exponentially) over the tone
    float gain = 0.5f;
    Envelope envelope;
    float vibratoHz = 0.f;
    float vibratoSemitones = 0.f;
    float duty = 0.5f;   // of the square wave
    std::uint32_t noiseSeed = 1;
};

float NoteHz(int semitonesFromA4);                                            // equal temperament, A4 = 440 Hz
void Add(Sound& sound, float atSeconds, const Tone& tone);                    // mixes in, growing the sound as needed
void LowPass(Sound& sound, float fromHz, float toHz = 0.f, int passes = 1);   // toHz > 0: the cutoff sweeps
void HighPass(Sound& sound, float cutoffHz);
void Reverb(Sound& sound, float roomSeconds, float wet);   // adds a tail of about roomSeconds
void FitPeak(Sound& sound, float peak);                    // scales so the largest sample is `peak`
void FadeOut(Sound& sound, float seconds);                 // a linear fade over the last seconds

}   // namespace engine::synth
