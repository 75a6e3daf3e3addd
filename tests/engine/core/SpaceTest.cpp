/*
 * Checks the engine's rotation and transform conventions against hand-worked vectors, then float
 * trigonometry against double. The space tests turn angles into directions or node transforms and
 * compare them per component within a small absolute tolerance. The trigonometry test instead
 * demands exact equality over a repeatable pseudo-random sequence.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Node.h"
#include "engine/core/Space.h"

using namespace engine;

namespace {
void ExpectNear(glm::vec3 a, glm::vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}   // namespace

TEST(Space, HeadingNinetyPointsAlongPlusX) {
    ExpectNear(HeadingDirection(0.f), {0, 0, 1});
    ExpectNear(HeadingDirection(90.f), {1, 0, 0});
    ExpectNear(HeadingDirection(180.f), {0, 0, -1});
    ExpectNear(EulerToQuat({0, 90, 0}) * kForward, {1, 0, 0});
    // Headings run from 0 to 360, so -X gives 270 and not -90.
    EXPECT_NEAR(HeadingOf({-1, 0, 0}), 270.f, 1e-4f);
}

TEST(Space, PitchAndYawGiveTheExpectedForward) {
    // Pitch 30 looks down: forward = (sin y cos p, -sin p, cos y cos p).
    const float p = glm::radians(30.f), y = glm::radians(45.f);
    ExpectNear(EulerToQuat({30, 45, 0}) * kForward,
               {std::sin(y) * std::cos(p), -std::sin(p), std::cos(y) * std::cos(p)});
    Node n;
    n.SetLocalEulerAngles({30, 45, 0});
    ExpectNear(n.forward(), EulerToQuat({30, 45, 0}) * kForward);
}

TEST(Space, EulerAnglesRoundTrip) {
    for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(350, 180, 5), glm::vec3(0, 270, 0), glm::vec3(45, 0, 90)}) {
        const glm::vec3 back = QuatToEuler(EulerToQuat(e));
        // Matching both forward and up pins down the whole rotation; forward alone would miss a
        // wrong roll.
        ExpectNear(EulerToQuat(back) * kForward, EulerToQuat(e) * kForward);
        ExpectNear(EulerToQuat(back) * kUp, EulerToQuat(e) * kUp);
        // The angles themselves must return too, in the 0 to 360 range: 350 may not come back as
        // -10.
        ExpectNear(back, e);
    }
}

TEST(Space, WorldTransformsComposeParentRotationAndScale) {
    Node parent("p");
    Node* child = parent.AddChild(std::make_unique<Node>("c"));
    parent.SetLocalPosition({1, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});
    // Scale, then rotate, then translate: (0,0,1) doubles to (0,0,2), yaw 90 turns it to (2,0,0),
    // and the parent's position makes it (3,0,0).
    ExpectNear(child->position(), {3, 0, 0});
    child->SetPosition({1, 0, -4});
    // The inverse path: minus the parent's position leaves (0,0,-4), unrotated (4,0,0), halved
    // (2,0,0).
    ExpectNear(child->localPosition(), {2, 0, 0});
    ExpectNear(child->lossyScale(), {2, 2, 2});
    ExpectNear(child->forward(), {1, 0, 0});
}

// Every program's float trigonometry is the double-precision one rounded, the
// same on the desktop and in the browser: a C library's own sinf would make
// seeded rounds part ways between the two.
TEST(PortableMath, FloatTrigonometryIsTheRoundedDoubleOne) {
    // Xorshift state must start non-zero, since zero would only ever yield zero.
    std::uint32_t s = 12345;
    auto next = [&] {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (float(s) / 4294967296.f - 0.5f) * 40.f;
    };
    int differing = 0;
    for (int i = 0; i < 200000; ++i) {
        volatile float x = next(), y = next();   // no constant folding
        // Scales -20..20 down to -1..1, the domain of asin and acos; outside it both sides would
        // be NaN, which compares unequal.
        const float unit = x / 20.f;
        differing += std::sin(x) != float(std::sin(double(x)));
        differing += std::cos(x) != float(std::cos(double(x)));
        differing += std::tan(x) != float(std::tan(double(x)));
        differing += std::atan(x) != float(std::atan(double(x)));
        differing += std::atan2(x, y) != float(std::atan2(double(x), double(y)));
        differing += std::asin(unit) != float(std::asin(double(unit)));
        differing += std::acos(unit) != float(std::acos(double(unit)));
    }
    EXPECT_EQ(differing, 0);
}
