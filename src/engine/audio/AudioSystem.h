#pragma once
// The world's sound service: game code plays sounds and tunes by name through
// it and never sees a device. It owns the mixer and the output (none: silent;
// the buffer output: tests; a device: the windowed game), applies the sound
// and music switches and a run's mute, makes sounds far from the listener
// quieter, varies each play a little with its own generator (never the
// game's seeded one), crossfades between tunes, and falls silent while the
// app is in the background.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/Mixer.h"
#include "engine/core/World.h"

namespace engine {

struct SoundParams {
    float volume = 1.f;
    float pitch = 1.f;
    float volumeJitter = 0.f;   // each play scales the volume by 1 ± up to this
    float pitchJitter = 0.f;    // and the pitch by 1 ± up to this
    bool loop = false;          // a loop plays until Stop
};

class AudioSystem : public WorldSystem {
public:
    static constexpr float kReferenceDistance = 45.f;   // about the play camera's distance to the island
    static constexpr float kMinAttenuation = 0.2f;
    static constexpr float kMusicVolume = 0.7f;   // tunes sit under the effects

    static AudioSystem& Of(World& world);   // adds itself on first use, silent until given an output

    void SetOutput(std::unique_ptr<AudioOutput> output);   // nullptr: silent
    AudioOutput* output() const { return output_.get(); }
    Mixer& mixer() { return mixer_; }

    // Switches. Effects play only while sound is on and the run is not muted;
    // music is heard only while music is on and the run is not muted.
    void SetSoundOn(bool on);
    void SetMusicOn(bool on);
    void SetMuted(bool muted);   // the whole run, whatever the switches say
    bool soundOn() const { return soundOn_; }
    bool musicOn() const { return musicOn_; }
    bool muted() const { return muted_; }

    VoiceId Play(std::string_view name, const SoundParams& params = {});   // 0 when nothing plays
    VoiceId PlayAt(std::string_view name, const glm::vec3& where, const SoundParams& params = {});
    void Stop(VoiceId voice, float fadeSeconds = 0.05f);
    void SetVoice(VoiceId voice, float volume, float pitch);   // a loop's volume and pitch as it plays

    void SetListener(const glm::vec3& position);       // where the player hears from (the camera)
    float Attenuation(const glm::vec3& where) const;   // 1 within the reference distance, falling beyond

    // The tune to loop: a different tune crossfades over fadeSeconds, the
    // same one again changes nothing, "" fades the music out.
    void PlayMusic(std::string_view name, float fadeSeconds = 1.f);
    const std::string& music() const { return music_; }

    bool paused() const { return paused_; }

    void BeginFrame(World& world) override;   // follows the app's background state
    void Draw(World& world) override;         // the buffer output mixes the frame's samples

private:
    void ApplyGroups();
    float Jitter(float amount);

    Mixer mixer_;
    std::unique_ptr<AudioOutput> output_;
    bool soundOn_ = true, musicOn_ = true, muted_ = false;
    bool paused_ = false;
    bool hasListener_ = false;
    glm::vec3 listener_{0.f};
    std::string music_;
    VoiceId musicVoice_ = 0;
    std::uint32_t jitterState_ = 0x9e3779b9u;
};

}   // namespace engine
