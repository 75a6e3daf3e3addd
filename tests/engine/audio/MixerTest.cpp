/*
 * Calls Mixer::Mix directly for a chosen number of frames, so what comes out depends only on the
 * plays and the frames asked for, not on a clock or a device. Mixing is also what moves voices
 * forward: fades, ends and the merging of equal plays are all tested by mixing a bit more. The
 * last two tests check a song rendered to a loop and the bytes of a written WAV file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/Sound.h"
#include "engine/audio/Synth.h"
#include "support/TestWorld.h"

namespace {

using engine::Mixer;
using engine::PlayParams;
using engine::Sound;

// Each call makes a new Sound, even for equal arguments. A test that wants the mixer to meet the
// same sound twice has to keep one pointer and play it again.
std::shared_ptr<const Sound> Tone(float seconds, float hz = 440.f, float gain = 0.9f) {
    Sound s;
    engine::synth::Tone t;
    t.seconds = seconds;
    t.frequency = hz;
    t.gain = gain;
    t.envelope = {0.f, 0.f, 1.f, 0.f};
    engine::synth::Add(s, 0.f, t);
    return std::make_shared<const Sound>(std::move(s));
}

std::vector<float> Mix(Mixer& m, int frames) {
    // Two samples per frame, one for each channel.
    std::vector<float> out(size_t(2 * frames));
    m.Mix(out.data(), frames);
    return out;
}

float Peak(const std::vector<float>& v) {
    float p = 0.f;
    for (float s : v) p = std::max(p, std::fabs(s));
    return p;
}

}   // namespace

TEST(Mixer, LouderPlaysMixLouderAndTheSameSoundTwiceBeforeAMixIsOneVoice) {
    auto tone = Tone(0.1f);
    Mixer quiet, loud;
    quiet.Play(tone, {.volume = 0.3f});
    loud.Play(tone, {.volume = 0.3f});
    loud.Play(tone, {.volume = 0.8f});   // one collision reported by both cars
    EXPECT_EQ(loud.voiceCount(), 1);
    const float q = Peak(Mix(quiet, 2000)), l = Peak(Mix(loud, 2000));
    EXPECT_GT(q, 0.1f);
    // The ratio tells which volume won. The louder play alone gives 0.8 / 0.3, about 2.67, while
    // adding both plays would give 1.1 / 0.3, about 3.67.
    EXPECT_NEAR(l / q, 0.8f / 0.3f, 0.05f);
    loud.Play(tone, {.volume = 0.5f});   // after a mix it is a new hit
    EXPECT_EQ(loud.voiceCount(), 2);
}

TEST(Mixer, ABurstOfHitsStaysWithinTheVoiceCapAndNeverClips) {
    Mixer m;
    // Forty tones from 200 to 785 Hz, each a sound of its own, so they are not merged into one
    // voice and the cap has to do the work.
    for (int i = 0; i < 40; ++i) m.Play(Tone(0.2f, 200.f + 15.f * float(i)), {.volume = 1.f});
    EXPECT_EQ(m.voiceCount(engine::AudioGroup::Effects), Mixer::kMaxEffectVoices);
    const std::vector<float> out = Mix(m, 4000);
    EXPECT_GT(Peak(out), 0.5f);
    // Each tone alone has a gain of 0.9, so a plain sum of the voices could go far beyond 1. The
    // mixer must hold the total down.
    EXPECT_LT(Peak(out), 1.f);

    // A full mixer keeps its louder voices: a faint newcomer is dropped, a loud one replaces the quietest.
    Mixer full;
    for (int i = 0; i < Mixer::kMaxEffectVoices; ++i) full.Play(Tone(0.2f, 300.f + float(i)), {.volume = 0.5f});
    EXPECT_EQ(full.Play(Tone(0.2f), {.volume = 0.1f}), 0u);
    EXPECT_NE(full.Play(Tone(0.2f), {.volume = 0.9f}), 0u);
    EXPECT_EQ(full.voiceCount(), Mixer::kMaxEffectVoices);
}

TEST(Mixer, PauseSilencesAndResumeContinuesWhereItStopped) {
    auto tone = Tone(0.5f, 300.f);
    // Both mixers play the same sound, but only one is paused. The other shows what the samples
    // after the first 1000 frames should be.
    Mixer paused, straight;
    paused.Play(tone, {});
    straight.Play(tone, {});
    Mix(paused, 1000);
    const std::vector<float> first = Mix(straight, 1000);
    paused.SetPaused(true);
    EXPECT_EQ(Peak(Mix(paused, 5000)), 0.f);
    paused.SetPaused(false);
    const std::vector<float> resumed = Mix(paused, 1000), next = Mix(straight, 1000);
    // Rules out that the comparison below passes just because both buffers are silent.
    EXPECT_GT(Peak(resumed), 0.1f);
    for (size_t i = 0; i < next.size(); ++i) ASSERT_FLOAT_EQ(resumed[i], next[i]) << i;
}

TEST(Mixer, LoopsRunUntilStoppedAndAFadeOutEndsTheVoice) {
    Mixer m;
    const engine::VoiceId loop = m.Play(Tone(0.05f), {.loop = true});
    Mix(m, 10000);   // longer than the sound
    EXPECT_TRUE(m.IsPlaying(loop));
    // The first 2000 frames after this fall inside the 0.1 s fade, the 4000 after them run past
    // its end. Only then may the voice be gone.
    m.Stop(loop, 0.1f);
    EXPECT_GT(Peak(Mix(m, 2000)), 0.f) << "fading, not cut";
    Mix(m, 4000);
    EXPECT_FALSE(m.IsPlaying(loop));
    EXPECT_EQ(Peak(Mix(m, 100)), 0.f);
}

TEST(Mixer, AGroupAtZeroIsSilentButItsVoicesPlayOn) {
    Mixer m;
    // It loops because the test mixes 10820 frames in all, far more than a 0.05 s tone lasts.
    // Without the loop the voice would end by itself and prove nothing about the group volume.
    const engine::VoiceId tune = m.Play(Tone(0.05f), {.loop = true, .group = engine::AudioGroup::Music});
    m.SetGroupVolume(engine::AudioGroup::Music, 0.f);
    Mix(m, 4410);   // the group's level slides down over 50 ms
    EXPECT_EQ(Peak(Mix(m, 1000)), 0.f);
    EXPECT_TRUE(m.IsPlaying(tune));
    m.SetGroupVolume(engine::AudioGroup::Music, 1.f);
    Mix(m, 4410);
    EXPECT_GT(Peak(Mix(m, 1000)), 0.3f);
}

TEST(Sequencer, ALoopHasTheSongsLengthAndWrapsItsLastNoteToTheStart) {
    engine::Song song;
    song.bpm = 120.f;
    song.beats = 4.f;
    engine::Track t;
    t.instrument.seconds = 1.f;
    t.instrument.envelope = {0.f, 0.f, 1.f, 0.f};
    // At 120 beats a minute a beat takes 0.5 s, so the song lasts 2 s. The note starts at 1.75 s
    // and runs to 2.25 s, and its last 0.25 s must be added at the start of the loop.
    t.notes = {{3.5f, 1.f, 0, 1.f}};   // rings half a beat past the end
    song.tracks = {t};
    const Sound s = engine::RenderSong(song);
    EXPECT_EQ(s.samples.size(), size_t(2 * Sound::kSampleRate));
    const float head = *std::max_element(s.samples.begin(), s.samples.begin() + 5000);
    EXPECT_GT(head, 0.3f) << "the tail came round to the start";
    // The rendered song is scaled so that its loudest sample meets the song's own peak value.
    EXPECT_NEAR(s.Peak(), song.peak, 1e-4f);
}

TEST(Wav, HeaderAndSamplesAreSixteenBitMono) {
    const auto dir = testing_support::FreshTempDir("sdwav");
    Sound s;
    s.samples = {0.f, 0.5f, -1.f, 2.f};   // out of range is clamped, not wrapped
    std::string error;
    ASSERT_TRUE(engine::WriteWav((dir / "t.wav").string(), s, error)) << error;
    std::ifstream in(dir / "t.wav", std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A header of 44 bytes, then four samples of two bytes each.
    ASSERT_EQ(b.size(), 44u + 8u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    // WAV stores the low byte first. The cast to short brings back the sign of negative samples.
    auto at = [&](size_t i) { return short(b[i] | (b[i + 1] << 8)); };
    EXPECT_EQ(at(22), 1);       // channels
    EXPECT_EQ(at(34), 16);      // bits
    // Sample i sits at byte 44 + 2i, so this is the second one. The scale is 32767 in both
    // directions: 0.5 gives 16383.5, rounded up to 16384, and -1 gives -32767 rather than -32768.
    EXPECT_EQ(at(46), 16384);   // 0.5
    EXPECT_EQ(at(48), -32767);
    EXPECT_EQ(at(50), 32767);
    // The writer does not create the folder that is absent; it returns false and fills in the
    // error text.
    EXPECT_FALSE(engine::WriteWav((dir / "missing" / "t.wav").string(), s, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}
