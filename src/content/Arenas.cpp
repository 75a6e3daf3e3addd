// Index: designs · outlines · layout · island · ocean · templates
#include "content/Arenas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/constants.hpp>

#include "content/Effects.h"
#include "content/Props.h"
#include "content/Visuals.h"
#include "data/CarInfoItem.h"
#include "engine/core/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Space.h"
#include "engine/core/Tween.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PrismCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/SeaSurface.h"
#include "game/LocalNavMeshBuilder.h"
#include "game/NavMeshSourceTag.h"
#include "game/PropFader.h"
#include "scenery/FrogAnimation.h"
#include "scenery/SharkController.h"

namespace content {
using engine::Colour;
using engine::MeshBuilder;

namespace {

constexpr float kPi = glm::pi<float>();

enum class Outline { Round, Ellipse, Square, RoundedRect, Cross, Hexagon, Triangle, TwoLobes, Clover, Flower };
enum Prop : unsigned { kNoProps = 0, kPalms = 1, kRocks = 2, kHuts = 4 };

struct Design {
    Outline outline;
    float a, b;    // the outline's sizes (see Radius)
    float ocean;   // "Ocean" x/z scale: below 7 small arena, 7 or more large
    int cars;      // computer-driven cars
    unsigned props;
    float heading;   // the player's start heading
    std::uint32_t grass, sand;
    bool shark;
};

constexpr std::array<Design, kArenaCount> kDesigns = {{
    {Outline::Round, 11.f, 0.f, 6.f, 6, kPalms, 0.f, 0x7ED957, 0xF5D98B, true},
    {Outline::Square, 10.f, 10.f, 6.f, 7, kRocks, 45.f, 0x9BE36D, 0xF2CF7E, false},
    {Outline::RoundedRect, 14.f, 8.5f, 6.5f, 7, kHuts, 90.f, 0x8BD86A, 0xF7E0A0, true},
    {Outline::Cross, 14.f, 5.5f, 6.5f, 8, kNoProps, 0.f, 0x6FCF73, 0xEED49A, false},
    {Outline::Hexagon, 13.f, 0.f, 6.f, 8, kPalms | kRocks, 30.f, 0xA6E06A, 0xF5D98B, true},
    {Outline::TwoLobes, 8.5f, 6.5f, 6.5f, 8, kPalms, 90.f, 0x76D38C, 0xF9E3AE, false},
    {Outline::Round, 20.f, 0.f, 9.f, 10, kPalms | kHuts, 180.f, 0x84DB5E, 0xF3D488, true},
    {Outline::Hexagon, 22.f, 0.f, 10.f, 11, kRocks, 0.f, 0xB5E36A, 0xEBCB85, false},
    {Outline::Flower, 17.f, 0.f, 8.f, 10, kPalms, 36.f, 0x6ED98F, 0xF7DDA0, true},
    {Outline::RoundedRect, 21.f, 14.f, 9.f, 11, kHuts | kRocks, 270.f, 0x93D95A, 0xF0D190, false},
    {Outline::Triangle, 15.f, 0.f, 6.5f, 6, kRocks, 180.f, 0x9EDB7A, 0xF6DC98, true},
    {Outline::Cross, 25.f, 9.f, 10.f, 11, kPalms, 45.f, 0x7BD66E, 0xF3D78F, false},
    {Outline::Ellipse, 19.f, 12.f, 8.f, 9, kNoProps, 90.f, 0x8EE07C, 0xF8E4B0, true},
    {Outline::Clover, 9.5f, 9.f, 8.5f, 10, kPalms | kRocks, 0.f, 0x72D67A, 0xF1D48C, false},
    {Outline::Round, 8.5f, 0.f, 5.f, 5, kNoProps, 135.f, 0xA3E37B, 0xF8E2A8, true},
}};

// ---- outlines ----------------------------------------------------------------

float SuperEllipse(glm::vec2 u, float a, float b, float n) {
    return std::pow(std::pow(std::abs(u.x / a), n) + std::pow(std::abs(u.y / b), n), -1.f / n);
}

// Where a ray from the origin leaves a disc that contains the origin.
float DiscExit(glm::vec2 u, glm::vec2 c, float r) {
    float uc = glm::dot(u, c);
    float disc = r * r - glm::dot(c, c) + uc * uc;
    return disc < 0.f ? 0.f : uc + std::sqrt(disc);
}

float RoundedPolygon(float angle, int sides, float r, float turn) {
    float sector = 2.f * kPi / float(sides);
    float local = std::fmod(angle - turn + 8.f * kPi, sector) - sector / 2.f;
    float edge = r * std::cos(sector / 2.f) / std::cos(local);
    return std::min(edge, r * (sides <= 3 ? 0.78f : 0.93f));   // corners cut by a circle: softer, and no spikes
}

float Radius(const Design& d, float angle) {
    const glm::vec2 u(std::cos(angle), std::sin(angle));
    switch (d.outline) {
    case Outline::Round: return d.a;
    case Outline::Ellipse: return SuperEllipse(u, d.a, d.b, 2.f);
    case Outline::Square: return SuperEllipse(u, d.a, d.b, 4.f);
    case Outline::RoundedRect: return SuperEllipse(u, d.a, d.b, 5.f);
    case Outline::Cross: return std::max(SuperEllipse(u, d.a, d.b, 6.f), SuperEllipse(u, d.b, d.a, 6.f));
    case Outline::Hexagon: return RoundedPolygon(angle, 6, d.a, 0.f);
    case Outline::Triangle: return RoundedPolygon(angle, 3, d.a, kPi / 2.f);
    case Outline::TwoLobes: return std::max(DiscExit(u, {d.b, 0.f}, d.a), DiscExit(u, {-d.b, 0.f}, d.a));
    case Outline::Clover: {
        float r = DiscExit(u, {0.f, 0.f}, d.b * 0.8f);
        for (int k = 0; k < 3; ++k) {
            float a = kPi / 2.f + float(k) * 2.f * kPi / 3.f;
            r = std::max(r, DiscExit(u, d.b * glm::vec2(std::cos(a), std::sin(a)), d.a));
        }
        return r;
    }
    case Outline::Flower:
    default: return d.a * (1.f + 0.13f * std::cos(5.f * angle));
    }
}

constexpr int kOutlinePoints = 120;

std::vector<glm::vec2> Scaled(const std::vector<glm::vec2>& outline, float f) {
    std::vector<glm::vec2> out;
    for (auto& p : outline) out.push_back(p * f);
    return out;
}

// ---- layout ----------------------------------------------------------------

glm::vec3 OnIsland(const Design& d, float angle, float fraction) {
    float r = Radius(d, angle) * fraction;
    return {r * std::cos(angle), 0.f, r * std::sin(angle)};
}

ArenaLayout MakeLayout(const Design& d) {
    ArenaLayout l;
    for (int i = 0; i < kOutlinePoints; ++i) {
        float a = float(i) / float(kOutlinePoints) * 2.f * kPi;
        l.outline.push_back(glm::vec2(std::cos(a), std::sin(a)) * Radius(d, a));
    }
    // One ring of opponents round the player, who starts in the middle; the
    // ring keeps clear of the narrow parts by following the outline.
    for (int i = 0; i < d.cars; ++i) {
        float a = kPi / 2.f + (float(i) + 0.5f) * 2.f * kPi / float(d.cars);
        l.aiStarts.push_back(OnIsland(d, a, 0.58f));
    }
    l.playerStart = glm::vec3(0.f);
    l.playerHeading = d.heading;
    l.oceanScale = d.ocean;
    return l;
}

// ---- island ----------------------------------------------------------------

constexpr float kIslandDepth = 2.f;   // the solid runs from y = -2 to the top at 0
constexpr float kSeaLevel = -0.6f;

// Props stand on upright capsules whose rounded foot is sunk below the ground:
// the sides are upright where cars meet them, so nothing works as a ramp (a
// car lifted past the island's edge would never count as fallen), and round
// across, so a car driven at one slides round it instead of being pinned.
engine::CapsuleCollider* UprightPost(engine::Node& n, float radius, float aboveGround) {
    auto* c = n.AddComponent<engine::CapsuleCollider>();
    c->radius = radius;
    c->height = aboveGround + 2.f * radius;
    c->center = {0.f, aboveGround / 2.f, 0.f};   // from -radius to aboveGround + radius
    return c;
}

void AddProp(engine::Node& parent, unsigned kind, int n, glm::vec3 at) {
    engine::Node* prop = nullptr;
    if (kind == kPalms) {
        prop = MeshChild(parent, "Palm", PalmMesh());
        UprightPost(*prop, 0.25f, 3.f)->center.x = 0.1f;
    } else if (kind == kRocks) {
        prop = MeshChild(parent, "Rock", RockMesh(n));
        prop->SetLocalScale(glm::vec3(1.6f));
        UprightPost(*prop, 0.5f, 1.2f);
    } else {
        prop = MeshChild(parent, "Hut", HutMesh());
        UprightPost(*prop, 0.8f, 2.4f);
    }
    prop->SetLocalPosition(at);
    prop->SetLocalEulerAngles({0.f, float(n * 67 % 360), 0.f});
}

void BuildFrog(engine::Node& map, const Design& d);

void BuildMap(engine::Node& map, const Design& d, const ArenaLayout& l) {
    engine::Node* ground = map.CreateChild("Ground");
    ground->SetLocalPosition({0.f, -kIslandDepth, 0.f});
    ShowMesh(*ground, engine::MeshFactory::Extrude(l.outline, kIslandDepth, Colour(d.sand)));
    // Collides as the outline itself, not as the drawn mesh's triangles: an
    // ear-clipped top is all long thin slivers, and every car tested against
    // them every step was most of a round's time.
    ground->AddComponent<engine::PrismCollider>()->SetOutline(l.outline, 0.f, kIslandDepth);
    ground->AddComponent<NavMeshSourceTag>();

    engine::Node* grass = map.CreateChild("Grass");
    ShowMesh(*grass, engine::MeshFactory::Extrude(Scaled(l.outline, 0.9f), 0.03f, Colour(d.grass)), glm::vec4(1.f),
             false);

    // The island volume. A car's exit marker must leave it as soon as the car
    // is past the edge, whatever the outline, so instead of a box it is a
    // solid shaped like the top over the marker's heights: the marker (a short
    // upright box) overlaps it exactly while it stands over the island.
    engine::Node* volume = map.CreateChild("MapVolume");
    volume->SetTag("Map");
    auto* trigger = volume->AddComponent<engine::PrismCollider>();
    trigger->SetOutline(l.outline, kIslandVolumeBottom, kIslandVolumeTop);
    trigger->SetTrigger(true);

    // After the ground, so its source tag is enabled before the first build.
    auto* builder = map.CreateChild("NavMeshBuilder")->AddComponent<LocalNavMeshBuilder>();
    builder->m_Tracked = &map;

    if (!d.shark) BuildFrog(map, d);   // a frog where no shark swims

    if (!d.props) return;
    engine::Node* props = map.CreateChild("Props");
    props->AddComponent<PropFader>();   // a canopy over the player's car fades
    const unsigned kinds[3] = {kPalms, kRocks, kHuts};
    int placed = 0;
    for (int i = 0; i < d.cars; ++i) {
        unsigned kind = kinds[i % 3];
        if (!(d.props & kind)) kind = (d.props & kPalms) ? kPalms : (d.props & kRocks) ? kRocks : kHuts;
        float a = kPi / 2.f + float(i) * 2.f * kPi / float(d.cars);   // between two opponents' starts
        AddProp(*props, kind, placed++, OnIsland(d, a, 0.84f));
        if (placed >= 6) break;
    }
}

void BuildOcean(engine::Node& ocean, const Design& d, const ArenaLayout& l) {
    ocean.SetLocalScale({l.oceanScale, 1.f, l.oceanScale});
    engine::Node* sea = ocean.CreateChild("Sea");
    sea->SetLocalPosition({0.f, kSeaLevel, 0.f});
    auto* surface = sea->AddComponent<engine::SeaSurface>();
    surface->size = {40.f, 40.f};
    // The node's scale stretches the sea across, not up: lengths and speeds
    // are given in node units so the waves look the same round every island.
    surface->waveHeight = 0.2f;
    surface->waveLength = 9.f / l.oceanScale;
    surface->waveSpeed = 1.1f / l.oceanScale;
    engine::Node* die = ocean.CreateChild("OceanDie");
    die->SetTag("OceanDie");
    auto* box = die->AddComponent<engine::BoxCollider>();
    box->center = {0.f, -4.f, 0.f};
    // Far wider than the sea shown: a car bumped up high as it left the island
    // never counts as fallen and drives on, sinking slowly; it must still
    // land in the trigger to leave the round.
    box->size = {200.f, 2.f, 200.f};
    box->SetTrigger(true);
    // A few buoys out at sea mark the water round small islands.
    for (int k = 0; k < 4; ++k) {
        float a = kPi / 4.f + float(k) * kPi / 2.f;
        float r = (Radius(d, a) + 5.f) / l.oceanScale;
        engine::Node* buoy = MeshChild(ocean, "Buoy", BuoyMesh());
        buoy->SetLocalPosition({r * std::cos(a), kSeaLevel, r * std::sin(a)});
        buoy->SetLocalScale({1.f / l.oceanScale, 1.f, 1.f / l.oceanScale});
    }
}

// The frog's one cycle: it breathes for a while, then hops towards the water
// and back. It lasts 13.5 s, just under the 13.6 s between replays, so each
// replay finds it sitting: a longer cycle would be cut off in mid-hop and the
// frog would jump back to its spot.
engine::TweenPtr FrogCycle(engine::Node& frog) {
    namespace tw = engine::tween;
    frog.SetLocalPosition(glm::vec3(0.f));
    frog.SetLocalScale(glm::vec3(1.f));
    auto seq = tw::NewSequence(frog);
    for (int k = 0; k < 5; ++k) {   // 5 breaths of 2.3 s
        seq->Append(tw::Scale(frog, {1.08f, 0.92f, 1.08f}, 1.15f));
        seq->Append(tw::Scale(frog, 1.f, 1.15f));
    }
    seq->Append(tw::LocalMove(frog, {0.f, 0.8f, 0.6f}, 0.3f));   // the hop: 2 s
    seq->Append(tw::LocalMove(frog, {0.f, 0.f, 1.1f}, 0.3f));
    seq->AppendInterval(0.8f);
    seq->Append(tw::LocalMove(frog, {0.f, 0.6f, 0.5f}, 0.3f));
    seq->Append(tw::LocalMove(frog, glm::vec3(0.f), 0.3f));
    return seq;
}

void BuildFrog(engine::Node& map, const Design& d) {
    const float a = -kPi / 2.f + kPi / float(2 * d.cars);   // a quarter step from opponents and props
    engine::Node* spot = map.CreateChild("FrogSpot");
    spot->SetLocalPosition(OnIsland(d, a, 1.f) - glm::vec3(std::cos(a), 0.f, std::sin(a)) * 0.9f);
    spot->SetLocalEulerAngles({0.f, engine::HeadingOf({std::cos(a), 0.f, std::sin(a)}), 0.f});   // +z to the sea
    engine::Node* frog = MeshChild(*spot, "Frog", FrogMesh());
    UprightPost(*frog, 0.4f * kFrogScale, 0.7f * kFrogScale);
    frog->AddComponent<engine::Animator>()->AddClip({"Idle", FrogCycle, false});
    auto* anim = spot->AddComponent<FrogAnimation>();
    anim->forgObj = frog;
    anim->dropPrefab = DropPrefab();
}

void BuildShark(engine::Node& root, const Design& d) {
    engine::Node* shark = root.CreateChild("Shark");
    auto* swim = shark->AddComponent<SharkController>();
    swim->a = Radius(d, kPi / 2.f) + 4.f;   // a runs along z
    swim->b = Radius(d, 0.f) + 4.f;
    swim->angleSpeed = 0.35f;
    swim->tailPrefab = SharkTrailPrefab();
    MeshChild(*shark, "Body", SharkMesh());
}

const ArenaLayout& LayoutOf(int index) {
    static std::array<std::unique_ptr<ArenaLayout>, kArenaCount> cache;
    int i = std::clamp(index, 0, kArenaCount - 1);
    if (!cache[i]) cache[i] = std::make_unique<ArenaLayout>(MakeLayout(kDesigns[i]));
    return *cache[i];
}

}   // namespace

const ArenaLayout& Arena(int index) { return LayoutOf(index); }

float IslandRadiusAt(int index, float angle) { return Radius(kDesigns[std::clamp(index, 0, kArenaCount - 1)], angle); }

namespace {

void BuildArena(engine::Node& root, const Design& d, const ArenaLayout& l) {
    engine::Node* ai = root.CreateChild("AiCars");
    for (size_t i = 0; i < l.aiStarts.size(); ++i) {
        engine::Node* p = ai->CreateChild("AiCar_" + std::to_string(i + 1));
        p->SetLocalPosition(l.aiStarts[i]);
    }
    engine::Node* player = root.CreateChild("PlayerTemp");
    player->SetLocalPosition(l.playerStart);
    player->SetLocalEulerAngles({0.f, l.playerHeading, 0.f});
    BuildMap(*root.CreateChild("Map"), d, l);
    BuildOcean(*root.CreateChild("Ocean"), d, l);
    if (d.shark) BuildShark(root, d);
}

}   // namespace

engine::TemplatePtr MakeCrowdArena(int cars) {
    // A square 60 across with the starts on a grid 4.5 apart round the player's
    // in the middle: as many cars as asked, each with room to drive off.
    const Design d{Outline::Square, 30.f, 30.f, 10.f, cars, kNoProps, 0.f, 0x7ED957, 0xF5D98B, false};
    auto l = std::make_shared<ArenaLayout>();
    for (int i = 0; i < kOutlinePoints; ++i) {
        const float a = float(i) / float(kOutlinePoints) * 2.f * kPi, r = Radius(d, a);
        l->outline.push_back(glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    for (int ring = 1; int(l->aiStarts.size()) < cars; ++ring)
        for (int x = -ring; x <= ring && int(l->aiStarts.size()) < cars; ++x)
            for (int z = -ring; z <= ring && int(l->aiStarts.size()) < cars; ++z)
                if (std::max(std::abs(x), std::abs(z)) == ring)
                    l->aiStarts.push_back(glm::vec3(float(x), 0.f, float(z)) * 4.5f);
    l->oceanScale = d.ocean;
    return engine::MakeTemplate("CrowdArena_" + std::to_string(cars),
                                [d, l](engine::Node& root) { BuildArena(root, d, *l); });
}

engine::TemplatePtr MakeArenaScene(int index) {
    return engine::MakeTemplate("Arena_" + std::to_string(index),
                                [index](engine::Node& root) { BuildArena(root, kDesigns[index], LayoutOf(index)); });
}

std::vector<engine::TemplatePtr> ArenaScenes() {
    std::vector<engine::TemplatePtr> out;
    for (int i = 0; i < kArenaCount; ++i) {
        if (auto t = engine::Resources::LoadTemplate("Scene/Arena_" + std::to_string(i))) out.push_back(t);
    }
    return out;
}

void RegisterArenas() {
    // Every computer-driven car gets its own driver record; an arena with more
    // placeholders than records could never be filled.
    CarInfoItem::LoadJson();
    const size_t drivers = CarInfoItem::items ? CarInfoItem::items->size() : 0;
    for (int i = 0; i < kArenaCount; ++i)
        if (Arena(i).aiStarts.size() > drivers)
            engine::Log::Error("[Content] arena " + std::to_string(i) + " has " +
                               std::to_string(Arena(i).aiStarts.size()) + " placeholders for " +
                               std::to_string(drivers) + " driver records; it is left out");
    for (int i = 0; i < kArenaCount; ++i)
        if (Arena(i).aiStarts.size() <= drivers)
            engine::Resources::RegisterTemplate("Scene/Arena_" + std::to_string(i), MakeArenaScene(i));
}

}   // namespace content
