#include "engine/audio/AudioOutput.h"

#include <algorithm>
#include <cmath>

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
    if (samples_.size() > keep) samples_.erase(samples_.begin(), samples_.end() - std::ptrdiff_t(keep));
}

float BufferAudioOutput::Peak() const {
    float p = 0.f;
    for (float s : samples_) p = std::max(p, std::fabs(s));
    return p;
}

float BufferAudioOutput::Rms() const {
    if (samples_.empty()) return 0.f;
    double sum = 0.0;
    for (float s : samples_) sum += double(s) * s;
    return float(std::sqrt(sum / double(samples_.size())));
}

}  // namespace engine
