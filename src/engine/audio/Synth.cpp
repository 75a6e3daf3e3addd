/*
 * Builds sounds sample by sample and reshapes them in place. Add sums an enveloped oscillator into
 * the buffer, and the filters, reverb and level functions then rewrite what is there, so the order
 * of calls shapes the result. Oscillator and filter state lives only within a call; each call
 * starts afresh.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::synth {

namespace {

constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;

// The release multiplies whatever level attack, decay or sustain gives, so a tone shorter than its
// envelope still fades from where it is. With the default envelope, t = 0.055 is halfway through
// the decay and gives 0.5.
float EnvelopeAt(const Envelope& e, float t, float length) {
    const float releaseStart = std::max(0.f, length - e.release);
    float level;
    if (t < e.attack) level = t / std::max(e.attack, 1e-6f);
    else if (t < e.attack + e.decay) level = 1.f - (1.f - e.sustain) * (t - e.attack) / std::max(e.decay, 1e-6f);
    else level = e.sustain;
    if (t >= releaseStart && e.release > 0.f) level *= std::max(0.f, (length - t) / e.release);
    return level;
}

// Phase runs from 0 up to 1 over one cycle. Noise ignores it and draws a new value on each call,
// so a tone's frequency does not alter its noise.
float WaveAt(Wave w, float phase, float duty, std::uint32_t& noise) {
    switch (w) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Triangle: return 4.f * std::fabs(phase - 0.5f) - 1.f;
    case Wave::Square: return phase < duty ? 1.f : -1.f;
    case Wave::Saw: return 2.f * phase - 1.f;
    case Wave::Noise:
        // This xorshift must never hold 0, which would stay 0 for good; Add replaces a zero seed
        // with 1.
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return float(noise) / 2147483648.f - 1.f;
    }
    return 0.f;
}

// The share of the gap to the input that the filter closes per sample; it rises towards 1 with the
// cutoff.
float OnePoleCoefficient(float cutoffHz, int rate) {
    return 1.f - std::exp(-kTwoPi * std::max(cutoffHz, 1.f) / float(rate));
}

}   // namespace

float NoteHz(int semitonesFromA4) { return 440.f * std::pow(2.f, float(semitonesFromA4) / 12.f); }

void Add(Sound& sound, float atSeconds, const Tone& tone) {
    const int rate = sound.sampleRate;
    const size_t first = size_t(std::max(0.f, atSeconds) * float(rate));
    const size_t count = size_t(std::max(0.f, tone.seconds) * float(rate));
    if (sound.samples.size() < first + count) sound.samples.resize(first + count, 0.f);
    std::uint32_t noise = tone.noiseSeed ? tone.noiseSeed : 1u;
    // The glide is linear in the logarithm, so equal times give equal intervals: 440 to 220 Hz
    // passes about 311 Hz halfway.
    const float glide = tone.frequencyEnd > 0.f ? std::log(tone.frequencyEnd / tone.frequency) : 0.f;
    float phase = 0.f;
    for (size_t i = 0; i < count; ++i) {
        const float t = float(i) / float(rate);
        float f = tone.frequency * std::exp(glide * t / std::max(tone.seconds, 1e-6f));
        if (tone.vibratoHz > 0.f)
            f *= std::pow(2.f, tone.vibratoSemitones * std::sin(kTwoPi * tone.vibratoHz * t) / 12.f);
        sound.samples[first + i] +=
            tone.gain * EnvelopeAt(tone.envelope, t, tone.seconds) * WaveAt(tone.wave, phase, tone.duty, noise);
        // Phase is accumulated rather than computed from t, so a changing frequency bends the wave
        // without a jump.
        phase += f / float(rate);
        phase -= std::floor(phase);
    }
}

void LowPass(Sound& sound, float fromHz, float toHz, int passes) {
    const size_t n = sound.samples.size();
    if (n == 0) return;
    // A sweep from 8000 to 500 Hz is at 2000 Hz halfway; without toHz the ratio is 0 and the
    // cutoff stays put.
    const float ratio = toHz > 0.f ? std::log(toHz / fromHz) : 0.f;
    for (int p = 0; p < passes; ++p) {
        // Each pass filters the previous one's output, which steepens the roll-off.
        float y = 0.f;
        for (size_t i = 0; i < n; ++i) {
            const float cutoff = fromHz * std::exp(ratio * float(i) / float(n));
            y += OnePoleCoefficient(cutoff, sound.sampleRate) * (sound.samples[i] - y);
            sound.samples[i] = y;
        }
    }
}

void HighPass(Sound& sound, float cutoffHz) {
    const float a = OnePoleCoefficient(cutoffHz, sound.sampleRate);
    float low = 0.f;
    for (float& s : sound.samples) {
        // Tracks the low part as LowPass does, then subtracts it, leaving the highs.
        low += a * (s - low);
        s -= low;
    }
}

// Four parallel combs into two all-passes: enough room for a cartoon, cheap
// enough to run over every sound at start-up.
void Reverb(Sound& sound, float roomSeconds, float wet) {
    const int rate = sound.sampleRate;
    const size_t dry = sound.samples.size();
    sound.samples.resize(dry + size_t(roomSeconds * float(rate)), 0.f);
    const std::array<float, 4> combMs{29.7f, 37.1f, 41.1f, 43.7f};
    // Feedback stays below 1 so the echoes die away; a room of 0.4 s gives 0.7.
    const float feedback = std::clamp(0.6f + roomSeconds * 0.25f, 0.6f, 0.85f);
    std::vector<float> out(sound.samples.size(), 0.f);
    for (float ms : combMs) {
        std::vector<float> line(size_t(ms * 0.001f * float(rate)), 0.f);
        size_t k = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            const float y = line[k];
            // The old value is read before this write, so the line's length is the delay: 29.7 ms
            // is 1309 samples at 44100 Hz.
            line[k] = sound.samples[i] + y * feedback;
            out[i] += y * 0.25f;
            k = (k + 1) % line.size();
        }
    }
    for (float ms : {5.0f, 1.7f}) {
        std::vector<float> line(size_t(ms * 0.001f * float(rate)), 0.f);
        size_t k = 0;
        for (float& s : out) {
            const float delayed = line[k];
            const float in = s;
            line[k] = in + delayed * 0.7f;
            s = delayed - in * 0.7f;
            k = (k + 1) % line.size();
        }
    }
    for (size_t i = 0; i < out.size(); ++i) sound.samples[i] += wet * out[i];
}

void FitPeak(Sound& sound, float peak) {
    const float p = sound.Peak();
    // Silence has no peak to scale by, and dividing by it would fail.
    if (p <= 0.f) return;
    for (float& s : sound.samples) s *= peak / p;
}

void FadeOut(Sound& sound, float seconds) {
    const size_t n = sound.samples.size();
    const size_t m = std::min(n, size_t(seconds * float(sound.sampleRate)));
    // With m = 4 the factors are 1, 0.75, 0.5 and 0.25; a fade longer than the sound covers all of
    // it.
    for (size_t i = 0; i < m; ++i) sound.samples[n - m + i] *= float(m - i) / float(m);
}

}   // namespace engine::synth
