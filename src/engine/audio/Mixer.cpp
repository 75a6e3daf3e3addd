/*
 * Mixes the playing voices into interleaved stereo, with the same signal on both sides. Play adds
 * a voice and the setters change its course; Mix then advances the voices, drops those that end,
 * ramps the two group levels and limits the sum. One mutex guards this state, so control calls and
 * Mix may come from different threads. The private helpers take no lock and rely on their caller
 * holding it.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMasterGain = 0.8f;
constexpr float kLimiterKnee = 0.7f;
constexpr float kGroupSlewPerSample = 1.f / (0.05f * Mixer::kSampleRate);   // 50 ms from silence to full

int Index(AudioGroup g) { return g == AudioGroup::Music ? 1 : 0; }

// Identity below the knee, then a tanh curve that never reaches full scale.
float Limit(float x) {
    const float a = std::fabs(x);
    if (a <= kLimiterKnee) return x;
    // Dividing by the same span that scales the tanh gives slope 1 at the knee, so the curve joins
    // without a corner. An input of 1.0 comes out as about 0.93.
    const float y = kLimiterKnee + (0.999f - kLimiterKnee) * std::tanh((a - kLimiterKnee) / (0.999f - kLimiterKnee));
    return x < 0.f ? -y : y;
}

}   // namespace

Mixer::Voice* Mixer::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const { return const_cast<Mixer*>(this)->Find(id); }

void Mixer::FadeTo(Voice& v, float target, float seconds) {
    v.target = target;
    if (seconds <= 0.f) {
        v.volume = target;
        v.step = 0.f;
    } else {
        v.step = (target - v.volume) / (seconds * float(kSampleRate));
    }
}

// Ranks voices for replacement by volume times the part still to play: 0.8 with a quarter left
// counts 0.2, less than a new sound at 0.3. Taking the larger of volume and target keeps a voice
// that is fading in from being judged by its quiet start.
float Mixer::Loudness(const Voice& v) {
    const double n = double(v.sound->samples.size());
    const float left = n > 0.0 ? float(1.0 - v.position / n) : 0.f;
    return std::max(v.volume, v.target) * left;
}

VoiceId Mixer::Play(std::shared_ptr<const Sound> sound, const PlayParams& params) {
    if (!sound || sound->samples.empty() || params.volume <= 0.f) return 0;
    std::lock_guard lock(mutex_);
    if (params.group == AudioGroup::Effects && !params.loop) {
        // Mix clears fresh, so the same effect asked for again before the next Mix shares one
        // voice at the louder volume instead of stacking up. The first request's pitch stays.
        for (Voice& v : voices_)
            if (v.fresh && v.sound == sound && !v.loop) {
                v.target = std::max(v.target, params.volume);
                if (params.fadeInSeconds <= 0.f) v.volume = v.target;
                return v.id;
            }
        int effects = 0;
        Voice* quietest = nullptr;
        for (Voice& v : voices_) {
            if (v.group != AudioGroup::Effects || v.loop) continue;
            ++effects;
            if (!quietest || Loudness(v) < Loudness(*quietest)) quietest = &v;
        }
        if (effects >= kMaxEffectVoices) {
            // At the limit a newcomer must be louder than the quietest voice, or it is refused
            // with 0. The last voice then fills the freed slot.
            if (!quietest || Loudness(*quietest) >= params.volume) return 0;
            *quietest = voices_.back();
            voices_.pop_back();
        }
    }
    Voice v;
    v.id = nextId_++;
    // Id 0 means no voice, so the counter skips it.
    if (nextId_ == 0) nextId_ = 1;
    v.sound = std::move(sound);
    v.group = params.group;
    // A floor above zero keeps the position moving, so a one-shot sound reaches its end.
    v.pitch = std::max(params.pitch, 0.01f);
    v.loop = params.loop;
    v.volume = 0.f;
    FadeTo(v, params.volume, params.fadeInSeconds);
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void Mixer::Stop(VoiceId id, float fadeSeconds) {
    std::lock_guard lock(mutex_);
    Voice* v = Find(id);
    if (!v) return;
    FadeTo(*v, 0.f, fadeSeconds);
    // The voice stays listed, and IsPlaying true, until MixVoice sees its volume reach 0.
    v->stopAtTarget = true;
}

void Mixer::StopAll(AudioGroup group, float fadeSeconds) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.group == group) {
            FadeTo(v, 0.f, fadeSeconds);
            v.stopAtTarget = true;
        }
}

void Mixer::SetVolume(VoiceId id, float volume, float fadeSeconds) {
    std::lock_guard lock(mutex_);
    // A stopping voice ignores new volumes; otherwise a regular volume update would raise its
    // target again and it would never end.
    if (Voice* v = Find(id); v && !v->stopAtTarget) FadeTo(*v, std::max(volume, 0.f), fadeSeconds);
}

void Mixer::SetPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->pitch = std::max(pitch, 0.01f);
}

bool Mixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

void Mixer::SetGroupVolume(AudioGroup group, float volume) {
    std::lock_guard lock(mutex_);
    groupVolume_[Index(group)] = std::clamp(volume, 0.f, 1.f);
}

float Mixer::groupVolume(AudioGroup group) const {
    std::lock_guard lock(mutex_);
    return groupVolume_[Index(group)];
}

void Mixer::SetPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
}

bool Mixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

int Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return int(voices_.size());
}

int Mixer::voiceCount(AudioGroup group) const {
    std::lock_guard lock(mutex_);
    return int(std::count_if(voices_.begin(), voices_.end(), [group](const Voice& v) { return v.group == group; }));
}

// Adds the voice into `mono`; false when it has ended.
bool Mixer::MixVoice(Voice& v, float* mono, int frames) const {
    const std::vector<float>& s = v.sound->samples;
    const double n = double(s.size());
    // Source samples per output sample: a sound recorded at half the mixer's rate advances 0.5 at
    // pitch 1 and 1.0 at pitch 2.
    const double rate = double(v.pitch) * double(v.sound->sampleRate) / double(kSampleRate);
    for (int i = 0; i < frames; ++i) {
        if (v.position >= n) {
            if (!v.loop) return false;
            // Keeping the remainder, not resetting to 0, holds a loop in time.
            v.position = std::fmod(v.position, n);
        }
        const size_t k = size_t(v.position);
        const float frac = float(v.position - double(k));
        // Position 2.25 blends three quarters of s[2] with one quarter of s[3]. Past the last
        // sample a loop blends towards its first, a one-shot towards silence.
        const float next = k + 1 < s.size() ? s[k + 1] : (v.loop ? s[0] : 0.f);
        mono[i] += (s[k] + (next - s[k]) * frac) * v.volume;
        if (v.step != 0.f) {
            v.volume += v.step;
            if ((v.step > 0.f && v.volume >= v.target) || (v.step < 0.f && v.volume <= v.target)) {
                v.volume = v.target;
                v.step = 0.f;
            }
        }
        if (v.stopAtTarget && v.volume <= 0.f) return false;
        v.position += rate;
    }
    return true;
}

void Mixer::Mix(float* stereo, int frames) {
    // Cleared before the pause check, so a paused mixer delivers silence while its voices hold
    // their positions.
    std::fill(stereo, stereo + 2 * frames, 0.f);
    std::lock_guard lock(mutex_);
    if (paused_ || frames <= 0) return;
    float* group[2];
    scratch_.assign(size_t(2 * frames), 0.f);
    group[0] = scratch_.data();
    group[1] = scratch_.data() + frames;
    // A group with nothing heard yet takes its new level at once: there is no
    // sound to click, and a tune started right after a mute stays unheard.
    bool playing[2] = {false, false};
    // Must run before the voice loop below, which clears fresh.
    for (const Voice& v : voices_)
        if (!v.fresh) playing[Index(v.group)] = true;
    for (int g = 0; g < 2; ++g)
        if (!playing[g]) groupLevel_[g] = groupVolume_[g];
    for (size_t i = 0; i < voices_.size();) {
        Voice& v = voices_[i];
        v.fresh = false;
        if (!MixVoice(v, group[Index(v.group)], frames)) {
            // The last voice moves into this slot, so i stays put and that voice is mixed next.
            voices_[i] = std::move(voices_.back());
            voices_.pop_back();
        } else {
            ++i;
        }
    }
    for (int i = 0; i < frames; ++i) {
        float sum = 0.f;
        for (int g = 0; g < 2; ++g) {
            float& level = groupLevel_[g];
            const float want = groupVolume_[g];
            if (level < want) level = std::min(want, level + kGroupSlewPerSample);
            else if (level > want) level = std::max(want, level - kGroupSlewPerSample);
            sum += group[g][i] * level;
        }
        const float out = Limit(sum * kMasterGain);
        stereo[2 * i] = out;
        stereo[2 * i + 1] = out;
    }
}

}   // namespace engine
