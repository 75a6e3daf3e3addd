/*
 * Renders each track into a buffer of its own, filters it there and adds it to the output, then
 * folds the overhang back and fits the peak. The fit comes last because folding sums samples and
 * can raise the level.
 */
#include "engine/audio/Sequencer.h"

namespace engine {

Sound RenderSong(const Song& song) {
    const float beatSeconds = 60.f / song.bpm;
    Sound out;
    // At 120 bpm and 16 beats this is 16 × 0.5 s × 44100 = 352800 samples.
    const size_t loopSamples = size_t(song.beats * beatSeconds * float(out.sampleRate));
    out.samples.assign(loopSamples, 0.f);
    for (const Track& track : song.tracks) {
        Sound part;
        part.samples.assign(loopSamples, 0.f);
        for (const Note& note : track.notes) {
            synth::Tone tone = track.instrument;
            if (!track.fixedLength) {
                tone.frequency = synth::NoteHz(note.pitch);
                // The glide keeps its ratio: an instrument going 440 to 220 Hz, played at 880,
                // ends at 440.
                if (tone.frequencyEnd > 0.f)
                    tone.frequencyEnd = tone.frequency * (track.instrument.frequencyEnd / track.instrument.frequency);
                tone.seconds = note.beats * beatSeconds;
            }
            tone.gain *= note.velocity;
            // Hits on different beats get different noise, yet each render repeats exactly.
            tone.noiseSeed = track.instrument.noiseSeed + std::uint32_t(note.beat * 64.f);
            synth::Add(part, note.beat * beatSeconds, tone);
        }
        if (track.lowPassHz > 0.f) synth::LowPass(part, track.lowPassHz);
        if (track.highPassHz > 0.f) synth::HighPass(part, track.highPassHz);
        if (out.samples.size() < part.samples.size()) out.samples.resize(part.samples.size(), 0.f);
        for (size_t i = 0; i < part.samples.size(); ++i) out.samples[i] += part.samples[i];
    }
    // Fold what rings past the end back onto the start.
    for (size_t i = loopSamples; i < out.samples.size(); ++i) out.samples[i % loopSamples] += out.samples[i];
    out.samples.resize(loopSamples);
    synth::FitPeak(out, song.peak);
    return out;
}

}   // namespace engine
