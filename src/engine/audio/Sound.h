#pragma once
// A sound held in memory: mono float samples in [-1, 1] at one sample rate.
// Every sound of the game is synthesised into one of these at start-up or on
// first use; the mixer plays them and WriteWav lets a person listen to one
// without playing the game.
#include <string>
#include <vector>

namespace engine {

struct Sound {
    static constexpr int kSampleRate = 44100;

    int sampleRate = kSampleRate;
    std::vector<float> samples;

    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
    float Peak() const;   // largest absolute sample
    float Rms() const;    // root mean square over the whole sound
};

float PeakOf(const std::vector<float>& samples);
float RmsOf(const std::vector<float>& samples);

// 16-bit PCM mono WAV. False (and `error` set) when the file cannot be written.
bool WriteWav(const std::string& path, const Sound& sound, std::string& error);

}   // namespace engine
