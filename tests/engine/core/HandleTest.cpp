/*
 * Checks that handles turn into null by themselves once their node or behaviour is gone.
 * Destruction waits for the end of the frame, so each test steps one frame between the request and
 * the check.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
class Marker : public Behaviour {};
}   // namespace

TEST(Handle, HandlesToADestroyedNodeAndItsBehaviourCompareEqualToNone) {
    testing_support::TestWorld tw;
    Node* n = tw.world.CreateNode("car");
    Node* child = n->CreateChild("body");
    NodeHandle hn = n, hc = child;
    Handle<Marker> hb = child->AddComponent<Marker>();
    EXPECT_TRUE(hn && hc && hb);
    // Only the parent is named; the child and its behaviour go with it, so all three handles must
    // become null.
    tw.world.Destroy(n);
    EXPECT_TRUE(hn);   // still there until the end of the frame
    tw.Frames(1);
    EXPECT_EQ(hn, nullptr);
    EXPECT_EQ(hc, nullptr);
    EXPECT_EQ(hb, nullptr);
    EXPECT_EQ(hb.get(), nullptr);
}

TEST(Handle, DestroyingOneBehaviourLeavesTheNode) {
    testing_support::TestWorld tw;
    Node* n = tw.world.CreateNode("car");
    Handle<Marker> hb = n->AddComponent<Marker>();
    tw.world.Destroy(hb.get());
    tw.Frames(1);
    EXPECT_EQ(hb, nullptr);
    EXPECT_EQ(n->GetComponent<Marker>(), nullptr);
    // The node is still the only root: removing its behaviour did not take it along.
    EXPECT_EQ(tw.world.roots().size(), 1u);
}
