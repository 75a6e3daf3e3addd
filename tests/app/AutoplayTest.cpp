// The built-in player's rule for giving up: it must reach the sea whatever
// holds it.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "app/Autoplay.h"

namespace {

// A car held where it is for a minute (pinned by a car, or circling the
// centre): it sidesteps to alternate sides, never more than a right angle
// from straight out, and heads straight out again between sidesteps.
TEST(AutoplayGiveUp, AHeldCarSidestepsBothWaysButNeverTurnsInwards) {
    app::GiveUpSteering steer;
    bool left = false, right = false;
    double straightSince = 0.0, longestSidestep = 0.0, sidestepSince = -1.0;
    for (double t = 150.0; t < 210.0; t += 0.25) {
        const float turn = steer.Turn(t, 1.5f + 0.3f * float(std::sin(t)));   // wobbling, getting nowhere
        EXPECT_LE(std::fabs(turn), 90.f) << t;
        if (turn > 0.f) left = true;
        if (turn < 0.f) right = true;
        if (turn != 0.f && sidestepSince < 0.0) sidestepSince = t;
        if (turn == 0.f && sidestepSince >= 0.0) {
            longestSidestep = std::max(longestSidestep, t - sidestepSince);
            sidestepSince = -1.0;
            straightSince = t;
        }
    }
    EXPECT_TRUE(left && right);
    EXPECT_LE(longestSidestep, app::GiveUpSteering::kSidestepSeconds + 0.25);
    EXPECT_GT(straightSince, 200.0) << "still heads straight out between sidesteps";
}

// A car that gets further out every window drives straight out throughout,
// and one that got stuck once and then got free heads straight out again.
TEST(AutoplayGiveUp, ACarThatMakesHeadwayDrivesStraightOut) {
    app::GiveUpSteering steer;
    for (double t = 150.0; t < 160.0; t += 0.25) EXPECT_EQ(steer.Turn(t, float(t - 150.0)), 0.f) << t;
    app::GiveUpSteering once;
    float turn = 0.f;
    for (double t = 150.0; t < 153.0; t += 0.25) turn = once.Turn(t, 2.f);
    EXPECT_NE(turn, 0.f);
    for (double t = 153.0; t < 160.0; t += 0.25) turn = once.Turn(t, 2.f + float(t - 153.0));
    EXPECT_EQ(turn, 0.f);
}

}   // namespace
