/*
 * Checks that tweens bound to a node follow the world's time, land exactly on their end values and
 * report completion. Delays and callbacks are set right after a tween is created, before a frame
 * can advance it. Each test then steps simulated seconds and looks at the node at moments chosen
 * to fall between the expected events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

using namespace engine;

TEST(Tween, ReachesItsEndValueExactlyWithTheDefaultEase) {
    testing_support::TestWorld tw;
    Node* n = tw.world.CreateNode("n");
    n->SetLocalPosition({0.1f, 0.2f, 0.3f});
    bool done = false;
    tween::LocalMove(*n, {1.7f, -3.3f, 9.1f}, 0.5f)->OnComplete([&] { done = true; });
    tween::Scale(*n, 1.2f, 0.15f);
    tw.Seconds(0.25);
    // Compared without a tolerance: the last step has to give the end value itself, since start +
    // (end - start) can round to a neighbouring float. At 0.25 s the 0.15 s scale is over and the
    // 0.5 s move is not.
    EXPECT_EQ(n->localScale(), glm::vec3(1.2f));
    EXPECT_FALSE(done);
    tw.Seconds(0.3);
    EXPECT_TRUE(done);
    EXPECT_EQ(n->localPosition(), glm::vec3(1.7f, -3.3f, 9.1f));
}

TEST(Tween, EasesHaveExactEndsAndTheirShape) {
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InQuint, Ease::OutQuart, Ease::OutCirc, Ease::InOutSine}) {
        EXPECT_EQ(Evaluate(e, 0.f), 0.f);
        EXPECT_EQ(Evaluate(e, 1.f), 1.f);
    }
    // 0.5 to the fifth power is 0.03125. The two Out curves below are 1 - 0.5^2 = 0.75 and 1 -
    // 0.5^4 = 0.9375.
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuint, 0.5f), 0.03125f);   // slow start
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuart, 0.5f), 0.9375f);
}

TEST(Tween, SequenceRunsStepsInOrderWithCallbacksAndKeepsAliveWhenAsked) {
    testing_support::TestWorld tw;
    Node* n = tw.world.CreateNode("n");
    std::vector<std::string> order;
    float value = 0.f;
    auto seq = tween::NewSequence(*n);
    // Keeps the sequence after its last step, which the later Append relies on.
    seq->SetAutoKill(false);
    auto up = tween::Scale(*n, 1.2f, 0.2f);
    up->OnComplete([&] { order.push_back("up"); });
    seq->Append(up).AppendCallback([&] { order.push_back("mid"); });
    auto down = tween::Scale(*n, 1.f, 0.1f);
    down->OnComplete([&] { order.push_back("down"); });
    seq->Append(down);
    tw.Seconds(0.1);
    EXPECT_TRUE(order.empty());
    EXPECT_GT(n->localScale().x, 1.f);
    // In total 0.4 s, past the 0.2 s and 0.1 s steps together.
    tw.Seconds(0.3);
    EXPECT_EQ(order, (std::vector<std::string>{"up", "mid", "down"}));
    EXPECT_EQ(n->localScale(), glm::vec3(1.f));
    // Finished but kept: a later step still plays.
    seq->Append(tween::Float(*n, 460.f, 500.f, 0.6f, [&](float v) { value = v; }));
    tw.Seconds(0.7);
    EXPECT_EQ(value, 500.f);
}

TEST(Tween, KillingANodesTweensStopsThemWithoutCallbacks) {
    testing_support::TestWorld tw;
    Node* n = tw.world.CreateNode("n");
    bool called = false;
    tween::LocalMove(*n, {10, 0, 0}, 1.f)->OnComplete([&] { called = true; });
    tween::Delay(*n, 0.1f)->OnComplete([&] { called = true; });
    tw.Seconds(0.05);
    tween::Kill(*n);
    // Killing leaves the node partway, neither back at its start nor moved on to its end.
    const glm::vec3 at = n->localPosition();
    tw.Seconds(2.0);
    EXPECT_FALSE(called);
    EXPECT_EQ(n->localPosition(), at);
    EXPECT_EQ(tw.world.tweens().count(), 0u);
}

TEST(Tween, ZeroLengthTweensWithDelaysChainOnCompletion) {
    testing_support::TestWorld tw;
    Node* n = tw.world.CreateNode("n");
    std::vector<double> times;
    tween::Scale(*n, 0.f, 0.f)->SetDelay(0.1f).OnComplete([&] {
        times.push_back(tw.world.time());
        // Created inside the first callback, so its delay counts from about 0.1 s and it fires
        // near 0.2 s. The checks at 0.15 s and 0.25 s fall on either side of that.
        tween::Scale(*n, 1.f, 0.f)->SetDelay(0.1f).OnComplete([&] { times.push_back(tw.world.time()); });
    });
    tw.Seconds(0.15);
    EXPECT_EQ(n->localScale(), glm::vec3(0.f));
    tw.Seconds(0.1);
    EXPECT_EQ(n->localScale(), glm::vec3(1.f));
    ASSERT_EQ(times.size(), 2u);
}
