#pragma once
// Where the mixer's samples go. A device output pulls them on its own thread
// (see sdl/DeviceAudioOutput.h, windowed builds only); the buffer output
// here mixes in step with the world's frames into memory, which is what
// tests listen to. No output at all means silence: nothing is synthesised
// or mixed, the headless game's choice.
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual const char* name() const = 0;
    virtual void Advance(Mixer& /*mixer*/, double /*seconds*/) {}   // once a frame, with the frame's time
};

class BufferAudioOutput : public AudioOutput {
public:
    static constexpr double kMaxSeconds = 30.0;   // older samples are dropped, so a long test stays small

    const char* name() const override { return "buffer"; }
    void Advance(Mixer& mixer, double seconds) override;   // mixes exactly the frame's share of samples

    const std::vector<float>& samples() const { return samples_; }   // interleaved stereo, oldest first
    void Clear() { samples_.clear(); }
    float Peak() const;   // over what is kept
    float Rms() const;

private:
    std::vector<float> samples_;
    double owed_ = 0.0;   // fractions of a sample carried to the next frame
};

}   // namespace engine
