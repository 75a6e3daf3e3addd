/*
 * Builds node templates for cars and arenas in code and runs two kinds of test world on them. The
 * AI and player car templates both refer to one shared body template, and an arena template lays
 * out placeholders, start pose, ground, navigation mesh and triggers. CarFixture instantiates one
 * arena itself and lets the test step physics, while GameFixture hands the templates to a
 * GameManager and lets its loop work from them. In GameFixture time moves through Frame, which
 * also records the game state. The press helpers only set flags, so a test has to run frames
 * afterwards to see their effect.
 */
#include "game/GameFixture.h"

#include <cmath>

#include "data/SaveManager.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Space.h"
#include "engine/core/World.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Image.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh3D.h"
#include "game/AICar.h"
#include "game/CarExit.h"
#include "game/CarsController.h"
#include "game/GameManager.h"
#include "game/LocalNavMeshBuilder.h"
#include "game/NavMeshSourceTag.h"
#include "game/PlayerCar.h"
#include "game/PlayerEvent.h"
#include "ui/UIManager.h"

namespace game_test {

namespace {

void AddCarBody(engine::Node& root) {
    root.SetTag("Car");
    root.SetLocalScale(glm::vec3(0.5f));
    auto* rb = root.AddComponent<engine::RigidBody>();
    rb->SetAngularFactor(glm::vec3(0.f));   // as the game's cars: contacts never turn a car
    // Contact friction would brake a sliding car; at zero, the ground takes no speed from it.
    rb->SetFriction(0.f);
}

// The box is placed through its own centre, not by moving the node, so the child stays at the
// parent's origin and the parent's scale stretches both offset and size. The node is returned so
// that a caller can add to it, as the exit marker does.
engine::Node* AddTrigger(engine::Node& parent, const std::string& name, const std::string& tag, const glm::vec3& center,
                         const glm::vec3& size) {
    engine::Node* n = parent.CreateChild(name);
    n->SetTag(tag);
    auto* box = n->AddComponent<engine::BoxCollider>();
    box->center = center;
    box->size = size;
    box->SetTrigger(true);
    return n;
}

}   // namespace

// Built on the first call and kept in a static, so AI, player and test cars all refer to the same
// template.
engine::TemplatePtr CarBodyTemplate() {
    static engine::TemplatePtr t = engine::MakeTemplate("CarBody", [](engine::Node& root) {
        engine::Node* collider = root.CreateChild("Collider");
        engine::Node* body = collider->CreateChild("Body");
        auto* capsule = body->AddComponent<engine::CapsuleCollider>();
        // The centre's height equals the radius, so the capsule lying on its side has its
        // underside at y = 0.
        capsule->center = {0.f, 0.5f, 0.f};
        capsule->radius = 0.5f;
        capsule->height = 2.2f;
        capsule->direction = 2;
        // Centre 0.6 and height 1.2 make the marker reach from y = 0 to 1.2, in the root's own
        // units.
        engine::Node* exit = AddTrigger(root, "Exit", "Untagged", {0.f, 0.6f, 0.f}, {0.4f, 1.2f, 0.4f});
        exit->AddComponent<CarExit>();
        root.CreateChild("Car_Crown");
    });
    return t;
}

void RegisterCarModels() {
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "GTACar_q" + std::to_string(i);
        engine::Resources::RegisterTemplate("Prefab/Game/CarModel/" + name,
                                            engine::MakeTemplate(name, [](engine::Node& m) {
                                                m.CreateChild("Box001");
                                                for (int w = 1; w <= 4; ++w)
                                                    m.CreateChild("Car_Wheel_" + std::to_string(w));
                                            }));
    }
    // The builder adds nothing: the path only has to resolve to a template.
    engine::Resources::RegisterTemplate("Prefab/Game/ReviveRange",
                                        engine::MakeTemplate("ReviveRange", [](engine::Node&) {}));
}

engine::TemplatePtr AiCarTemplate() {
    static engine::TemplatePtr t = engine::MakeTemplate("AiCar", [](engine::Node& root) {
        AddCarBody(root);
        root.AddComponent<engine::NavAgent>();
        auto* ai = root.AddComponent<AICar>();
        ai->carPrefab = CarBodyTemplate();
        engine::Node* info = root.CreateChild("infoNode");
        engine::Node* name = info->CreateChild("nameNode");
        name->AddComponent<engine::TextMesh3D>();
        info->CreateChild("countryNode")->AddComponent<engine::SpriteRenderer>();
        // These point at nodes made in this same run of the builder, so each run wires a car to
        // its own label nodes.
        ai->infoNode = info;
        ai->nameNode = name;
        ai->countryNode = info->Find("countryNode");
    });
    return t;
}

engine::TemplatePtr PlayerCarTemplate() {
    static engine::TemplatePtr t = engine::MakeTemplate("PlayerCar", [](engine::Node& root) {
        AddCarBody(root);
        auto* player = root.AddComponent<PlayerCar>();
        player->carPrefab = CarBodyTemplate();
        engine::Node* tip = root.CreateChild("killTipNode");
        tip->AddComponent<engine::TextMesh3D>();
        // Starts inactive, so the tip stays hidden until something activates it.
        tip->SetActive(false);
        player->killTipNode = tip;
        player->arrowObj = root.CreateChild("arrowObj");
    });
    return t;
}

// Made anew on each call, since the result depends on the arguments. The shape is captured by
// value because the template outlives it: CarFixture passes a temporary.
engine::TemplatePtr ArenaTemplate(const std::string& name, const ArenaShape& shape) {
    return engine::MakeTemplate(name, [shape](engine::Node& root) {
        engine::Node* ai = root.CreateChild("AiCars");
        for (size_t i = 0; i < shape.placeholders.size(); ++i) {
            engine::Node* p = ai->CreateChild("AiCar" + std::to_string(i));
            p->SetLocalPosition(shape.placeholders[i]);
        }
        engine::Node* start = root.CreateChild("PlayerTemp");
        start->SetLocalPosition(shape.playerStart);
        start->SetLocalEulerAngles({0.f, shape.playerHeading, 0.f});

        const float size = 2.f * shape.halfSize;
        engine::Node* map = root.CreateChild("Map");
        engine::Node* ground = map->CreateChild("Ground");
        // The slab is 1 thick and centred at -0.5, so it fills y from -1 to 0 and cars stand at y
        // = 0. With the default halfSize of 6 it is 12 wide.
        ground->SetLocalPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<engine::MeshFilter>()->mesh = engine::MeshFactory::Box({size, 1.f, size});
        auto* solid = ground->AddComponent<engine::BoxCollider>();
        solid->size = {size, 1.f, size};
        ground->AddComponent<NavMeshSourceTag>();
        // The builder makes its mesh as soon as it is enabled, from tagged sources, so the tagged
        // ground is put in place first.
        map->AddComponent<LocalNavMeshBuilder>();
        // A child of the map, so it shrinks along with the map's scale. It covers y from 0 to 1,
        // just above the slab.
        AddTrigger(*map, "MapTrigger", "Map", {0.f, 0.5f, 0.f}, {size, 1.f, size});

        engine::Node* ocean = root.CreateChild("Ocean");
        // Only x and z are scaled: at the default 5 the 40 by 40 trigger below becomes 200 by 200,
        // while its depth stays at y from -7 to -5.
        ocean->SetLocalScale({shape.oceanScaleX, 1.f, shape.oceanScaleX});
        AddTrigger(*ocean, "OceanDie", "OceanDie", {0.f, -6.f, 0.f}, {40.f, 2.f, 40.f});
    });
}

// --- CarFixture ------------------------------------------------------------------------

CarFixture::CarFixture() {
    RegisterCarModels();
    static GameManager detached;   // state and mode only; its loop never runs
    gm = &detached;
    // The manager is static and shared by successive fixtures, so both fields are set again here
    // to wipe what an earlier test left.
    gm->gameState = GameStatePlaying;
    gm->gameMode = GameModeNormal;
    GameManager::Instance = gm;
    island = world.Instantiate(*ArenaTemplate("Island", ArenaShape{}));
}

// Runs before the base class tears the world down, so nodes destroyed there already find no
// manager instance.
CarFixture::~CarFixture() { GameManager::Instance = nullptr; }

TestCar* CarFixture::AddCar(const std::string& name, const glm::vec3& position, float heading) {
    engine::Node* n = world.CreateNode(name);
    AddCarBody(*n);
    n->SetLocalPosition(position);
    n->SetLocalEulerAngles({0.f, heading, 0.f});
    TestCar* car = n->AddComponent<TestCar>();
    car->carPrefab = CarBodyTemplate();
    return car;
}

void CarFixture::StepPhysics(int steps) {
    // A frame of another length could hold no fixed step or several, and the count would no longer
    // be exact.
    for (int i = 0; i < steps; ++i) world.Frame(engine::World::kFixedDeltaTime);
}

// --- GameFixture -----------------------------------------------------------------------

GameFixture::GameFixture(std::vector<ArenaShape> arenas, std::uint64_t seed) : TestWorld(seed) {
    RegisterCarModels();
    // An empty list means two identical arenas with three AI cars each, not a game without levels.
    if (arenas.empty()) {
        ArenaShape a;
        a.placeholders = {{-3.f, 0.f, 3.f}, {3.f, 0.f, 3.f}, {0.f, 0.f, 4.f}};
        arenas = {a, a};
    }
    mainScene = world.CreateNode("Main");
    engine::Node* camNode = mainScene->CreateChild("Main Camera");
    camNode->SetTag(engine::Camera::kMainCameraTag);
    camNode->AddComponent<engine::Camera>();
    save = mainScene->CreateChild("SaveManager")->AddComponent<SaveManager>();
    ui = mainScene->CreateChild("UIManager")->AddComponent<UIManager>();
    engine::Node* victory = mainScene->CreateChild("victoryCm");
    victory->SetActive(false);
    engine::Node* gmNode = mainScene->CreateChild("GameManager");
    gm = gmNode->AddComponent<GameManager>();
    for (size_t i = 0; i < arenas.size(); ++i)
        gm->levelScenes.push_back(ArenaTemplate("Arena" + std::to_string(i), arenas[i]));
    gm->aiCarPrefab = AiCarTemplate();
    gm->playerCarPrefab = PlayerCarTemplate();
    gm->victoryCm = victory;
    gm->PlayerCountryCode = 86;
    // Comes last, once scenes and prefabs are assigned, and puts the first entry into statesSeen.
    Frame();
}

GameFixture::~GameFixture() {
    for (auto& root : std::vector<engine::Node*>{mainScene}) world.DestroyImmediate(root);
}

CarsController* GameFixture::controller() const { return gm->carsControllerForTests(); }

// Null when there is no controller, no car or no PlayerCar on the node, so callers outside a round
// must check.
PlayerCar* GameFixture::player() const {
    CarsController* c = controller();
    engine::Node* n = c ? c->playerCar.get() : nullptr;
    return n ? n->GetComponent<PlayerCar>() : nullptr;
}

// Steering is applied before the frame runs and the state is sampled after it. Equal states in a
// row give one entry.
void GameFixture::Frame() {
    if (steerPlayerHome && gm->gameState == GameStatePlaying)
        if (PlayerCar* p = player()) {
            const glm::vec3 at = p->node().position();
            // Compares squared distance, so steering starts beyond 2 units from the centre and
            // never gets a zero direction. World z goes into the second component: a car at x = 3,
            // z = -1 is given (-3, 1, 0).
            if (at.x * at.x + at.z * at.z > 4.f) gm->RotatePlayerCar({-at.x, -at.z, 0.f});
        }
    runner.RunFrames(1);
    if (statesSeen.empty() || statesSeen.back() != gm->gameState) statesSeen.push_back(gm->gameState);
}

// The condition is tested before the clock, so one that already holds costs no frame, and one met
// by the last frame still counts. The limit is in world time, not wall time.
bool GameFixture::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = world.time() + maxSeconds;
    while (!done()) {
        if (world.time() >= end) return false;
        Frame();
    }
    return true;
}

engine::Node* GameFixture::AddSteeringSurface() {
    mainScene->CreateChild("EventSystem")->AddComponent<engine::EventSystemNode>();
    engine::Node* steering = mainScene->CreateChild("playerEventObj");
    steering->AddComponent<engine::Canvas>();
    engine::Rect(*steering);
    steering->AddComponent<engine::Image>();
    steering->AddComponent<PlayerEvent>();
    ui->playerEventObj = steering;
    Frame();
    return steering;
}

// Takes four frames. Heading 0 with 120 pixels gives the offset (0, -120); heading 90 gives (120,
// about 0), whose y is then set to -1.
void GameFixture::DragTowards(float heading, float pixels) {
    engine::Input& input = engine::Input::Of(world);
    const glm::vec2 from{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
    // Screen points run down the screen; heading 0 is up it.
    glm::vec2 offset = pixels * glm::vec2(std::sin(glm::radians(heading)), -std::cos(glm::radians(heading)));
    // A finger is never exactly level, and a level drag steers nothing.
    if (std::fabs(offset.y) < 1.f) offset.y = -1.f;
    const glm::vec2 to = from + offset;
    input.PushPointer(7, engine::PointerEvent::Down, from);
    Frame();
    // The same pointer id throughout ties the events into one drag; the halfway point gives it two
    // separate moves.
    input.PushPointer(7, engine::PointerEvent::Move, (from + to) * 0.5f);
    Frame();
    input.PushPointer(7, engine::PointerEvent::Move, to);
    Frame();
    input.PushPointer(7, engine::PointerEvent::Up, to);
    Frame();
}

void GameFixture::PressPlay() {
    gm->gameMode = GameModeNormal;
    ui->hasReady = true;
}

void GameFixture::PressContinue() { ui->hasContinue = true; }

// Mode, time and lives are set before hasReady, with no frame in between, so the round starts with
// them. Allows 10 seconds of world time to reach play and 5 more for the car to await revival;
// running out of either gives nullptr.
PlayerCar* GameFixture::PlayerAwaitingRevival(int lives, int leftTime) {
    gm->gameMode = GameModeArena1;
    gm->leftTime = leftTime;
    gm->SetPlayerLeftLife(lives);
    ui->hasReady = true;
    if (!RunUntil([&] { return gm->gameState == GameStatePlaying; }, 10.0)) return nullptr;
    PlayerCar* p = player();
    p->CarWillExit();
    return RunUntil([&] { return p->waitingRevive; }, 5.0) ? p : nullptr;
}

}   // namespace game_test
