#pragma once
// The round manager: the endless round loop (lobby, countdown, play, end,
// result), the current game state and mode, and the arena of each round.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "game/GameTypes.h"
#include "game/RoundPay.h"

class CarsController;
class CarInfoItem;
class PlayerCar;

class GameManager : public engine::Behaviour {
public:
    static GameManager* Instance;   // the one round manager, set at creation

    // Set in the scene.
    std::vector<engine::TemplatePtr> levelScenes;
    engine::TemplatePtr aiCarPrefab;
    engine::TemplatePtr playerCarPrefab;
    float mapScaleRate = 0.01f;
    float arenaMapScaleRateAdd = 2.f;
    glm::vec3 mapMinScale{0.3f, 1.f, 0.3f};
    engine::NodeHandle victoryCm;
    int PlayerCountryCode = 1;

    GameState gameState = GameStateWaiting;   // written only by UpdateGameState
    GameMode gameMode = GameModeNormal;       // written by the lobby and the arena entry dialog
    int leftTime = 0;                         // seconds left in an arena round
    bool timeUp = false;
    int roundPay = 0;   // coins the last round paid; credited with the round's result

    void ChangePalyerCarModel();
    void ChangePlayerCarSkin(bool next);
    void RotatePlayerCar(const glm::vec3& direction);
    void RotateEndPlayerCar();
    bool Victory();
    int GetKillNum();
    const std::string* GetKillerName();   // nullptr when nobody is credited
    std::vector<std::shared_ptr<CarInfoItem>>& GetKillCarInfo();
    std::vector<std::shared_ptr<CarInfoItem>>& GetReportInfo();
    int GetRank();
    RoundOutcome GetRoundOutcome();   // what the current round's pay is reckoned from
    int PlayerLeftLife();
    void SetPlayerLeftLife(int life);
    void DebugVictory();
    void DebugReload();

    // The pause: while a round counts down or plays, the world's time stands
    // still (physics, routines, tweens, the arena clock, the shrinking).
    bool CanPause() const;   // a round counts down or plays
    bool roundPaused() const { return paused; }
    void PauseRound(bool pause);
    void LeaveRound();                               // a lost round, as a fall with no lives left would be
    bool playerSteered() const { return steered; }   // a drag has turned the player's car this round

    CarsController* carsControllerForTests() const;   // the current round's controller
    engine::Node* sceneForTests() const { return scene.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Leaving the game (another window, another app, a hidden browser page)
    // pauses a round, and coming back finds it paused until the player resumes.
    void OnApplicationPause(bool paused) override;

private:
    void UpdateGameState(GameState state);
    engine::Routine GameLoop();
    engine::Routine RoundWaiting();
    engine::Routine RoundReadying();
    engine::Routine RoundPlaying();
    engine::Routine RoundEnding();
    engine::Routine RoundResult();
    void CreateScene();
    void CreditRoundPay();
    std::shared_ptr<CarInfoItem> GetCarInfo(std::vector<std::shared_ptr<CarInfoItem>>& usedInfo);
    PlayerCar* playerCarBehaviour() const;

    engine::NodeHandle scene;
    engine::Handle<CarsController> carsController;
    bool levelUP = false;
    bool paused = false;
    bool steered = false;
    engine::RoutineId loopRoutine = 0;
};
