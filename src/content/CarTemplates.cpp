#include "content/CarTemplates.h"

#include <memory>

#include "content/Effects.h"
#include "content/GameAttachments.h"
#include "content/Props.h"
#include "content/Visuals.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh3D.h"

namespace content {
using engine::Colour;
using engine::MeshBuilder;

namespace {

// What every car node has: tag, start scale, and a body that only the game
// turns (rotation is frozen against contacts, so the push rule alone decides
// where a bumped car goes and a capsule on its side never rolls).
engine::Node& CarNode(engine::Node& root) {
    root.SetTag("Car");
    root.SetLocalScale(glm::vec3(kCarStartScale));
    auto* rb = root.AddComponent<engine::RigidBody>();
    rb->SetMass(1.f);
    rb->SetAngularFactor(glm::vec3(0.f));
    rb->SetFriction(0.2f);
    rb->SetRestitution(0.f);
    return root;
}

CarPrefabs Prefabs() { return {CarBodyPrefab(), CollisionPrefab(), TailPrefab(), RevivePrefab()}; }

// What the flag shows until the driver puts its country's flag on: a car
// switched on mid-frame is drawn once before its start step, and a quad
// without a picture would flash white over the island.
engine::SpritePtr NoFlagYet() {
    static const engine::SpritePtr blank = [] {
        auto s = std::make_shared<engine::Sprite>();
        s->path = "Prefab/Game/AICar/NoFlagYet";
        s->width = 3;
        s->height = 2;
        s->rgba.assign(size_t(s->width) * s->height * 4, 0);
        return engine::SpritePtr(s);
    }();
    return blank;
}

// A yellow band with a dark rim inside and out, so it shows on grass, sand
// and sea alike; 1.35 units across at the car's scale of 0.5.
engine::MeshPtr PlayerRingMesh() {
    static const engine::MeshPtr mesh = [] {
        MeshBuilder m;
        m.Ring({0.f, 0.f, 0.f}, 2.9f, 2.65f, Colour(0x1E2A55), 48);
        m.Ring({0.f, 0.01f, 0.f}, 2.7f, 2.15f, Colour(0xFFE604), 48);
        m.Ring({0.f, 0.f, 0.f}, 2.2f, 2.0f, Colour(0x1E2A55), 48);
        return m.Build();
    }();
    return mesh;
}

}   // namespace

engine::TemplatePtr CarBodyPrefab() {
    static const engine::TemplatePtr t = engine::MakeTemplate("Car", [](engine::Node& root) {
        engine::Node* body = root.CreateChild("Collider")->CreateChild("Body");
        auto* capsule = body->AddComponent<engine::CapsuleCollider>();
        capsule->radius = kCarCapsuleRadius;
        capsule->height = kCarCapsuleLength;
        capsule->direction = 2;
        capsule->center = {0.f, kCarCapsuleRadius, 0.f};

        engine::Node* exit = root.CreateChild("Exit");
        auto* marker = exit->AddComponent<engine::BoxCollider>();
        marker->size = {0.3f, kExitMarkerHeight, 0.3f};
        marker->center = {0.f, kExitMarkerHeight / 2.f, 0.f};
        marker->SetTrigger(true);
        AttachCarExit(*exit);

        engine::Node* crown = MeshChild(root, "Car_Crown", CrownMesh());
        crown->SetLocalPosition({0.f, 1.75f, 0.35f});
        crown->SetActive(false);   // a decoration for a leader; the body alone is the everyday car
    });
    return t;
}

engine::TemplatePtr AICarPrefab() {
    static const engine::TemplatePtr t = engine::MakeTemplate("AICar", [](engine::Node& root) {
        CarNode(root);
        root.AddComponent<engine::NavAgent>()->stoppingDistance = 0.1f;
        // The plate is laid out for a car at scale 0.5: the driver's code turns
        // it to the camera's pitch and keeps its size as the car grows.
        AICarNodes nodes;
        nodes.infoNode = root.CreateChild("Info");
        nodes.nameNode = nodes.infoNode->CreateChild("Name");
        nodes.nameNode->SetLocalPosition({0.f, 3.1f, 0.f});
        auto* text = nodes.nameNode->AddComponent<engine::TextMesh3D>();
        text->characterSize = 1.5f;   // readable from the play camera, 40 units up
        text->outlineColor = {0.1f, 0.12f, 0.2f, 0.9f};
        nodes.countryNode = nodes.infoNode->CreateChild("Country");
        nodes.countryNode->SetLocalPosition({0.f, 4.7f, 0.f});
        auto* flag = nodes.countryNode->AddComponent<engine::SpriteRenderer>();
        flag->size = {1.8f, 1.2f};
        flag->sprite = NoFlagYet();
        AttachAICar(root, Prefabs(), nodes);
    });
    return t;
}

engine::TemplatePtr PlayerCarPrefab() {
    static const engine::TemplatePtr t = engine::MakeTemplate("PlayerCar", [](engine::Node& root) {
        CarNode(root);
        PlayerCarNodes nodes;
        nodes.killTipNode = root.CreateChild("KillTip");
        nodes.killTipNode->SetLocalPosition({0.f, 4.f, 0.f});
        // The car scales the tip by 0.05 over its own scale: 24 here is a text
        // 1.2 units high in the world at any car size.
        auto* tip = nodes.killTipNode->AddComponent<engine::TextMesh3D>();
        tip->characterSize = 24.f;
        tip->color = {1.f, 0.86f, 0.2f, 1.f};
        tip->outlineColor = {0.55f, 0.2f, 0.f, 1.f};
        nodes.killTipNode->SetActive(false);
        // The player's yellow under the car, unlit so it reads the same in sun and shade.
        engine::Node* ring = MeshChild(root, "PlayerRing", PlayerRingMesh(), glm::vec4(1.f), false);
        ring->SetLocalPosition({0.f, 0.08f, 0.f});
        ring->GetComponent<engine::MeshRenderer>()->lit = false;
        nodes.arrowObj = MeshChild(root, "Arrow", ArrowMesh(), glm::vec4(1.f), false);
        nodes.arrowObj->SetLocalPosition({0.f, 3.6f, 0.f});
        nodes.arrowObj->SetLocalScale(glm::vec3(1.8f));
        AttachPlayerCar(root, Prefabs(), nodes);
    });
    return t;
}

void RegisterCarTemplates() {
    engine::Resources::RegisterTemplate("Prefab/Game/Car", CarBodyPrefab());
    engine::Resources::RegisterTemplate("Prefab/Game/AICar", AICarPrefab());
    engine::Resources::RegisterTemplate("Prefab/Game/PlayerCar", PlayerCarPrefab());
}

}   // namespace content
