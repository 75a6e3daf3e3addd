// One physics step of a round in full swing: N cars driving on an island,
// turning, bumping into each other and kept on the island by steering back
// towards its middle, each with its exit marker inside the island's volume.
// The island is built as the arenas build theirs: a round ground and a volume
// above it, both prisms standing on the outline.
#include <cmath>

#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Space.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrismCollider.h"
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

std::vector<glm::vec2> Circle(float radius) {
    constexpr int kSegments = 48;
    std::vector<glm::vec2> outline;
    for (int i = 0; i < kSegments; ++i) {
        const float a = 6.2831853f * float(i) / kSegments;
        outline.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return outline;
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
    island->AddComponent<engine::PrismCollider>()->SetOutline(Circle(radius), -2.f, 0.f);
    engine::Node* map = world.CreateNode("Map");
    map->SetTag("Map");
    auto* volume = map->AddComponent<engine::PrismCollider>();
    volume->SetOutline(Circle(radius), 0.05f, 0.85f);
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
BENCHMARK(PhysicsStep)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}   // namespace
