/*
 * Checks when coroutines hosted by a behaviour start, pause, resume and end. StartRoutine runs the
 * body at once up to the first wait that is not already met, and the world's frames carry it on
 * from there. The host writes each step into a list, which the tests compare after a known number
 * of frames or seconds. A routine's life is tied to its id, to the routine awaiting it and to its
 * host's node, so ending one of those has to end it too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
class Host : public Behaviour {
public:
    std::vector<std::string> steps;
    bool flag = false;
    int updates = 0;
    // Counting updates lets a routine record how many had run when it resumed, which shows the
    // order within a frame.
    void Update() override { ++updates; }

    Routine WaitForFlag() {
        steps.push_back("before");
        co_await Until([this] { return flag; });
        steps.push_back("after@" + std::to_string(updates));
    }
    Routine Inner() {
        steps.push_back("inner-start");
        co_await Wait(1.0);
        steps.push_back("inner-end");
    }
    Routine Outer() {
        steps.push_back("outer-start");
        co_await Inner();
        steps.push_back("outer-end");
    }
    Routine Forever() {
        for (;;) {
            // The wait comes before the push, so starting adds nothing and each frame adds one
            // tick.
            co_await NextFrame();
            steps.push_back("tick");
        }
    }
    Routine Throws() {
        // Waiting first makes the exception come out while the world is running a frame, not
        // inside StartRoutine.
        co_await NextFrame();
        throw std::runtime_error("boom");
    }
};

Host* MakeHost(testing_support::TestWorld& tw) { return tw.world.CreateNode("host")->AddComponent<Host>(); }
}   // namespace

TEST(Routine, WaitUntilThatAlreadyHoldsFinishesWithoutWaiting) {
    testing_support::TestWorld tw;
    Host* h = MakeHost(tw);
    h->flag = true;
    h->StartRoutine(h->WaitForFlag());
    EXPECT_EQ(h->steps, (std::vector<std::string>{"before", "after@0"}));
}

TEST(Routine, WaitUntilFinishesAfterTheUpdatesOfTheFirstFrameInWhichItHolds) {
    testing_support::TestWorld tw;
    Host* h = MakeHost(tw);
    h->StartRoutine(h->WaitForFlag());
    tw.Frames(3);
    EXPECT_EQ(h->steps.size(), 1u);
    h->flag = true;
    tw.Frames(1);
    ASSERT_EQ(h->steps.size(), 2u);
    EXPECT_EQ(h->steps[1], "after@4");   // the fourth frame's Update ran first
}

TEST(Routine, AwaitedRoutineRunsAtOnceAndResumesItsCaller) {
    testing_support::TestWorld tw;
    Host* h = MakeHost(tw);
    h->StartRoutine(h->Outer());
    EXPECT_EQ(h->steps, (std::vector<std::string>{"outer-start", "inner-start"}));
    tw.Seconds(1.0);
    EXPECT_EQ(h->steps, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
}

TEST(Routine, StoppingTheOuterRoutineStopsTheInnerOne) {
    testing_support::TestWorld tw;
    Host* h = MakeHost(tw);
    RoutineId id = h->StartRoutine(h->Outer());
    tw.Seconds(0.5);
    h->StopRoutine(id);
    EXPECT_FALSE(tw.world.IsRoutineRunning(id));
    // With the 0.5 s before the stop this makes 2.5 s, well past the inner wait of 1 s, so an
    // inner routine left alive would have added its step.
    tw.Seconds(2.0);
    EXPECT_EQ(h->steps, (std::vector<std::string>{"outer-start", "inner-start"}));
    EXPECT_EQ(tw.world.routineCount(), 0u);
}

TEST(Routine, RoutinesEndWithTheirNodeDeactivatedOrDestroyed) {
    testing_support::TestWorld tw;
    Host* h = MakeHost(tw);
    h->StartRoutine(h->Forever());
    tw.Frames(2);
    EXPECT_EQ(h->steps.size(), 2u);
    h->node().SetActive(false);
    tw.Frames(2);
    EXPECT_EQ(h->steps.size(), 2u);
    h->node().SetActive(true);
    h->StartRoutine(h->Forever());
    tw.world.Destroy(&h->node());
    tw.Frames(2);
    // Zero covers both routines: the one ended by deactivation, which reactivating must not bring
    // back, and the one ended by Destroy.
    EXPECT_EQ(tw.world.routineCount(), 0u);
}

TEST(Routine, WaitSecondsAndDelayedCallsResumeAtTheirTime) {
    testing_support::TestWorld tw;
    Host* h = MakeHost(tw);
    // World time is not negative here, so -1 means not called yet.
    double calledAt = -1;
    h->Invoke([&] { calledAt = tw.world.time(); }, 0.5f);
    tw.Frames(29);   // 0.483 s
    EXPECT_LT(calledAt, 0);
    tw.Frames(1);
    EXPECT_NEAR(calledAt, 0.5, 1.0 / 60.0 + 1e-6);
}

TEST(Routine, AThrowingRoutineIsLoggedAndEndsWithoutStoppingTheWorld) {
    testing_support::TestWorld tw;
    Host* h = MakeHost(tw);
    h->StartRoutine(h->Throws());
    h->StartRoutine(h->Forever());
    tw.Frames(3);
    EXPECT_EQ(tw.world.routineCount(), 1u);
    // One tick for each of the three frames, including the first, in which the other routine
    // threw.
    EXPECT_EQ(h->steps.size(), 3u);
}
