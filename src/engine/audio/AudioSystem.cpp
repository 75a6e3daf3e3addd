/*
 * Plays sounds and tunes by name through one mixer, in a world that may have no output. An effect
 * that cannot be heard is turned away before it reaches the mixer, while a tune's name is
 * remembered until SetOutput can start it. The switches and the mute all end in ApplyGroups, which
 * derives both group volumes from the three flags.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundBank.h"
#include "engine/core/Application.h"

namespace engine {

AudioSystem& AudioSystem::Of(World& world) {
    if (auto* a = world.GetSystem<AudioSystem>()) return *a;
    return *world.AddSystem<AudioSystem>();
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
    output_ = std::move(output);
    // A tune asked for while silent starts now that it can be heard.
    if (output_ && !music_.empty() && !musicVoice_) {
        // PlayMusic returns early when the name equals music_, so the field is emptied first and
        // the name kept in a copy.
        const std::string name = music_;
        music_.clear();
        PlayMusic(name, 0.5f);
    }
}

void AudioSystem::SetSoundOn(bool on) {
    soundOn_ = on;
    ApplyGroups();
}
void AudioSystem::SetMusicOn(bool on) {
    musicOn_ = on;
    ApplyGroups();
}
void AudioSystem::SetMuted(bool muted) {
    muted_ = muted;
    ApplyGroups();
}

void AudioSystem::ApplyGroups() {
    mixer_.SetGroupVolume(AudioGroup::Effects, soundOn_ && !muted_ ? 1.f : 0.f);
    // A silenced tune keeps running in the mixer, so it comes back further along instead of
    // starting over.
    mixer_.SetGroupVolume(AudioGroup::Music, musicOn_ && !muted_ ? 1.f : 0.f);
}

float AudioSystem::Jitter(float amount) {
    if (amount <= 0.f) return 1.f;
    jitterState_ ^= jitterState_ << 13;
    jitterState_ ^= jitterState_ >> 17;
    jitterState_ ^= jitterState_ << 5;
    const float unit = float(jitterState_) / 4294967296.f;   // [0, 1)
    return 1.f + amount * (2.f * unit - 1.f);
}

VoiceId AudioSystem::Play(std::string_view name, const SoundParams& params) {
    // A refused request is dropped, not queued: a loop asked for while sound is off needs a new
    // Play later.
    if (!output_ || !soundOn_ || muted_ || params.volume <= 0.f) return 0;
    SoundPtr sound = SoundBank::Get(name);
    if (!sound) return 0;
    PlayParams p;
    p.volume = params.volume * Jitter(params.volumeJitter);
    p.pitch = params.pitch * Jitter(params.pitchJitter);
    p.loop = params.loop;
    return mixer_.Play(std::move(sound), p);
}

VoiceId AudioSystem::PlayAt(std::string_view name, const glm::vec3& where, const SoundParams& params) {
    SoundParams p = params;
    p.volume *= Attenuation(where);
    return Play(name, p);
}

void AudioSystem::Stop(VoiceId voice, float fadeSeconds) {
    if (voice) mixer_.Stop(voice, fadeSeconds);
}

void AudioSystem::SetVoice(VoiceId voice, float volume, float pitch) {
    if (!voice) return;
    mixer_.SetVolume(voice, volume, 0.05f);
    mixer_.SetPitch(voice, pitch);
}

void AudioSystem::SetListener(const glm::vec3& position) {
    listener_ = position;
    hasListener_ = true;
}

float AudioSystem::Attenuation(const glm::vec3& where) const {
    if (!hasListener_) return 1.f;
    const float d = glm::length(where - listener_);
    if (d <= kReferenceDistance) return 1.f;
    // At 90 units (45 / 90)^1.5 gives about 0.35; from about 132 units on the floor of 0.2 holds.
    return std::max(kMinAttenuation, std::pow(kReferenceDistance / d, 1.5f));
}

void AudioSystem::PlayMusic(std::string_view name, float fadeSeconds) {
    if (name == music_) return;
    music_ = std::string(name);
    if (!output_) return;
    // The old voice fades out under its own id while the new one fades in; that overlap is the
    // crossfade.
    if (musicVoice_) mixer_.Stop(musicVoice_, fadeSeconds);
    musicVoice_ = 0;
    if (music_.empty()) return;
    if (SoundPtr tune = SoundBank::Get(music_)) {
        PlayParams p;
        p.group = AudioGroup::Music;
        p.loop = true;
        p.fadeInSeconds = fadeSeconds;
        p.volume = kMusicVolume;
        musicVoice_ = mixer_.Play(std::move(tune), p);
    }
}

void AudioSystem::BeginFrame(World&) {
    if (Application::isPaused() != paused_) {
        paused_ = Application::isPaused();
        mixer_.SetPaused(paused_);
    }
}

void AudioSystem::Draw(World& world) {
    if (output_) output_->Advance(mixer_, world.deltaTime());
}

}   // namespace engine
