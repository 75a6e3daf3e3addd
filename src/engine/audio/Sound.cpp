/*
 * Measures sample levels and writes sounds as WAV files. WriteWav puts the sizes in the header
 * before any sample, so the data that follows must match the count computed up front: two bytes
 * for each sample.
 */
#include "engine/audio/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

float PeakOf(const std::vector<float>& samples) {
    float p = 0.f;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

float RmsOf(const std::vector<float>& samples) {
    if (samples.empty()) return 0.f;
    double sum = 0.0;
    // Summing in double keeps small squares from being lost against a large running total in a
    // long sound.
    for (float s : samples) sum += double(s) * s;
    return float(std::sqrt(sum / double(samples.size())));
}

float Sound::Peak() const { return PeakOf(samples); }
float Sound::Rms() const { return RmsOf(samples); }

namespace {

void Put(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((v >> (8 * i)) & 0xff));   // WAV is little-endian
}

}   // namespace

bool WriteWav(const std::string& path, const Sound& sound, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot open " + path + " for writing";
        return false;
    }
    const std::uint32_t dataBytes = std::uint32_t(sound.samples.size() * 2);
    out.write("RIFF", 4);
    // The 36 counts the header bytes after this field: 4 for WAVE, 24 for the format chunk and 8
    // for the data chunk's header.
    Put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    Put(out, 16, 4);   // format chunk size
    Put(out, 1, 2);    // PCM
    Put(out, 1, 2);    // mono
    Put(out, std::uint32_t(sound.sampleRate), 4);
    Put(out, std::uint32_t(sound.sampleRate * 2), 4);   // bytes per second
    Put(out, 2, 2);                                     // block align
    Put(out, 16, 2);                                    // bits per sample
    out.write("data", 4);
    Put(out, dataBytes, 4);
    for (float s : sound.samples) {
        // Clamping first keeps loud samples from wrapping round in 16 bits; 0.5 becomes 16384 and
        // -1 becomes -32767.
        const auto v = std::int16_t(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
        Put(out, std::uint16_t(v), 2);
    }
    // Flushing pushes out buffered bytes, so the check below also catches a late failure such as a
    // full disk.
    out.flush();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}   // namespace engine
