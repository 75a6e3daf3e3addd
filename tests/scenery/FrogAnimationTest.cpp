/*
 * Runs the frog's splash effect in a small scene and counts its replays by the line it logs. The
 * fixture builds a map with the frog and the effect side by side, and the tests step fixed frames,
 * then look at the drop node, the animator's play count and the captured lines. FramesToReplay
 * finds the frame of the replay, so a test can stop just before it and then step onto it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"
#include "scenery/FrogAnimation.h"
#include "support/TestWorld.h"

using engine::Node;

namespace {
// Compared with the whole message, so it must equal the logged text exactly.
const std::string kLine = "青蛙动画";

struct FrogFixture : ::testing::Test {
    testing_support::TestWorld tw;
    std::vector<std::string> lines;
    int logId = 0;
    Node* map = nullptr;
    engine::Animator* animator = nullptr;

    void SetUp() override {
        logId = engine::Log::AddCallback([this](const std::string& m, const std::string&, engine::LogLevel level) {
            if (level == engine::LogLevel::Info) lines.push_back(m);
        });
        map = tw.world.CreateNode("Map");
        Node* frog = map->CreateChild("Frog");
        animator = frog->AddComponent<engine::Animator>();
        animator->AddClip({"idle", [](Node& n) { return engine::tween::Delay(n, 1.f); }});
        auto* splash = map->CreateChild("FrogSplash")->AddComponent<FrogAnimation>();
        splash->forgObj = frog;
        splash->dropPrefab = engine::MakeTemplate("Drop", [](Node& root) {
            // With playOnAwake off, an emitting drop proves that FrogAnimation started it.
            root.CreateChild("bo")->AddComponent<engine::ParticleEmitter>(engine::ParticleKind::Splash)->playOnAwake =
                false;
        });
    }
    // The callback captures this fixture and must be gone before the fixture is.
    void TearDown() override { engine::Log::RemoveCallback(logId); }

    engine::ParticleEmitter* drops() const {
        Node* bo = map->Find("FrogSplash/Drop/bo");
        return bo ? bo->GetComponent<engine::ParticleEmitter>() : nullptr;
    }
    long replays() const { return std::count(lines.begin(), lines.end(), kLine); }
};

// Frames of 1/60 s until their sum first reaches 13.6 s, summed as a frame clock sums them.
int FramesToReplay() {
    // 13.6 s is 816 frames on paper, but 1/60 is not exact in a float and the rounding adds up, so
    // the frames are counted by summing.
    float sum = 0.f;
    int n = 0;
    while (sum < FrogAnimation::kReplaySeconds) {
        sum += 1.f / 60.f;
        ++n;
    }
    return n;
}
}   // namespace

TEST_F(FrogFixture, StartPlacesTheDropEffectBesideTheFrogAndStartsIt) {
    tw.Frames(1);
    Node* drop = map->Find("FrogSplash/Drop");
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->localPosition(), glm::vec3(0.19f, 0.f, 4.f));
    ASSERT_NE(drops(), nullptr);
    EXPECT_TRUE(drops()->isEmitting());
}

TEST_F(FrogFixture, ReplaysOnTheFrameTheTimeReaches13Point6AndStartsOverFromZero) {
    const int n = FramesToReplay();
    const int playsBefore = animator->playCount();
    tw.Frames(n - 1);
    // Stopped by hand, so that emission after the next frame can only come from the replay.
    drops()->Stop(true);
    EXPECT_EQ(replays(), 0);
    tw.Frames(1);
    EXPECT_EQ(replays(), 1);
    EXPECT_EQ(animator->playCount(), playsBefore + 1);
    EXPECT_TRUE(drops()->isEmitting());
    // The overshoot is dropped: the next replay needs the whole 13.6 s again.
    tw.Frames(n - 1);
    EXPECT_EQ(replays(), 1);
    tw.Frames(1);
    EXPECT_EQ(replays(), 2);
}

TEST_F(FrogFixture, AMissingFrogOrEffectOnlySkipsThatPart) {
    // Neither the frog nor the drop prefab is set on this one.
    auto* lone = tw.world.CreateNode("Lone")->AddComponent<FrogAnimation>();
    (void)lone;
    tw.Frames(FramesToReplay());
    EXPECT_EQ(replays(), 2);   // the scene's frog and the lone one both still log
}
