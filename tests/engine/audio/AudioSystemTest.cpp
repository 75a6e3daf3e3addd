/*
 * Plays short tones through an engine::AudioSystem whose output is a memory buffer, and judges the
 * result by the loudest sample that lands there during a stretch of game time. The sounds come
 * from factories in a SoundBank that is reached without a world, so every Listening clears it on
 * the way in and out. Nothing reaches the buffer until the world is stepped, so each check sets a
 * state, runs some time and then reads the peak or the voice count. The last test covers vibration
 * requests in the same kind of world.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"
#include "engine/audio/Vibration.h"
#include "engine/core/Application.h"
#include "support/TestWorld.h"

namespace {

engine::Sound Steady(float seconds, float hz) {
    engine::Sound s;
    engine::synth::Tone t;
    t.seconds = seconds;
    t.frequency = hz;
    t.gain = 0.8f;
    t.envelope = {0.f, 0.f, 1.f, 0.f};
    engine::synth::Add(s, 0.f, t);
    return s;
}

// A world that listens through the buffer output, with a short beep and two tunes.
struct Listening : testing_support::TestWorld {
    Listening() {
        engine::SoundBank::Clear();
        engine::SoundBank::Register("Sound/Beep", [] { return Steady(0.3f, 600.f); });
        engine::SoundBank::Register("Music/A", [] { return Steady(2.f, 220.f); });
        engine::SoundBank::Register("Music/B", [] { return Steady(2.f, 330.f); });
        // The raw pointer has to be taken before the move: the audio system owns the output from
        // then on, and the fixture only looks into it.
        auto out = std::make_unique<engine::BufferAudioOutput>();
        buffer = out.get();
        audio.SetOutput(std::move(out));
    }
    ~Listening() { engine::SoundBank::Clear(); }
    // Clearing first limits the peak to the stretch just run. The call also uses up game time, so
    // a bare PeakOver(0.1) serves to let a fade pass before the measurement that counts.
    float PeakOver(double seconds) {
        buffer->Clear();
        Seconds(seconds);
        return buffer->Peak();
    }
    // Set by its initialiser, after the base class has built the world and before the constructor
    // body uses it.
    engine::AudioSystem& audio = engine::AudioSystem::Of(world);
    engine::BufferAudioOutput* buffer = nullptr;
};

}   // namespace

TEST(AudioSystem, SwitchesAndTheRunsMuteDecideWhatIsHeard) {
    Listening l;
    EXPECT_NE(l.audio.Play("Sound/Beep"), 0u);
    EXPECT_GT(l.PeakOver(0.2), 0.2f);

    l.audio.SetSoundOn(false);   // while the beep still sounds: it slides out within 50 ms
    EXPECT_LT(l.PeakOver(0.1), 0.7f);
    // An id of 0 means that no voice was started.
    EXPECT_EQ(l.audio.Play("Sound/Beep"), 0u);
    EXPECT_EQ(l.PeakOver(0.5), 0.f);

    l.audio.SetSoundOn(true);
    l.audio.SetMuted(true);
    EXPECT_EQ(l.audio.Play("Sound/Beep"), 0u);
    // The tune is accepted while muted, though nothing is heard of it. That is what the later
    // checks rely on, as PlayMusic is not called again.
    l.audio.PlayMusic("Music/A", 0.f);
    EXPECT_EQ(l.PeakOver(0.5), 0.f);

    l.audio.SetMuted(false);
    l.audio.SetMusicOn(false);
    l.PeakOver(0.1);   // a playing tune slides out rather than click
    EXPECT_EQ(l.PeakOver(0.5), 0.f);
    l.audio.SetMusicOn(true);
    // Gives the level time to rise again, so that the next window measures the tune and not its
    // slide.
    l.PeakOver(0.1);
    EXPECT_GT(l.PeakOver(0.2), 0.2f) << "the tune played on, unheard, and is heard again";

    EXPECT_EQ(l.audio.Play("Sound/Unknown"), 0u);
}

TEST(AudioSystem, TunesCrossfadeAndAnEmptyNameFadesTheMusicOut) {
    Listening l;
    auto& mixer = l.audio.mixer();
    l.audio.PlayMusic("Music/A", 0.5f);
    l.Seconds(1.0);
    l.audio.PlayMusic("Music/A", 0.5f);   // the same tune again changes nothing
    EXPECT_EQ(mixer.voiceCount(engine::AudioGroup::Music), 1);
    l.audio.PlayMusic("Music/B", 0.5f);
    // Half of the 0.5 s fade. With the next 0.5 s the total is 0.75 s, past its end, so the voice
    // of Music/A must be gone.
    l.Seconds(0.25);
    EXPECT_EQ(mixer.voiceCount(engine::AudioGroup::Music), 2) << "both are heard halfway through the fade";
    l.Seconds(0.5);
    EXPECT_EQ(mixer.voiceCount(engine::AudioGroup::Music), 1);
    EXPECT_EQ(l.audio.music(), "Music/B");
    l.audio.PlayMusic("", 0.3f);
    l.Seconds(0.5);
    EXPECT_EQ(mixer.voiceCount(engine::AudioGroup::Music), 0);
    EXPECT_EQ(l.PeakOver(0.2), 0.f);
}

TEST(AudioSystem, TheBackgroundSilencesEverythingUntilTheAppReturns) {
    Listening l;
    l.audio.PlayMusic("Music/A", 0.f);
    EXPECT_GT(l.PeakOver(0.2), 0.2f);
    engine::Application::SetPaused(l.world, true);
    // Exactly zero from the first sample after the pause: unlike the music switch, it gets no
    // spare window to slide out.
    EXPECT_EQ(l.PeakOver(0.5), 0.f);
    EXPECT_TRUE(l.audio.paused());
    engine::Application::SetPaused(l.world, false);
    EXPECT_GT(l.PeakOver(0.2), 0.2f);
}

TEST(AudioSystem, FarSoundsAreQuieterAndASilentWorldSynthesisesNothing) {
    Listening l;
    // The origin lies about 44.7 units from here (the root of 40² + 20²) and still counts as near,
    // at full volume. The point at z = 80 is about 107.7 units away and falls below half.
    l.audio.SetListener({0.f, 40.f, -20.f});
    EXPECT_EQ(l.audio.Attenuation({0.f, 0.f, 0.f}), 1.f);
    EXPECT_LT(l.audio.Attenuation({0.f, 0.f, 80.f}), 0.5f);
    EXPECT_GE(l.audio.Attenuation({0.f, 0.f, 5000.f}), engine::AudioSystem::kMinAttenuation);
    l.audio.PlayAt("Sound/Beep", {0.f, 0.f, 0.f});
    const float near = l.PeakOver(0.1);
    // Together with the 0.1 s just measured this outlasts the 0.3 s beep, so the near one cannot
    // add to the far one.
    l.Seconds(0.5);
    l.audio.PlayAt("Sound/Beep", {0.f, 0.f, 80.f});
    EXPECT_LT(l.PeakOver(0.1), 0.6f * near);

    // This world is given no output. Play must then return 0 without calling the factory, which
    // the counter would show.
    testing_support::TestWorld silent;
    int made = 0;
    engine::SoundBank::Register("Sound/Counted", [&made] {
        ++made;
        return Steady(0.1f, 500.f);
    });
    EXPECT_EQ(engine::AudioSystem::Of(silent.world).Play("Sound/Counted"), 0u);
    EXPECT_EQ(made, 0);
}

TEST(Vibration, KeepsTheLastRequestAndPassesItToTheDevice) {
    testing_support::TestWorld w;
    engine::Vibration& v = engine::Vibration::Of(w.world);
    int felt = 0;
    v.SetSink([&felt](const engine::Vibration::Request&) { ++felt; });
    // A strength of 1.5 is above the range and is kept as 1.
    v.Vibrate(1.5f, 0.2f);
    EXPECT_EQ(v.requestCount(), 1u);
    EXPECT_EQ(v.lastRequest().strength, 1.f);
    EXPECT_EQ(felt, 1);
}
