/*
 * These tests pin down how a camera maps between world space and a pixel rectangle whose y grows
 * downwards, and which camera counts as the main one. Each builds its own world, places cameras
 * through one helper and checks results against positions worked out by hand or by going there and
 * back. The rectangle is passed in explicitly, so no window is needed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
Camera* MakeCamera(World& w, glm::vec3 position, glm::vec3 euler, const char* tag = Camera::kMainCameraTag) {
    Node* n = w.CreateNode("Camera");
    n->SetTag(tag);
    n->SetPosition(position);
    n->SetEulerAngles(euler);
    return n->AddComponent<Camera>();
}
const ScreenRect kPortrait{0, 0, 720, 1280};
}   // namespace

// The game's camera sits behind and above, pitched down, looking along +z.
TEST(Camera, PlusXIsRightAndPlusZIsUpOnScreen) {
    testing_support::TestWorld tw;
    // Ten up and ten back at a 45 degree pitch puts the origin exactly on the view axis, so it
    // lands mid-screen at a depth of sqrt(10² + 10²).
    Camera* cam = MakeCamera(tw.world, {0, 10, -10}, {45, 0, 0});
    const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0}, kPortrait);
    EXPECT_NEAR(centre.x, 360.f, 0.01f);
    EXPECT_NEAR(centre.y, 640.f, 0.01f);
    EXPECT_NEAR(centre.z, std::sqrt(200.f), 1e-3f);
    const glm::vec3 right = cam->WorldToScreenPoint({1, 0, 0}, kPortrait);
    const glm::vec3 ahead = cam->WorldToScreenPoint({0, 0, 1}, kPortrait);
    EXPECT_GT(right.x, centre.x + 10.f);
    EXPECT_NEAR(right.y, centre.y, 0.01f);
    EXPECT_LT(ahead.y, centre.y - 10.f);   // screen y grows downwards
    EXPECT_NEAR(ahead.x, centre.x, 0.01f);
    // 60 degrees vertical: a point 30 degrees above the axis is on the top edge.
    const Node& n = cam->node();
    // Five units forward and 5 * tan(30°) up gives the 30 degree half angle, whatever the camera's
    // pitch.
    const glm::vec3 topEdge = n.position() + n.forward() * 5.f + n.up() * (5.f * std::tan(glm::radians(30.f)));
    EXPECT_NEAR(cam->WorldToScreenPoint(topEdge, kPortrait).y, 0.f, 0.05f);
    EXPECT_LT(cam->WorldToScreenPoint(n.position() - n.forward(), kPortrait).z, 0.f);   // behind
}

TEST(Camera, ScreenRaysAndScreenPointsInvertProjection) {
    testing_support::TestWorld tw;
    Camera* cam = MakeCamera(tw.world, {3, 8, -6}, {35, 20, 0});
    // The second rectangle is offset and smaller, so points such as (719, 1279) lie outside it;
    // the mapping has to hold there too, without clamping.
    const ScreenRect viewports[] = {kPortrait, {100, 50, 400, 300}};
    const glm::vec2 points[] = {{360, 640}, {0, 0}, {719, 1279}, {150, 900}};
    for (const ScreenRect& vp : viewports)
        for (glm::vec2 p : points) {
            const Ray ray = cam->ScreenPointToRay(p, vp);
            EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-4f);
            const glm::vec3 back = cam->WorldToScreenPoint(ray.GetPoint(20.f), vp);
            EXPECT_NEAR(back.x, p.x, 0.05f);
            EXPECT_NEAR(back.y, p.y, 0.05f);
            // The third component is depth along the view axis, and line-of-sight distance would
            // differ away from the centre; it must come back as 12.
            const glm::vec3 world = cam->ScreenToWorldPoint({p, 12.f}, vp);
            const glm::vec3 again = cam->WorldToScreenPoint(world, vp);
            EXPECT_NEAR(again.x, p.x, 0.05f);
            EXPECT_NEAR(again.z, 12.f, 1e-3f);
        }
    const Ray centre = cam->ScreenPointToRay({360, 640}, kPortrait);
    EXPECT_NEAR(glm::dot(centre.direction, cam->node().forward()), 1.f, 1e-5f);
    // Rays start on the near plane, not at the camera's own position.
    EXPECT_NEAR(glm::dot(centre.origin - cam->node().position(), cam->node().forward()), cam->nearClip, 1e-3f);
}

TEST(Camera, MainIsTheFirstActiveCameraTaggedMain) {
    testing_support::TestWorld tw;
    // This needs every camera of earlier tests to be gone from the shared list.
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera(tw.world, {}, {}, "Untagged");
    Camera* first = MakeCamera(tw.world, {}, {});
    Camera* second = MakeCamera(tw.world, {}, {});
    EXPECT_EQ(Camera::main(), first);
    first->node().SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    // Disabling the component must count just as deactivating its node did for the first camera.
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->node().SetActive(true);
    EXPECT_EQ(Camera::main(), first);
    tw.world.DestroyImmediate(&first->node());
    EXPECT_EQ(Camera::main(), nullptr);
    // The second camera still exists but is disabled, so the list holds just the untagged one.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{untagged});
}

TEST(Camera, ViewportRectScalesWithTheScreen) {
    testing_support::TestWorld tw;
    Camera* cam = MakeCamera(tw.world, {}, {});
    cam->normalizedViewport = {0.5f, 0.25f, 0.5f, 0.5f};
    // Fractions scale by the screen's size: x is 0.5 * 540 = 270 and height 0.5 * 960 = 480. The
    // band is centred vertically, so y is 240 counted from either edge.
    const ScreenRect r = cam->PixelRect({0, 0, 540, 960});
    EXPECT_FLOAT_EQ(r.x, 270.f);
    EXPECT_FLOAT_EQ(r.y, 240.f);
    EXPECT_FLOAT_EQ(r.width, 270.f);
    EXPECT_FLOAT_EQ(r.height, 480.f);
    // The centre of the world in front lands in the centre of the sub-rectangle.
    const glm::vec3 p = cam->WorldToScreenPoint({0, 0, 5}, r);
    // The sub-rectangle's offset is included: 270 + 270 / 2 = 405 and 240 + 480 / 2 = 480.
    EXPECT_NEAR(p.x, 405.f, 0.01f);
    EXPECT_NEAR(p.y, 480.f, 0.01f);
}
