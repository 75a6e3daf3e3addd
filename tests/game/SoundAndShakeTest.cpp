/*
 * Tests what the player hears and feels without a sound device. Listen swaps the world's audio
 * output for a memory buffer and registers one plain tone under the names a test needs, so the
 * tests can compare peaks, tune names or voice counts. BumpPeak stages a collision of two cars on
 * top of it, while the other tests step a whole game and look again after at least one frame. The
 * sound bank is shared by the process and outlives each fixture's world, so whoever calls Listen
 * clears it when done.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "ads/LocalAdClient.h"
#include "ads/MyAppStart.h"
#include "data/SaveManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Synth.h"
#include "engine/audio/Vibration.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/GameFixture.h"
#include "game/GameManager.h"
#include "game/PlayerCar.h"
#include "game/SoundDirector.h"

namespace {

using game_test::CarFixture;
using game_test::GameFixture;

// Both bump sounds are the same steady tone here, so what is heard is the
// volume the push chose and nothing else.
engine::BufferAudioOutput* Listen(engine::World& world,
                                  std::initializer_list<const char*> names = {
                                      "Sound/Bump", "Sound/BumpHard", "Sound/Splash", "Music/Lobby", "Music/Round"}) {
    // Tones left by an earlier caller would stay audible, so a short list such as the hum alone
    // works only on an emptied bank.
    engine::SoundBank::Clear();
    auto tone = [] {
        engine::Sound s;
        engine::synth::Tone t;
        t.seconds = 0.3f;
        t.frequency = 300.f;
        t.gain = 0.9f;
        t.envelope = {0.f, 0.f, 1.f, 0.f};
        engine::synth::Add(s, 0.f, t);
        return s;
    };
    for (const char* name : names) engine::SoundBank::Register(name, tone);
    auto out = std::make_unique<engine::BufferAudioOutput>();
    // The pointer is taken before the move, which leaves out empty. The audio system owns the
    // buffer from then on, so the pointer must not be used after the world is gone.
    engine::BufferAudioOutput* raw = out.get();
    engine::AudioSystem::Of(world).SetOutput(std::move(out));
    return raw;
}

// The rigid body has to sit on the car's own node, as the result is dereferenced without a check.
engine::RigidBody& Body(Car* c) { return *c->node().GetComponent<engine::RigidBody>(); }

// Drives b into a until they touch; returns the peak heard over the bump.
float BumpPeak(bool tailHit, bool soundOn) {
    CarFixture f;
    engine::BufferAudioOutput* out = Listen(f.world);
    engine::AudioSystem::Of(f.world).SetSoundOn(soundOn);
    Car* a = f.AddCar("a", {0.f, 0.f, 0.f}, 0.f);
    // For a tail hit both cars have heading 0 and b starts 1.6 behind a on z. For a side hit b
    // starts 1.6 away on x, is turned to 90 degrees and moves along x.
    Car* b = tailHit ? f.AddCar("b", {0.f, 0.f, -1.6f}, 0.f) : f.AddCar("b", {-1.6f, 0.f, 0.f}, 90.f);
    const glm::vec3 vb = tailHit ? glm::vec3(0.f, 0.f, 4.f) : glm::vec3(4.f, 0.f, 0.f);
    f.StepPhysics(2);
    // Drops whatever was recorded while the cars settled, so the peak covers the bump alone.
    out->Clear();
    // The speed is set anew before each step, so b arrives at 4 units/s whatever its own driving
    // or friction does. The loop ends on the first step that sets a's disableAuto, which serves as
    // the sign of contact, or after 200 steps.
    for (int i = 0; i < 200 && !a->disableAuto; ++i) {
        Body(b).SetVelocity(vb);
        f.StepPhysics(1);
    }
    // A fatal assertion needs a function returning void, so this one only records the failure and
    // the bank is still cleared below.
    EXPECT_TRUE(a->disableAuto) << "the cars never touched";
    f.Seconds(0.1);
    engine::SoundBank::Clear();
    return out->Peak();
}

}   // namespace

// The pushes differ by 9.6 / 6 = 1.6 times, and asking for 1.3 leaves room for a volume that does
// not grow in strict proportion. With the switch off the peak must be exactly 0.
TEST(BumpSound, IsLouderForAHarderPushAndSilentWithTheSoundSwitchOff) {
    const float side = BumpPeak(false, true);   // a push of 6 each way
    const float tail = BumpPeak(true, true);    // 9.6 for the car hit in its tail
    EXPECT_GT(side, 0.1f);
    EXPECT_GT(tail, 1.3f * side);
    EXPECT_LT(tail, 1.f);
    EXPECT_EQ(BumpPeak(true, false), 0.f);
}

TEST(PlayerFeedback, TheShakeSwitchTurnsTheCameraShakeAndTheVibrationOnAndOff) {
    GameFixture f;
    PlayerCar* player = f.player();
    ASSERT_TRUE(player);
    engine::Vibration& vibration = engine::Vibration::Of(f.world);
    engine::Node& cam = engine::Camera::main()->node();

    f.save->SaveShake(true);   // shaking off
    player->FeelBump(8.f);
    player->FeelFall();
    EXPECT_EQ(vibration.requestCount(), 0u);
    EXPECT_EQ(player->cameraShake().amplitude(), 0.f);

    // The saved flag is inverted: false turns shaking on. No request was counted while it was off,
    // so the two bumps below bring the count to exactly 2.
    f.save->SaveShake(false);
    const glm::vec3 still = cam.position();
    player->FeelBump(4.f);
    // Kept as a number because the next bump replaces the last request.
    const float weak = vibration.lastRequest().strength;
    player->FeelBump(10.f);
    EXPECT_EQ(vibration.requestCount(), 2u);
    EXPECT_GT(vibration.lastRequest().strength, weak) << "a harder push buzzes harder";
    const float bumpSeconds = vibration.lastRequest().seconds;
    EXPECT_GT(player->cameraShake().amplitude(), 0.f);
    // The amplitude rises at once, but the camera is compared only after a frame has run.
    f.Frame();
    EXPECT_NE(cam.position(), still) << "the camera shook";
    f.Seconds(1.0);
    EXPECT_EQ(player->cameraShake().amplitude(), 0.f);
    EXPECT_NEAR(glm::length(cam.position() - still), 0.f, 1e-4f) << "a still camera comes back to where it was";

    player->FeelFall();
    EXPECT_GT(vibration.lastRequest().seconds, bumpSeconds) << "a fall buzzes longer than a bump";
}

TEST(SoundDirector, TunesFollowTheRoundTheSwitchesAndTheAdCard) {
    GameFixture f;
    Listen(f.world);
    engine::AudioSystem& audio = engine::AudioSystem::Of(f.world);
    LocalAdClient& ads = LocalAdClient::Of(f.world);
    ads.options().houseAd = true;
    f.mainScene->CreateChild("MyAppStart")->AddComponent<MyAppStart>();
    f.mainScene->CreateChild("SoundDirector")->AddComponent<SoundDirector>();
    // The new components need a frame before the director has chosen a tune.
    f.Frame();
    EXPECT_EQ(audio.music(), "Music/Lobby");

    // Both flags mean off, so true silences. They are set back before the round starts, and the
    // frames that follow carry the change to the audio system.
    f.save->SaveMusicOff(true);
    f.save->SaveSoundOff(true);
    f.Frame();
    EXPECT_FALSE(audio.musicOn());
    EXPECT_FALSE(audio.soundOn());
    f.save->SaveMusicOff(false);
    f.save->SaveSoundOff(false);

    f.PressPlay();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStatePlaying; }, 10.0));
    EXPECT_EQ(audio.music(), "Music/Round");
    f.gm->DebugVictory();
    // A victory passes through its own state before the result, so the test waits for the result
    // instead of expecting it on the next frame.
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateResult; }, 20.0));
    f.Frame();
    EXPECT_EQ(audio.music(), "Music/Lobby");
    f.PressContinue();
    ASSERT_TRUE(f.RunUntil([&] { return ads.isShowing(); }, 5.0));
    f.Frame();
    EXPECT_EQ(audio.music(), "") << "no music over the advertisement";
    ads.Close();
    f.Frame();
    EXPECT_EQ(audio.music(), "Music/Lobby");

    // The video is shown only once it reports ready, and loading takes some frames.
    ads.LoadRewardedVideo();
    ASSERT_TRUE(f.RunUntil([&] { return ads.IsRewardedVideoReady(); }, 5.0));
    ads.ShowRewardedVideo();
    ASSERT_TRUE(f.RunUntil([&] { return ads.isVideoShowing(); }, 2.0));
    f.Frame();
    EXPECT_EQ(audio.music(), "") << "no music over a rewarded video";
    ads.CloseVideo();
    f.Frame();
    EXPECT_EQ(audio.music(), "Music/Lobby");
    engine::SoundBank::Clear();
}

TEST(EngineHum, PlaysUnderThePlayersCarWhileItDrivesAndStopsWhenTheRoundIsOver) {
    GameFixture f;
    Listen(f.world, {"Sound/EngineHum"});   // the hum alone, so no bump is counted as a voice
    engine::Mixer& mixer = engine::AudioSystem::Of(f.world).mixer();
    f.Frame();
    EXPECT_EQ(mixer.voiceCount(engine::AudioGroup::Effects), 0) << "no hum in the lobby";
    f.PressPlay();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStatePlaying; }, 10.0));
    f.Seconds(0.5);
    EXPECT_EQ(mixer.voiceCount(engine::AudioGroup::Effects), 1);
    f.gm->DebugVictory();
    ASSERT_TRUE(f.RunUntil([&] { return f.gm->gameState == GameStateResult; }, 20.0));
    f.Seconds(0.5);
    EXPECT_EQ(mixer.voiceCount(engine::AudioGroup::Effects), 0);
    engine::SoundBank::Clear();
}
