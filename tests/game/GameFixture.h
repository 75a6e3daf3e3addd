#pragma once
// A small but real arena for the round and car tests: Bullet bodies, a
// navigation mesh built from the island, the island and ocean triggers, and
// car templates shaped like the game's (body, exit marker, model children).
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "game/Car.h"
#include "game/GameTypes.h"
#include "support/TestWorld.h"

class Car;
class AICar;
class PlayerCar;
class GameManager;
class CarsController;
class UIManager;
class SaveManager;

namespace game_test {

struct ArenaShape {
    float halfSize = 6.f;                  // the island is a square slab, top at y = 0
    std::vector<glm::vec3> placeholders;   // local positions under "AiCars"
    glm::vec3 playerStart{0.f, 0.f, -2.f};
    float playerHeading = 0.f;
    float oceanScaleX = 5.f;
};

engine::TemplatePtr CarBodyTemplate();
engine::TemplatePtr AiCarTemplate();
engine::TemplatePtr PlayerCarTemplate();
engine::TemplatePtr ArenaTemplate(const std::string& name, const ArenaShape& shape);
void RegisterCarModels();   // "Prefab/Game/CarModel/GTACar_q1" … "q12", the revive marker

// A base car whose contact handler a test can call with an exact point.
struct TestCar : Car {
    using Car::OnContactBegin;
};

// A standalone island with cars on it, no round loop: for the push rule.
struct CarFixture : testing_support::TestWorld {
    CarFixture();
    ~CarFixture();
    engine::Node* island = nullptr;
    GameManager* gm = nullptr;   // a manager node without its loop, for the game state and mode
    // A car at rest on the island, built from the AI car's body but driven by
    // the test (no agent); heading in degrees.
    TestCar* AddCar(const std::string& name, const glm::vec3& position, float heading);
    void StepPhysics(int steps);   // frames of exactly one fixed step each
};

// The whole main scene: managers, camera, arenas; the round loop runs.
struct GameFixture : testing_support::TestWorld {
    explicit GameFixture(std::vector<ArenaShape> arenas = {}, std::uint64_t seed = 12345);
    ~GameFixture();
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    SaveManager* save = nullptr;
    engine::Node* mainScene = nullptr;
    CarsController* controller() const;
    PlayerCar* player() const;
    std::vector<GameState> statesSeen;   // every state change, in order
    bool steerPlayerHome = false;        // each frame, turn the player's car towards the island's centre
    void Frame();                        // one frame, recording state changes
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 120.0);
    // The lobby's steering surface under an event system, as the main scene
    // has it: drags on it reach PlayerEvent. Off unless a test asks.
    engine::Node* AddSteeringSurface();
    // One drag on the steering surface from the screen's centre towards a
    // world heading (up the screen is heading 0), a frame per pointer event.
    void DragTowards(float heading, float pixels = 120.f);
    void PressPlay();       // what the lobby's play control does
    void PressContinue();   // what the result screens' continue control does
    // An arena round with the player's lives and time, played until the
    // player's car has been sent off the island and waits for revival;
    // nullptr when the round never got there.
    PlayerCar* PlayerAwaitingRevival(int lives, int leftTime);
};

}   // namespace game_test
