// Islands standing on an outline: they carry and drop cars as a triangle mesh
// of the same solid does, and a marker leaves their volume at the true edge.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Mesh.h"
#include "engine/core/Polygon.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PrismCollider.h"

using namespace physics_test;
using engine::Node;

namespace {

// An 8 x 8 square less its +x +z quarter: a notch with a reflex corner at the origin.
const std::vector<glm::vec2> kNotched = {{-4.f, -4.f}, {4.f, -4.f}, {4.f, 0.f}, {0.f, 0.f}, {0.f, 4.f}, {-4.f, 4.f}};

// The same solid as a welded triangle mesh, from y = -2 to the top at 0.
engine::MeshPtr Extruded(const std::vector<glm::vec2>& outline) {
    auto m = std::make_shared<engine::Mesh>();
    const auto n = std::uint32_t(outline.size());
    for (const glm::vec2& p : outline) m->positions.push_back({p.x, 0.f, p.y});
    for (const glm::vec2& p : outline) m->positions.push_back({p.x, -2.f, p.y});
    const std::vector<int> caps = engine::polygon::Triangulate(outline);
    for (size_t t = 0; t + 2 < caps.size(); t += 3) {
        const auto a = std::uint32_t(caps[t]), b = std::uint32_t(caps[t + 1]), c = std::uint32_t(caps[t + 2]);
        m->indices.insert(m->indices.end(), {a, c, b, n + a, n + b, n + c});
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % n;
        m->indices.insert(m->indices.end(), {i, j, n + j, i, n + j, n + i});
    }
    return m;
}

Node* Island(engine::World& world, bool prism) {
    Node* island = world.CreateNode("island");
    if (prism) {
        island->SetPosition({0.f, -2.f, 0.f});
        island->AddComponent<engine::PrismCollider>()->SetOutline(kNotched, 0.f, 2.f);
    } else {
        island->AddComponent<engine::MeshCollider>()->mesh = Extruded(kNotched);
    }
    return island;
}

}   // namespace

// Driven straight over an edge, a car rides level on the top, tips off where
// the mesh would drop it, and touches the island once: into the notch, along
// its wall, off the outer corner, and sideways over the rim.
TEST_F(PhysicsFixture, APrismIslandCarriesAndDropsACarAsTheMeshOfItsSolidDoes) {
    struct Drive {
        glm::vec3 from;
        float heading, towards;   // degrees; a car pushed sideways goes where it does not face
    };
    for (const Drive& d : {Drive{{-2.f, 0.f, 2.f}, 90.f, 90.f}, Drive{{2.f, 0.f, -2.f}, 0.f, 0.f},
                           Drive{{1.f, 0.f, -1.f}, 135.f, 135.f}, Drive{{-2.f, 0.f, 2.f}, 0.f, 90.f}}) {
        int dropStep[2] = {-1, -1};
        for (bool prism : {false, true}) {
            Node* island = Island(world, prism);
            Node* car = Car("car", d.from, d.heading);
            auto* log = car->AddComponent<Recorder>();
            Steps(5);
            const glm::vec3 v =
                glm::vec3(std::sin(glm::radians(d.towards)), 0.f, std::cos(glm::radians(d.towards))) * 3.f;
            for (int i = 0; i < 150 && dropStep[prism] < 0; ++i) {
                Rb(car)->SetVelocity({v.x, Rb(car)->velocity().y, v.z});
                Steps(1);
                if (car->position().y < -0.1f) dropStep[prism] = i;
                else if (i < 15) ASSERT_NEAR(car->position().y, 0.f, 0.006f) << "prism " << prism << " step " << i;
                else ASSERT_LT(car->position().y, 0.006f) << "prism " << prism << " step " << i;   // never thrown up
            }
            EXPECT_EQ(log->Count("contact", island), 1) << "prism " << prism;
            world.DestroyImmediate(island);
            world.DestroyImmediate(car);
        }
        ASSERT_GE(dropStep[0], 0);
        EXPECT_NEAR(dropStep[1], dropStep[0], 1) << "from " << d.from.x << ", " << d.from.z;
    }
}

// The exit marker's test: an upright box across the notch enters and leaves
// the volume exactly where its footprint meets the outline; a tilted one
// (a tumbling car) and a car's level capsule are measured against the solid
// all the same.
TEST_F(PhysicsFixture, AMarkerEntersAndLeavesAPrismVolumeAtItsTrueEdge) {
    Node* volume = world.CreateNode("volume");
    auto* prism = volume->AddComponent<engine::PrismCollider>();
    prism->SetOutline(kNotched, 0.f, 1.f);
    prism->SetTrigger(true);
    // An upright box, a tilted one, and a level capsule (a car's body), each
    // reaching 0.1 across; the boxes 0.2 down, the capsule 0.1.
    for (float tilt : {0.f, 25.f, -1.f}) {
        Node* marker = nullptr;
        if (tilt >= 0.f) {
            marker = Box("marker", {-1.f, 0.5f, 2.f}, {0.2f, 0.4f, 0.2f}, true);
            marker->SetEulerAngles({tilt, 0.f, 0.f});
        } else {
            marker = world.CreateNode("marker");
            marker->SetPosition({-1.f, 0.5f, 2.f});
            auto* capsule = marker->AddComponent<engine::CapsuleCollider>();
            capsule->radius = 0.1f;
            capsule->height = 0.6f;
            capsule->direction = 2;
            capsule->SetTrigger(true);
        }
        auto* body = marker->AddComponent<engine::RigidBody>();
        body->SetKinematic(true);
        auto* log = marker->AddComponent<Recorder>();
        Steps(2);
        ASSERT_EQ(log->Count("enter", volume), 1) << "tilt " << tilt;
        // Out into the notch: the footprint reaches 0.1 behind its centre, tilted or not.
        const float half = 0.1f;
        while (log->Count("exit", volume) == 0 && marker->position().x < 1.f) {
            marker->SetPosition(marker->position() + glm::vec3(0.01f, 0.f, 0.f));
            Steps(1);
        }
        EXPECT_NEAR(log->log.back().at.x - half, 0.f, 0.03f) << "tilt " << tilt;
        // Back in from above the notch's far side, coming down past the top.
        marker->SetPosition({-1.f, 1.5f, 2.f});
        Steps(1);
        const int enters = log->Count("enter", volume);
        while (log->Count("enter", volume) == enters && marker->position().y > 0.f) {
            marker->SetPosition(marker->position() - glm::vec3(0.f, 0.01f, 0.f));
            Steps(1);
        }
        EXPECT_NEAR(log->log.back().at.y, tilt < 0.f ? 1.1f : 1.2f, tilt == 25.f ? 0.1f : 0.03f) << "tilt " << tilt;
        world.DestroyImmediate(marker);
    }
}
