// One physics step of a round in full swing: N cars driving on an island,
// turning, bumping into each other and kept on the island by steering back
// towards its middle, each with its exit marker inside the island's volume.
// The island is built as the arenas build theirs: a round triangle-mesh
// ground and a volume of stacked mesh sheets.
#include <cmath>

#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Mesh.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Space.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

class Driver : public engine::Behaviour {
public:
    float edge = 10.f;
    float heading = 0.f;
    float turnRate = 0.f;   // degrees per second
    engine::RigidBody* rb = nullptr;

    void Start() override { rb = node().GetComponent<engine::RigidBody>(); }
    void FixedUpdate() override {
        const glm::vec3 p = node().position();
        if (std::max(std::abs(p.x), std::abs(p.z)) > edge) heading = engine::HeadingOf(-p);
        else heading += turnRate * world().deltaTime();
        node().SetEulerAngles({0.f, heading, 0.f});
        const glm::vec3 v = engine::HeadingDirection(heading) * 3.f;
        rb->SetVelocity({v.x, 0.f, v.z});
    }
};

// Fans of the outline at each height; with sides when a solid is wanted.
engine::MeshPtr Disc(float radius, std::initializer_list<float> heights, bool sides) {
    constexpr int kSegments = 48;
    auto m = std::make_shared<engine::Mesh>();
    for (float y : heights) {
        const auto mid = std::uint32_t(m->positions.size());
        m->positions.push_back({0.f, y, 0.f});
        for (int i = 0; i < kSegments; ++i) {
            const float a = 6.2831853f * float(i) / kSegments;
            m->positions.push_back({radius * std::cos(a), y, radius * std::sin(a)});
        }
        for (int i = 0; i < kSegments; ++i)
            m->indices.insert(m->indices.end(), {mid, mid + 1 + std::uint32_t(i), mid + 1 + std::uint32_t((i + 1) % kSegments)});
    }
    if (sides) {
        const auto top = std::uint32_t(m->positions.size());
        for (int i = 0; i < kSegments; ++i) {
            const float a = 6.2831853f * float(i) / kSegments;
            m->positions.push_back({radius * std::cos(a), 0.f, radius * std::sin(a)});
            m->positions.push_back({radius * std::cos(a), -2.f, radius * std::sin(a)});
        }
        for (int i = 0; i < kSegments; ++i) {
            const std::uint32_t a = top + 2 * std::uint32_t(i), b = top + 2 * std::uint32_t((i + 1) % kSegments);
            m->indices.insert(m->indices.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    }
    return m;
}

engine::Node* Car(engine::World& world, const glm::vec3& at, float edge) {
    engine::Node* n = world.CreateNode("car");
    n->SetTag("Car");
    n->SetPosition(at);
    auto* rb = n->AddComponent<engine::RigidBody>();
    rb->SetAngularFactor({0.f, 1.f, 0.f});
    rb->SetFriction(0.f);
    auto* capsule = n->CreateChild("Collider")->CreateChild("Body")->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.2f;
    capsule->direction = 2;
    capsule->center = {0.f, 0.3f, 0.f};
    auto* exit = n->CreateChild("Exit")->AddComponent<engine::BoxCollider>();
    exit->size = {0.1f, 0.3f, 0.1f};
    exit->center = {0.f, 0.15f, -0.6f};
    exit->SetTrigger(true);
    auto* d = n->AddComponent<Driver>();
    d->edge = edge;
    d->heading = engine::Random::Range(0.f, 360.f);
    d->turnRate = engine::Random::Range(-40.f, 40.f);
    return n;
}

void PhysicsStep(benchmark::State& state) {
    engine::Random::Seed(7);
    engine::World world;
    const int n = int(state.range(0));
    const int perRow = int(std::ceil(std::sqrt(float(n))));
    const float spacing = 2.f;
    const float half = 0.5f * spacing * float(perRow) + 2.f;
    const float radius = half * 1.42f;   // the grid of starts fits inside
    engine::Node* island = world.CreateNode("island");
    island->AddComponent<engine::MeshCollider>()->mesh = Disc(radius, {0.f}, true);
    engine::Node* map = world.CreateNode("Map");
    map->SetTag("Map");
    auto* volume = map->AddComponent<engine::MeshCollider>();
    volume->mesh = Disc(radius, {0.05f, 0.25f, 0.45f, 0.65f, 0.85f}, false);
    volume->SetTrigger(true);
    for (int i = 0; i < n; ++i) {
        const float x = (float(i % perRow) - 0.5f * float(perRow - 1)) * spacing;
        const float z = (float(i / perRow) - 0.5f * float(perRow - 1)) * spacing;
        Car(world, {x, 0.f, z}, half - 1.f);
    }
    for (int i = 0; i < 100; ++i) world.Frame(engine::World::kFixedDeltaTime);   // settled and driving
    for (auto _ : state) world.Frame(engine::World::kFixedDeltaTime);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["pairs"] = double(engine::PhysicsWorld::Of(world).touchingPairCount());
}
BENCHMARK(PhysicsStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
