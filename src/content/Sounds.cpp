// Index: effects (bumps, splash, chimes, the countdown, fanfare and sting,
// the revive drop, the interface's clicks, ticks and till), the engine hum,
// then the two tunes.
//
// Every recipe is short and fitted below full scale. The look is cartoon, so
// are the sounds: rubbery bumps, bright bells, square-wave blips.
#include "content/Sounds.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/audio/Sequencer.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"

namespace content {

namespace {

using engine::Note;
using engine::Song;
using engine::Sound;
using engine::Track;
using engine::synth::Envelope;
using engine::synth::NoteHz;
using engine::synth::Tone;
using engine::synth::Wave;
namespace synth = engine::synth;

constexpr float kEffectPeak = 0.9f;

// Semitones from A4 for the notes the tunes use.
enum Pitch : int {
    A1 = -36,
    C2 = -33,
    F2 = -28,
    G2 = -26,
    A2 = -24,
    B2 = -22,
    C3 = -21,
    D3 = -19,
    E3 = -17,
    F3 = -16,
    G3 = -14,
    A3 = -12,
    B3 = -10,
    C4 = -9,
    D4 = -7,
    E4 = -5,
    F4 = -4,
    G4 = -2,
    A4 = 0,
    B4 = 2,
    C5 = 3,
    D5 = 5,
    E5 = 7,
    F5 = 8,
    G5 = 10,
    A5 = 12,
    B5 = 14,
    C6 = 15,
    D6 = 17,
    E6 = 19,
    F6 = 20,
    G6 = 22,
    B6 = 26
};

Tone Make(Wave wave, float seconds, float hz, float hzEnd, float gain, Envelope env) {
    Tone t;
    t.wave = wave;
    t.seconds = seconds;
    t.frequency = hz;
    t.frequencyEnd = hzEnd;
    t.gain = gain;
    t.envelope = env;
    return t;
}

// A noise layer with its own envelope and filters, mixed into s: filtered
// apart, so the tonal layers keep the brightness they were made with.
void AddNoise(Sound& s, float at, float seconds, float gain, Envelope env, std::uint32_t seed, float lowFromHz,
              float lowToHz = 0.f, int passes = 1, float highHz = 0.f) {
    Sound layer;
    Tone n = Make(Wave::Noise, seconds, 1.f, 0.f, gain, env);
    n.noiseSeed = seed;
    synth::Add(layer, at, n);
    if (lowFromHz > 0.f) synth::LowPass(layer, lowFromHz, lowToHz, passes);
    if (highHz > 0.f) synth::HighPass(layer, highHz);
    if (s.samples.size() < layer.samples.size()) s.samples.resize(layer.samples.size(), 0.f);
    for (size_t i = 0; i < layer.samples.size(); ++i) s.samples[i] += layer.samples[i];
}

Sound Finish(Sound s, float room = 0.f, float wet = 0.f) {
    if (room > 0.f) synth::Reverb(s, room, wet);
    synth::FadeOut(s, 0.01f);
    synth::FitPeak(s, kEffectPeak);
    return s;
}

// --- effects --------------------------------------------------------------------------

// A rubbery boink: a sine dropping in pitch over a soft click.
Sound Bump() {
    Sound s;
    synth::Add(s, 0.f, Make(Wave::Sine, 0.18f, 260.f, 90.f, 0.8f, {0.002f, 0.16f, 0.f, 0.02f}));
    synth::Add(s, 0.f, Make(Wave::Triangle, 0.12f, 520.f, 180.f, 0.25f, {0.001f, 0.1f, 0.f, 0.02f}));
    AddNoise(s, 0.f, 0.03f, 0.4f, {0.001f, 0.025f, 0.f, 0.005f}, 1, 2500.f);
    return Finish(s, 0.15f, 0.15f);
}

// A hit in the tail: deeper, longer and with a crunch on top.
Sound BumpHard() {
    Sound s;
    synth::Add(s, 0.f, Make(Wave::Sine, 0.3f, 180.f, 45.f, 0.9f, {0.001f, 0.28f, 0.f, 0.02f}));
    synth::Add(s, 0.f, Make(Wave::Square, 0.14f, 120.f, 60.f, 0.25f, {0.001f, 0.12f, 0.f, 0.02f}));
    AddNoise(s, 0.f, 0.12f, 0.7f, {0.001f, 0.11f, 0.f, 0.01f}, 7, 4000.f, 600.f);
    synth::LowPass(s, 6000.f);
    return Finish(s, 0.2f, 0.2f);
}

// A plop, then water: noise whose brightness falls away, and a few droplets.
Sound Splash() {
    Sound s;
    synth::Add(s, 0.f, Make(Wave::Sine, 0.12f, 700.f, 180.f, 0.6f, {0.002f, 0.1f, 0.f, 0.02f}));
    AddNoise(s, 0.02f, 0.8f, 0.8f, {0.01f, 0.3f, 0.35f, 0.45f}, 99, 5000.f, 300.f, 2);
    const float drops[][2] = {{0.18f, 1900.f}, {0.26f, 2500.f}, {0.35f, 1600.f}, {0.47f, 2200.f}};
    for (const auto& d : drops)
        synth::Add(s, d[0], Make(Wave::Sine, 0.05f, d[1], d[1] * 1.6f, 0.18f, {0.001f, 0.045f, 0.f, 0.005f}));
    return Finish(s, 0.3f, 0.2f);
}

// Two bell notes up a fifth.
Sound KillChime() {
    Sound s;
    for (auto [at, pitch] : {std::pair{0.f, E6}, std::pair{0.09f, B6}}) {
        synth::Add(s, at, Make(Wave::Triangle, 0.35f, NoteHz(pitch), 0.f, 0.5f, {0.002f, 0.33f, 0.f, 0.02f}));
        synth::Add(s, at, Make(Wave::Sine, 0.35f, 2.f * NoteHz(pitch), 0.f, 0.15f, {0.002f, 0.2f, 0.f, 0.02f}));
    }
    return Finish(s, 0.3f, 0.25f);
}

// "READY?": two soft blips, the second one rising like a question.
Sound Ready() {
    Sound s;
    Tone a = Make(Wave::Square, 0.16f, NoteHz(C5), 0.f, 0.35f, {0.005f, 0.05f, 0.6f, 0.04f});
    a.duty = 0.25f;
    synth::Add(s, 0.f, a);
    Tone b = Make(Wave::Square, 0.3f, NoteHz(E5), NoteHz(A5), 0.35f, {0.005f, 0.05f, 0.7f, 0.08f});
    b.duty = 0.25f;
    synth::Add(s, 0.2f, b);
    synth::LowPass(s, 3500.f);
    return Finish(s, 0.2f, 0.2f);
}

// "GO!": a bright major chord stab with a whoosh under it.
Sound Go() {
    Sound s;
    for (int pitch : {C5, E5, G5, C6})
        synth::Add(s, 0.f, Make(Wave::Saw, 0.45f, NoteHz(pitch), 0.f, 0.25f, {0.004f, 0.15f, 0.4f, 0.2f}));
    synth::LowPass(s, 4000.f, 1500.f);
    AddNoise(s, 0.f, 0.3f, 0.3f, {0.05f, 0.2f, 0.f, 0.05f}, 5, 800.f, 5000.f);
    return Finish(s, 0.25f, 0.2f);
}

// Up the major arpeggio, then the chord held.
Sound WinFanfare() {
    Sound s;
    const int run[] = {C5, E5, G5};
    for (int i = 0; i < 3; ++i) {
        Tone t = Make(Wave::Square, 0.13f, NoteHz(run[i]), 0.f, 0.3f, {0.004f, 0.05f, 0.7f, 0.03f});
        t.duty = 0.3f;
        synth::Add(s, 0.13f * float(i), t);
    }
    for (int pitch : {C5, E5, G5, C6}) {
        Tone t = Make(Wave::Triangle, 0.8f, NoteHz(pitch), 0.f, 0.3f, {0.01f, 0.2f, 0.6f, 0.35f});
        t.vibratoHz = 5.5f;
        t.vibratoSemitones = 0.15f;
        synth::Add(s, 0.4f, t);
    }
    synth::LowPass(s, 5000.f);
    return Finish(s, 0.4f, 0.25f);
}

// The sad trombone of cartoons: four falling steps, the last one wobbling.
Sound LoseSting() {
    Sound s;
    const int steps[] = {G4, F4 + 1, F4};
    for (int i = 0; i < 3; ++i)
        synth::Add(s, 0.22f * float(i),
                   Make(Wave::Saw, 0.22f, NoteHz(steps[i]), 0.f, 0.35f, {0.02f, 0.05f, 0.8f, 0.04f}));
    Tone last = Make(Wave::Saw, 0.6f, NoteHz(E4), NoteHz(E4 - 1), 0.35f, {0.02f, 0.1f, 0.8f, 0.25f});
    last.vibratoHz = 6.f;
    last.vibratoSemitones = 0.4f;
    synth::Add(s, 0.66f, last);
    synth::LowPass(s, 1400.f);
    return Finish(s, 0.25f, 0.15f);
}

// A falling whistle that lands with a thump.
Sound ReviveDrop() {
    Sound s;
    synth::Add(s, 0.f, Make(Wave::Sine, 0.45f, 1800.f, 350.f, 0.35f, {0.02f, 0.1f, 0.8f, 0.03f}));
    synth::Add(s, 0.45f, Make(Wave::Sine, 0.2f, 150.f, 55.f, 0.9f, {0.001f, 0.18f, 0.f, 0.02f}));
    AddNoise(s, 0.45f, 0.15f, 0.4f, {0.002f, 0.13f, 0.f, 0.02f}, 31, 1500.f);
    return Finish(s, 0.15f, 0.15f);
}

Sound Click() {
    Sound s;
    synth::Add(s, 0.f, Make(Wave::Sine, 0.05f, 1300.f, 700.f, 0.7f, {0.001f, 0.045f, 0.f, 0.004f}));
    synth::Add(s, 0.f, Make(Wave::Triangle, 0.02f, 2600.f, 0.f, 0.2f, {0.001f, 0.018f, 0.f, 0.001f}));
    return Finish(s);
}

Sound CoinTick() {
    Sound s;
    Tone t = Make(Wave::Square, 0.06f, NoteHz(G6), 0.f, 0.3f, {0.001f, 0.05f, 0.f, 0.008f});
    t.duty = 0.25f;
    synth::Add(s, 0.f, t);
    synth::Add(s, 0.f, Make(Wave::Sine, 0.06f, 2.f * NoteHz(G6), 0.f, 0.2f, {0.001f, 0.04f, 0.f, 0.01f}));
    synth::LowPass(s, 6000.f);
    return Finish(s);
}

// The till: a rattle of coins, then two bells.
Sound Purchase() {
    Sound s;
    AddNoise(s, 0.f, 0.08f, 0.4f, {0.001f, 0.07f, 0.f, 0.01f}, 1234, 0.f, 0.f, 1, 3000.f);
    for (auto [at, pitch] : {std::pair{0.06f, B5}, std::pair{0.16f, E6}}) {
        synth::Add(s, at, Make(Wave::Sine, 0.6f, NoteHz(pitch), 0.f, 0.5f, {0.002f, 0.55f, 0.f, 0.05f}));
        synth::Add(s, at, Make(Wave::Sine, 0.4f, 2.76f * NoteHz(pitch), 0.f, 0.12f, {0.002f, 0.3f, 0.f, 0.05f}));
    }
    return Finish(s, 0.4f, 0.25f);
}

// A quick sparkle up two octaves.
Sound LevelUp() {
    Sound s;
    const int run[] = {C5, E5, G5, C6, E6, G6};
    for (int i = 0; i < 6; ++i) {
        synth::Add(s, 0.07f * float(i),
                   Make(Wave::Triangle, 0.3f, NoteHz(run[i]), 0.f, 0.4f, {0.002f, 0.25f, 0.f, 0.04f}));
        synth::Add(s, 0.07f * float(i),
                   Make(Wave::Sine, 0.2f, 2.f * NoteHz(run[i]), 0.f, 0.1f, {0.002f, 0.15f, 0.f, 0.04f}));
    }
    return Finish(s, 0.5f, 0.3f);
}

// A soft motor: whole periods in exactly one second, so the loop has no seam;
// two seconds are made and the second one kept, so the filter has settled.
Sound EngineHum() {
    Sound s;
    Envelope flat{0.f, 0.f, 1.f, 0.f};
    synth::Add(s, 0.f, Make(Wave::Saw, 2.f, 70.f, 0.f, 0.5f, flat));
    synth::Add(s, 0.f, Make(Wave::Square, 2.f, 140.f, 0.f, 0.2f, flat));
    Tone wobble = Make(Wave::Sine, 2.f, 35.f, 0.f, 0.3f, flat);
    synth::Add(s, 0.f, wobble);
    synth::LowPass(s, 420.f, 0.f, 2);
    s.samples.erase(s.samples.begin(), s.samples.begin() + s.sampleRate);
    synth::FitPeak(s, 0.5f);
    return s;
}

// --- tunes ------------------------------------------------------------------------------

std::vector<Note> Notes(std::initializer_list<std::array<float, 3>> list, float velocity = 1.f) {
    std::vector<Note> notes;
    for (const auto& n : list) notes.push_back({n[0], n[1], int(n[2]), velocity});
    return notes;
}

Track Drum(Tone tone, std::vector<float> beats, float velocity = 1.f, float lowPass = 0.f, float highPass = 0.f) {
    Track t;
    t.instrument = tone;
    t.fixedLength = true;
    t.lowPassHz = lowPass;
    t.highPassHz = highPass;
    for (float b : beats) t.notes.push_back({b, 0.f, 0, velocity});
    return t;
}

Tone Kick() { return Make(Wave::Sine, 0.2f, 150.f, 45.f, 0.9f, {0.001f, 0.18f, 0.f, 0.02f}); }
Tone Hat() {
    Tone t = Make(Wave::Noise, 0.05f, 1.f, 0.f, 0.3f, {0.001f, 0.045f, 0.f, 0.004f});
    t.noiseSeed = 77;
    return t;
}
Tone Snare() {
    Tone t = Make(Wave::Noise, 0.16f, 1.f, 0.f, 0.5f, {0.001f, 0.15f, 0.f, 0.01f});
    t.noiseSeed = 555;
    return t;
}

std::vector<float> Every(float start, float step, float end) {
    std::vector<float> beats;
    for (float b = start; b < end - 1e-4f; b += step) beats.push_back(b);
    return beats;
}

// Chords held a bar each, as a soft pad.
Track Pad(std::initializer_list<std::array<int, 3>> chords, float gain) {
    Track t;
    t.instrument = Make(Wave::Sine, 1.f, 440.f, 0.f, gain, {0.1f, 0.3f, 0.7f, 0.3f});
    float bar = 0.f;
    for (const auto& chord : chords) {
        for (int p : chord) t.notes.push_back({bar, 4.f, p, 1.f});
        bar += 4.f;
    }
    return t;
}

// The lobby: a bouncy C major loop of four bars (C, Am, F, G).
Sound LobbyTune() {
    Song song;
    song.bpm = 104.f;
    song.beats = 16.f;
    song.peak = 0.55f;

    Track lead;
    lead.instrument = Make(Wave::Square, 0.5f, 440.f, 0.f, 0.16f, {0.005f, 0.08f, 0.5f, 0.05f});
    lead.instrument.duty = 0.25f;
    lead.lowPassHz = 3500.f;
    lead.notes = Notes({{0, .5, E5},  {.5, .5, G5},   {1, 1, C6},  {2, .5, G5},  {2.5, .5, E5},  {3, 1, G5},
                        {4, .5, C6},  {4.5, .5, A5},  {5, 1, E5},  {6, .5, A5},  {6.5, .5, C6},  {7, 1, B5},
                        {8, .5, A5},  {8.5, .5, F5},  {9, 1, C5},  {10, .5, F5}, {10.5, .5, A5}, {11, 1, C6},
                        {12, .5, D6}, {12.5, .5, B5}, {13, 1, G5}, {14, .5, F5}, {14.5, .5, D5}, {15, 1, B4}});

    Track bass;
    bass.instrument = Make(Wave::Triangle, 0.5f, 110.f, 0.f, 0.45f, {0.005f, 0.1f, 0.6f, 0.05f});
    for (auto [bar, root, fifth] : {std::array<int, 3>{0, C3, G3}, std::array<int, 3>{4, A2, E3},
                                    std::array<int, 3>{8, F2, C3}, std::array<int, 3>{12, G2, D3}}) {
        const float b = float(bar);
        bass.notes.push_back({b, 1.f, root, 1.f});
        bass.notes.push_back({b + 1.5f, .5f, root, .8f});
        bass.notes.push_back({b + 2.f, 1.f, fifth, 1.f});
        bass.notes.push_back({b + 3.f, 1.f, root, .8f});
    }

    song.tracks = {lead, bass, Pad({{C4, E4, G4}, {A3, C4, E4}, {F3, A3, C4}, {G3, B3, D4}}, 0.07f),
                   Drum(Kick(), Every(0.f, 2.f, 16.f), 0.6f), Drum(Hat(), Every(0.5f, 1.f, 16.f), 0.5f, 0.f, 6000.f)};
    return engine::RenderSong(song);
}

// The round: faster, in A minor (Am, F, C, G), with pumping eighths.
Sound RoundTune() {
    Song song;
    song.bpm = 144.f;
    song.beats = 16.f;
    song.peak = 0.55f;

    Track lead;
    lead.instrument = Make(Wave::Saw, 0.5f, 440.f, 0.f, 0.14f, {0.004f, 0.06f, 0.55f, 0.04f});
    lead.lowPassHz = 2800.f;
    lead.notes =
        Notes({{0, .5, E5},  {.5, .5, A5},   {1, .5, C6},  {1.5, .5, A5},  {2, 1, E6},  {3, .5, D6},  {3.5, .5, C6},
               {4, .5, C6},  {4.5, .5, A5},  {5, .5, F5},  {5.5, .5, A5},  {6, 1, C6},  {7, .5, A5},  {7.5, .5, C6},
               {8, .5, G5},  {8.5, .5, C6},  {9, .5, E6},  {9.5, .5, C6},  {10, 1, G6}, {11, .5, E6}, {11.5, .5, D6},
               {12, .5, D6}, {12.5, .5, B5}, {13, .5, G5}, {13.5, .5, B5}, {14, 1, D6}, {15, .5, B5}, {15.5, .5, G5}});

    Track bass;
    bass.instrument = Make(Wave::Square, 0.5f, 110.f, 0.f, 0.3f, {0.003f, 0.08f, 0.5f, 0.03f});
    bass.lowPassHz = 700.f;
    int bar = 0;
    for (int root : {A2, F2, C3, G2}) {
        for (int i = 0; i < 8; ++i)
            bass.notes.push_back({float(bar * 4) + 0.5f * float(i), .45f, i % 2 ? root + 12 : root, i % 2 ? .7f : 1.f});
        ++bar;
    }

    song.tracks = {lead,
                   bass,
                   Pad({{A3, C4, E4}, {F3, A3, C4}, {C4, E4, G4}, {G3, B3, D4}}, 0.05f),
                   Drum(Kick(), Every(0.f, 1.f, 16.f), 0.8f),
                   Drum(Snare(), Every(1.f, 2.f, 16.f), 0.5f, 5000.f, 400.f),
                   Drum(Hat(), Every(0.f, 0.5f, 16.f), 0.4f, 0.f, 7000.f)};
    return engine::RenderSong(song);
}

}   // namespace

void RegisterSounds() {
    using engine::SoundBank;
    SoundBank::Register("Sound/Bump", Bump);
    SoundBank::Register("Sound/BumpHard", BumpHard);
    SoundBank::Register("Sound/Splash", Splash);
    SoundBank::Register("Sound/KillChime", KillChime);
    SoundBank::Register("Sound/Ready", Ready);
    SoundBank::Register("Sound/Go", Go);
    SoundBank::Register("Sound/Win", WinFanfare);
    SoundBank::Register("Sound/Lose", LoseSting);
    SoundBank::Register("Sound/ReviveDrop", ReviveDrop);
    SoundBank::Register("Sound/Click", Click);
    SoundBank::Register("Sound/CoinTick", CoinTick);
    SoundBank::Register("Sound/Purchase", Purchase);
    SoundBank::Register("Sound/LevelUp", LevelUp);
    SoundBank::Register("Sound/EngineHum", EngineHum);
    SoundBank::Register("Music/Lobby", LobbyTune);
    SoundBank::Register("Music/Round", RoundTune);
}

}   // namespace content
