#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/Sounds.h"
#include "engine/audio/SoundBank.h"

// Every sound the game makes for itself is heard, is short enough for its
// job, and leaves headroom below full scale for the mixer.
TEST(Sounds, EverySoundIsAudibleOfSaneLengthAndNeverClips) {
    engine::SoundBank::Clear();
    content::RegisterSounds();
    const auto names = engine::SoundBank::Names();
    EXPECT_GE(names.size(), 16u);
    for (const std::string& name : names) {
        const engine::SoundPtr s = engine::SoundBank::Get(name);
        ASSERT_TRUE(s) << name;
        const bool tune = name.rfind("Music/", 0) == 0;
        EXPECT_GT(s->Rms(), 0.02f) << name;
        EXPECT_LT(s->Peak(), 0.95f) << name;
        EXPECT_GT(s->seconds(), 0.03) << name;
        EXPECT_LT(s->seconds(), tune ? 20.0 : 2.0) << name;
        for (float v : s->samples) ASSERT_TRUE(std::isfinite(v)) << name;
    }
    for (const char* looped : {"Music/Lobby", "Music/Round", "Sound/EngineHum"}) {
        const engine::SoundPtr s = engine::SoundBank::Get(looped);
        ASSERT_TRUE(s) << looped;
        EXPECT_LT(std::fabs(s->samples.back() - s->samples.front()), 0.1f) << looped << " jumps where it loops";
    }
    engine::SoundBank::Clear();
}
