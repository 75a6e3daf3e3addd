/*
 * Pushes raw events into a world's input and checks what the following frames report. A push is
 * only queued; it takes effect when the next frame runs. Event lists and the down and up answers
 * last for that one frame, while held keys, pressed pointers and an open composition stay until
 * something ends them. So the tests push, run a frame, and then read.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
// Records what one frame's Update sees, to prove events land in the frame after they were pushed.
struct Probe : Behaviour {
    // One entry per Update, so the index is the number of the frame since the probe started.
    std::vector<size_t> pointersPerFrame;
    std::vector<bool> backQuoteDown;
    void Update() override {
        auto& in = Input::Of(world());
        pointersPerFrame.push_back(in.pointerEvents().size());
        backQuoteDown.push_back(in.GetKeyDown(Key::BackQuote));
    }
};
}   // namespace

TEST(Input, EventsPushedBetweenFramesBelongToTheNextFrameOnly) {
    testing_support::TestWorld tw;
    auto* probe = tw.world.CreateNode("probe")->AddComponent<Probe>();
    auto& in = Input::Of(tw.world);
    // This frame runs before anything is pushed and gives the leading 0 and false expected below.
    tw.Frames(1);
    in.PushPointer(0, PointerEvent::Down, {10, 20});
    in.PushPointer(0, PointerEvent::Move, {15, 25});
    in.PushKey(Key::BackQuote, true);
    tw.Frames(2);
    // The second frame sees the Down and the Move together; the third shows that they are not
    // delivered again.
    EXPECT_EQ(probe->pointersPerFrame, (std::vector<size_t>{0, 2, 0}));
    EXPECT_EQ(probe->backQuoteDown, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(in.GetKey(Key::BackQuote));   // still held
    EXPECT_EQ(in.mousePosition(), glm::vec2(15, 25));
}

TEST(Input, PointersAreTrackedByIdUntilTheyGoUp) {
    testing_support::TestWorld tw;
    auto& in = Input::Of(tw.world);
    in.PushPointer(0, PointerEvent::Down, {1, 1});
    in.PushPointer(3, PointerEvent::Down, {5, 5});
    in.PushPointer(3, PointerEvent::Move, {6, 7});
    in.PushPointer(9, PointerEvent::Move, {0, 0});   // a move without a press tracks nothing
    tw.Frames(1);
    ASSERT_EQ(in.pointerCount(), 2);
    // pointer() takes an index, not an id: index 1 is the second pointer pressed, whose id is 3.
    EXPECT_EQ(in.pointer(1).id, 3);
    EXPECT_EQ(in.pointer(1).position, glm::vec2(6, 7));
    EXPECT_FALSE(in.IsPointerDown(9));
    in.PushPointer(0, PointerEvent::Up, {1, 1});
    tw.Frames(1);
    EXPECT_EQ(in.pointerCount(), 1);
    EXPECT_TRUE(in.IsPointerDown(3));
}

TEST(Input, KeyRepeatIsNotANewPressAndAReleaseIsReportedOnce) {
    testing_support::TestWorld tw;
    auto& in = Input::Of(tw.world);
    in.PushKey(Key::Space, true);
    tw.Frames(1);
    // The frame of the first press is over, so GetKeyDown could only be true here because of the
    // repeat.
    in.PushKey(Key::Space, true, /*repeat*/ true);
    tw.Frames(1);
    EXPECT_FALSE(in.GetKeyDown(Key::Space));
    EXPECT_TRUE(in.GetKey(Key::Space));
    in.PushKey(Key::Space, false);
    tw.Frames(1);
    EXPECT_TRUE(in.GetKeyUp(Key::Space));
    tw.Frames(1);
    EXPECT_FALSE(in.GetKeyUp(Key::Space));
}

TEST(Input, CompositionLastsUntilTextIsCommitted) {
    testing_support::TestWorld tw;
    auto& in = Input::Of(tw.world);
    in.PushComposition("ni", 2);
    tw.Frames(1);
    EXPECT_EQ(in.composition(), "ni");
    // A frame without events must leave the composition as it is.
    tw.Frames(1);
    EXPECT_EQ(in.composition(), "ni");
    in.PushText("\xe4\xbd\xa0");
    tw.Frames(1);
    EXPECT_EQ(in.composition(), "");
    ASSERT_EQ(in.textEvents().size(), 1u);
    EXPECT_EQ(in.textEvents()[0].type, TextEvent::Commit);
}

TEST(Input, LosingFocusReleasesWhatWasHeld) {
    testing_support::TestWorld tw;
    auto& in = Input::Of(tw.world);
    in.PushPointer(0, PointerEvent::Down, {4, 4});
    in.PushKey(Key::W, true);
    tw.Frames(1);
    in.PushPointer(0, PointerEvent::Move, {8, 8});   // queued before focus went: dropped
    // The releases arrive as ordinary events in the next frame: one Up for pointer 0 and a key-up
    // for W, so code waiting for a release gets one.
    in.ReleaseAll();
    tw.Frames(1);
    ASSERT_EQ(in.pointerEvents().size(), 1u);
    EXPECT_EQ(in.pointerEvents()[0].type, PointerEvent::Up);
    EXPECT_EQ(in.pointerCount(), 0);
    EXPECT_TRUE(in.GetKeyUp(Key::W));
    EXPECT_EQ(in.acceleration(), glm::vec3(0.f));
}
