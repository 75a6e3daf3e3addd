/*
 * Mixes each frame's share of audio into memory, carrying fractions of a sample over to the next
 * call.
 */
#include "engine/audio/AudioOutput.h"

#include <algorithm>

namespace engine {

void BufferAudioOutput::Advance(Mixer& mixer, double seconds) {
    owed_ += seconds * Mixer::kSampleRate;
    const int frames = int(owed_);
    owed_ -= frames;
    if (frames <= 0) return;
    const size_t at = samples_.size();
    samples_.resize(at + size_t(2 * frames));
    mixer.Mix(samples_.data() + at, frames);
    const size_t keep = size_t(2 * kMaxSeconds * Mixer::kSampleRate);
    // Both sizes are even counts of floats, so trimming the front keeps left and right paired.
    if (samples_.size() > keep) samples_.erase(samples_.begin(), samples_.end() - std::ptrdiff_t(keep));
}

float BufferAudioOutput::Peak() const { return PeakOf(samples_); }
float BufferAudioOutput::Rms() const { return RmsOf(samples_); }

}   // namespace engine
