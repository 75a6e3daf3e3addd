#pragma once
// The mixer every output plays: voices of in-memory sounds in two groups
// (effects and music), each with its volume and pitch, fades, and a cap on
// effect voices so that a burst of bumps in one frame never piles up into a
// clipped roar. Output is interleaved stereo float, kept below full scale by
// a soft limiter. Thread-safe: the game plays from the main thread while a
// device pulls samples from its own.
//
// Usage: Play() starts a voice and returns its id (0 when nothing started);
// a looping voice plays until Stop(). The same sound started again before the
// next Mix() call is not a second voice: the first one takes the louder
// volume, which is what two cars reporting one collision should sound like.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/Sound.h"

namespace engine {

enum class AudioGroup { Effects, Music };
using VoiceId = std::uint32_t;

struct PlayParams {
    float volume = 1.f;
    float pitch = 1.f;   // playback-rate factor
    bool loop = false;
    AudioGroup group = AudioGroup::Effects;
    float fadeInSeconds = 0.f;
};

class Mixer {
public:
    static constexpr int kSampleRate = Sound::kSampleRate;
    static constexpr int kMaxEffectVoices = 12;

    VoiceId Play(std::shared_ptr<const Sound> sound, const PlayParams& params);
    void Stop(VoiceId id, float fadeSeconds = 0.f);   // fades out, then ends
    void StopAll(AudioGroup group, float fadeSeconds = 0.f);
    void SetVolume(VoiceId id, float volume, float fadeSeconds = 0.f);
    void SetPitch(VoiceId id, float pitch);
    bool IsPlaying(VoiceId id) const;

    void SetGroupVolume(AudioGroup group, float volume);   // 0 silences the group; voices keep their place
    float groupVolume(AudioGroup group) const;
    void SetPaused(bool paused);   // paused: silence, and no voice advances
    bool paused() const;

    void Mix(float* stereo, int frames);   // fills frames × 2 samples
    int voiceCount() const;
    int voiceCount(AudioGroup group) const;

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const Sound> sound;
        AudioGroup group = AudioGroup::Effects;
        double position = 0.0;   // in the sound's samples
        float pitch = 1.f;
        float volume = 0.f;   // now
        float target = 1.f;   // where a fade goes
        float step = 0.f;     // volume change per output sample
        bool loop = false;
        bool stopAtTarget = false;   // a fade-out: ends when it reaches 0
        bool fresh = true;           // not mixed yet
    };
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    static void FadeTo(Voice& v, float target, float seconds);
    static float Loudness(const Voice& v);   // what the voice cap compares
    bool MixVoice(Voice& v, float* mono, int frames) const;

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    VoiceId nextId_ = 1;
    float groupVolume_[2] = {1.f, 1.f};
    float groupLevel_[2] = {1.f, 1.f};   // follows groupVolume_ smoothly, so a switch never clicks
    bool paused_ = false;
};

}   // namespace engine
