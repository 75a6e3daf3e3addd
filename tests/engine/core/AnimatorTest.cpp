/*
 * Plays a one-second hop on a node and reads the node's height to see where in the clip the
 * Animator is. The fixture builds the node, and stepping the test world then moves the tween.
 * Besides the height, the tests use the play count to tell a restart or a loop from a clip that
 * simply runs on.
 */
#include <gtest/gtest.h>

#include "engine/core/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
// A hop: up one unit over one second, linear, starting from the ground.
AnimationClip Hop(bool loop = false) {
    return {"hop",
            [](Node& root) {
                // Puts the node back on the ground each time the clip is built. Without it a
                // second run would start from the height the first one had reached.
                root.SetLocalPosition({0.f, 0.f, 0.f});
                TweenPtr t = tween::LocalMove(root, {0.f, 1.f, 0.f}, 1.f);
                t->SetEase(Ease::Linear);
                return t;
            },
            loop};
}

struct AnimatorFixture : ::testing::Test {
    testing_support::TestWorld tw;
    Node* frog = nullptr;
    Animator* animator = nullptr;

    void Make(bool playOnEnable, bool loop = false) {
        frog = tw.world.CreateNode("frog");
        // Kept inactive while the Animator is set up: activation is what starts the default clip,
        // so playOnEnable and the clips must be in place by then.
        frog->SetActive(false);
        animator = frog->AddComponent<Animator>();
        animator->playOnEnable = playOnEnable;
        animator->AddClip(Hop(loop));
        // Clip 1 has no function to build a tween, which makes it a clip of no length.
        animator->AddClip({"idle", nullptr});
        frog->SetActive(true);
    }
};
}   // namespace

TEST_F(AnimatorFixture, DefaultClipPlaysOnActivationAndEndsAfterOneCycle) {
    Make(true);
    EXPECT_TRUE(animator->isPlaying());
    EXPECT_EQ(animator->currentClip(), "hop");
    tw.Seconds(0.5);
    EXPECT_NEAR(frog->localPosition().y, 0.5f, 0.03f);
    tw.Seconds(0.6);
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_FLOAT_EQ(frog->localPosition().y, 1.f);
}

TEST_F(AnimatorFixture, PlayingAgainRestartsTheCycleFromItsFirstFrame) {
    Make(false);
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_TRUE(animator->Play(0));
    tw.Seconds(0.8);
    EXPECT_TRUE(animator->Play("hop"));
    tw.Frames(1);
    // One frame into the new cycle the node is back near the ground; carrying on from 0.8 s would
    // leave it above 0.8.
    EXPECT_LT(frog->localPosition().y, 0.05f);
    tw.Seconds(0.9);
    EXPECT_TRUE(animator->isPlaying());   // the first cycle would have ended by now
    EXPECT_EQ(animator->playCount(), 2);
}

TEST_F(AnimatorFixture, LoopingClipStartsAgainAndStopsWithItsNode) {
    Make(true, /*loop=*/true);
    tw.Seconds(2.5);
    EXPECT_TRUE(animator->isPlaying());
    // Cycles begin at about 0, 1 and 2 seconds, and each begin counts as a play.
    EXPECT_EQ(animator->playCount(), 3);
    frog->SetActive(false);
    EXPECT_FALSE(animator->isPlaying());
    const float y = frog->localPosition().y;
    tw.Seconds(0.5);
    EXPECT_FLOAT_EQ(frog->localPosition().y, y);
}

TEST_F(AnimatorFixture, UnknownClipsAreRefusedAndTheCurrentOneKeepsPlaying) {
    Make(true);
    EXPECT_FALSE(animator->Play("swim"));
    EXPECT_FALSE(animator->Play(7));
    EXPECT_TRUE(animator->isPlaying());
    EXPECT_TRUE(animator->Play("idle"));   // a clip of no length ends on the next tween step
    tw.Frames(1);
    EXPECT_FALSE(animator->isPlaying());
}
