/*
 * Runs rounds one after another as a chain of routines, each of which sets the game state and then
 * waits for a screen flag, a timer or the controller's verdict. Entering the waiting state
 * replaces the old arena with a new one, and that arena's CarsController then holds the round's
 * cars, lives and kills. The queries lower down read that controller, so their answers last
 * through the result step, until the next lobby rebuilds the arena. The round's result is saved
 * between play and result, and the arena index saved there chooses what the next lobby builds.
 */
#include "game/GameManager.h"

#include <algorithm>

#include "data/CarInfoItem.h"
#include "data/CarLevelItem.h"
#include "data/CarUnlockItem.h"
#include "data/SaveManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Saturating.h"
#include "engine/core/World.h"
#include "game/Car.h"
#include "game/CarsController.h"
#include "game/GameConfig.h"
#include "game/PlayerCar.h"
#include "game/RoundAds.h"
#include "game/RoundScreens.h"

GameManager* GameManager::Instance = nullptr;

void GameManager::Awake() { Instance = this; }

void GameManager::OnDestroy() {
    if (paused) world().SetTimeStopped(false);
    // Cleared only while it still points here, so a manager that has since taken over the pointer
    // keeps it.
    if (Instance == this) Instance = nullptr;
}

void GameManager::Start() {
    // The tables load before the loop starts because the first lobby already draws its drivers
    // from CarInfoItem::items.
    CarInfoItem::LoadJson();
    CarLevelItem::LoadJson();
    CarUnlockItem::LoadJson();
    loopRoutine = StartRoutine(GameLoop());
}

// --- the round loop -------------------------------------------------------------

engine::Routine GameManager::GameLoop() {
    co_await RoundWaiting();
    if (RoundAds::Instance) RoundAds::Instance->LoadInterstitialButtonClicked();
    co_await RoundReadying();
    co_await RoundPlaying();
    co_await RoundEnding();
    co_await RoundResult();
    if (RoundAds::Instance) RoundAds::Instance->ShowInterstitialButtonClicked();
    // Each round is a fresh routine, and its id replaces the finished one in loopRoutine.
    // DebugReload stops whatever loopRoutine names, so a restart that did not store the id would
    // leave the running loop out of its reach.
    loopRoutine = StartRoutine(GameLoop());
}

engine::Routine GameManager::RoundWaiting() {
    RoundScreens* ui = RoundScreens::Instance;
    // Both flags may still be set from the previous round. Left set, hasReady would end the wait
    // below at once and hasContinue would skip past the result screen.
    ui->hasContinue = false;
    ui->hasReady = false;
    timeUp = false;
    // levelUP was set when the last round ended and is cleared here, so a level is announced in
    // one lobby only. playerLevel already holds the new level by now.
    if (levelUP) {
        levelUP = false;
        if (auto level = CarLevelItem::GetCarLevel(SaveManager::Instance->playerLevel)) {
            ui->ShowAlert("You Reached New Ranking Level!\n" + level->grade);
            engine::AudioSystem::Of(world()).Play("Sound/LevelUp");
        }
    }
    UpdateGameState(GameStateWaiting);
    co_await engine::Until([] { return RoundScreens::Instance->hasReady; });
}

engine::Routine GameManager::RoundReadying() {
    steered = false;
    UpdateGameState(GameStateReadying);
    // The cars are started at the beginning of the countdown, not at its end; the wait that
    // follows only delays the change to GameStatePlaying.
    if (CarsController* controller = carsController.get()) controller->GameBegin();
    co_await engine::Wait(GameConfig::readyingTime);
}

engine::Routine GameManager::RoundPlaying() {
    UpdateGameState(GameStatePlaying);
    co_await engine::Until([this] {
        CarsController* controller = carsController.get();
        // A round without a controller counts as over. When no arena could be built, the loop
        // therefore moves on instead of waiting here for good.
        return !controller || controller->GameOver();
    });
}

engine::Routine GameManager::RoundEnding() {
    SaveManager* save = SaveManager::Instance;
    const int n = int(levelScenes.size());
    int next = save->scenesIndex;
    // Draws again until the arena differs from the one just played: with three arenas and index 1
    // saved, the result is 0 or 2. With a single arena no draw could differ, so the saved index is
    // kept and the loop is not entered.
    if (n > 1) {
        int pick;
        do pick = engine::Random::Range(0, n);
        while (pick == save->scenesIndex);
        next = pick;
    }
    // Read once, so the saved result and the state shown afterwards cannot disagree.
    const bool won = Victory();
    // The round's result is one change: a crash half-way must not keep the kills and lose the level or the pay.
    SaveManager::SaveTogether([&] {
        save->SaveScenesIndex(next);
        save->SaveKillCount(GetKillNum());
        CreditRoundPay();
        // Leaves only the lambda: a lost round still saves its arena index, kills and pay, but not
        // a level.
        if (!won) return;
        const int nextLevel = engine::SaturatingAdd(save->playerLevel, 1);
        // The level rises only if the table has an entry for it, so a player at the last level
        // stays there. An entry whose upgrade is not 1 still raises playerLevel, but without an
        // alert in the lobby.
        if (auto level = CarLevelItem::GetCarLevel(nextLevel)) {
            levelUP = level->upgrade == 1;
            save->SavePlayerLevel(nextLevel);
        }
    });

    if (won) {
        if (engine::Node* cam = victoryCm.get()) cam->SetActive(true);
        UpdateGameState(GameStateVictory);
        co_await engine::Wait(3.0);
    } else {
        co_await engine::NextFrame();
    }
}

engine::Routine GameManager::RoundResult() {
    if (engine::Node* cam = victoryCm.get()) cam->SetActive(false);
    UpdateGameState(GameStateResult);
    co_await engine::Until([] { return RoundScreens::Instance->hasContinue; });
}

// Saved with the round's result, before the result screen shows it, so a
// crash on that screen loses nothing; the next lobby flies the pay in.
void GameManager::CreditRoundPay() {
    // Needs the round's controller, because the outcome is reckoned from its cars, lives and
    // kills.
    roundPay = round_pay::Pay(GetRoundOutcome());
    SaveManager::Instance->CreditCoins(roundPay);
    SaveManager::Instance->coinChangeValue = roundPay;
}

void GameManager::UpdateGameState(GameState state) {
    // Set before the pause check, since CanPause judges by gameState. A pause that the new state
    // does not allow is lifted here, or the world's time would stay stopped in a state where
    // PauseRound refuses to pause.
    gameState = state;
    if (paused && !CanPause()) PauseRound(false);   // a debug reload, say
    // The new arena is built before the screens hear of the state, so whatever they ask about the
    // player's car concerns the new round.
    if (state == GameStateWaiting) CreateScene();
    RoundScreens::Instance->UpdateGameState(state);
}

void GameManager::DebugReload() {
    StopRoutine(loopRoutine);   // takes the step it waits on with it
    // A reload during the victory step skips the result step that would
    // switch the victory camera off; the lobby must not show it.
    if (engine::Node* cam = victoryCm.get()) cam->SetActive(false);
    loopRoutine = StartRoutine(GameLoop());
}

// --- pause ----------------------------------------------------------------------------

bool GameManager::CanPause() const { return gameState == GameStateReadying || gameState == GameStatePlaying; }

void GameManager::PauseRound(bool pause) {
    // Only pausing is refused outside countdown and play; resuming is accepted in every state.
    if (pause && !CanPause()) return;
    paused = pause;
    world().SetTimeStopped(pause);
}

void GameManager::OnApplicationPause(bool pausedNow) {
    if (pausedNow) PauseRound(true);
}

void GameManager::LeaveRound() {
    if (!CanPause()) return;
    // Time has to run again for the fall to play out.
    PauseRound(false);
    CarsController* controller = carsController.get();
    PlayerCar* player = playerCarBehaviour();
    // A car that is already going down is left alone, so its exit is not started twice.
    if (!controller || !player || player->willDie) return;
    // An arena round would revive a car with two lives or more.
    controller->SetPlayerLeftLife(std::min(controller->PlayerLeftLife(), 1));
    // The same call the exit marker makes when the car leaves the island, so giving up ends the
    // round by the ordinary path.
    player->CarWillExit();
}

// --- arena assembly ------------------------------------------------------------------

void GameManager::CreateScene() {
    if (engine::Node* old = scene.get()) {
        old->SetActive(false);   // nothing of the old arena acts again before it goes
        world().Destroy(old);
    }
    // Both handles are emptied before the early return below, so without an arena the queries give
    // their empty answers instead of reading the old round.
    scene.reset();
    carsController.reset();
    if (levelScenes.empty()) {
        engine::Log::Error("[GameManager] no arena scenes");
        return;
    }
    int index = SaveManager::Instance->scenesIndex;
    if (index < 0 || index >= int(levelScenes.size())) {
        // A stored index can name an arena that this build does not have.
        engine::Log::Warning("[GameManager] saved arena index " + std::to_string(index) +
                             " is out of range; building arena 0");
        index = 0;
    }

    engine::Node* root = world().Instantiate(*levelScenes[size_t(index)]);
    root->SetLocalPosition({0.f, 0.f, 0.f});
    scene = root;
    engine::Node* aiParent = root->Find("AiCars");
    CarsController* controller = root->AddComponent<CarsController>();
    carsController = controller;

    // Each computer-driven car is built inside an inactive holder so that none
    // of its own start-up runs before the countdown activates it.
    engine::Node* holder = world().CreateNode("CarHolder");
    holder->SetActive(false);
    std::vector<engine::Node*> placeholders;
    std::vector<std::shared_ptr<CarInfoItem>> usedInfo;
    // Counted before the loop because the new cars join the same parent. With five placeholders
    // the loop makes five cars, although the parent then has ten children.
    const size_t n = aiParent ? aiParent->childCount() : 0;
    for (size_t i = 0; i < n; ++i) {
        engine::Node* placeholder = aiParent->child(i);
        engine::Node* carNode = world().Instantiate(*aiCarPrefab, holder);
        // Switched off by itself before it leaves the inactive holder; otherwise moving it under
        // the arena would wake it.
        carNode->SetActive(false);
        carNode->SetParent(aiParent);
        carNode->SetLocalPosition(placeholder->localPosition());
        if (Car* car = carNode->GetComponent<Car>()) {
            car->carsController = controller;
            car->carInfoItem = GetCarInfo(usedInfo);
            car->carModelID = engine::Random::Range(1, GameConfig::carModelCount + 1);
        }
        controller->cars.push_back(carNode);
        placeholders.push_back(placeholder);
    }
    world().Destroy(holder);   // empty and inactive now; we run inside a frame, so it goes at its end
    // Removed only after the loop, which finds the placeholders by their child index.
    for (engine::Node* placeholder : placeholders) world().Destroy(placeholder);

    engine::Node* playerTemp = root->Find("PlayerTemp");
    engine::Node* playerNode = world().Instantiate(*playerCarPrefab, root);
    if (PlayerCar* player = playerNode->GetComponent<PlayerCar>()) {
        player->carsController = controller;
        player->carModelID = SaveManager::Instance->playerCarID;
        if (playerTemp) player->defaultRotate = playerTemp->eulerAngles();
    }
    if (playerTemp) {
        playerNode->SetLocalPosition(playerTemp->localPosition());
        world().Destroy(playerTemp);
    }
    controller->cars.push_back(playerNode);
    controller->playerCar = playerNode;
    controller->mapBox = root->Find("Map");
}

std::shared_ptr<CarInfoItem> GameManager::GetCarInfo(std::vector<std::shared_ptr<CarInfoItem>>& usedInfo) {
    auto& items = *CarInfoItem::items;
    std::shared_ptr<CarInfoItem> pick;
    // Repeats until it draws an entry no other car of this arena has, so the table needs at least
    // as many distinct entries as there are computer-driven cars. The kill count is reset on the
    // shared entry itself, which clears what it gathered in earlier rounds.
    do {
        pick = items[size_t(engine::Random::Range(0, int(items.size())))];
        pick->SetKilled(0);
    } while (std::find(usedInfo.begin(), usedInfo.end(), pick) != usedInfo.end());
    usedInfo.push_back(pick);
    return pick;
}

// --- what screens and input ask --------------------------------------------------------

PlayerCar* GameManager::playerCarBehaviour() const {
    CarsController* controller = carsController.get();
    engine::Node* n = controller ? controller->playerCar.get() : nullptr;
    // Null if the controller, the car's node or its PlayerCar is gone; callers check for it.
    return n ? n->GetComponent<PlayerCar>() : nullptr;
}

CarsController* GameManager::carsControllerForTests() const { return carsController.get(); }

void GameManager::ChangePalyerCarModel() {
    if (PlayerCar* p = playerCarBehaviour()) p->ChangePalyerCarModel();
}

void GameManager::ChangePlayerCarSkin(bool next) {
    if (PlayerCar* p = playerCarBehaviour()) p->ChangePalyerCarSkin(next);
}

void GameManager::RotatePlayerCar(const glm::vec3& direction) {
    CarsController* controller = carsController.get();
    // Steering is ignored once the round is decided, and steered then stays as it was.
    if (!controller || controller->GameOver()) return;
    if (PlayerCar* p = playerCarBehaviour()) {
        p->DoRotate(direction);
        steered = true;
    }
}

void GameManager::RotateEndPlayerCar() {
    CarsController* controller = carsController.get();
    if (!controller || controller->GameOver()) return;
    if (PlayerCar* p = playerCarBehaviour()) p->DoRotateEnd();
}

bool GameManager::Victory() {
    CarsController* controller = carsController.get();
    return controller && controller->Victory();
}

int GameManager::GetKillNum() {
    CarsController* controller = carsController.get();
    return controller ? int(controller->killCarInfoList.size()) : 0;
}

const std::string* GameManager::GetKillerName() {
    CarsController* controller = carsController.get();
    // Points into the controller's own string, so it must not be kept beyond the arena.
    return controller && controller->killerName ? &*controller->killerName : nullptr;
}

std::vector<std::shared_ptr<CarInfoItem>>& GameManager::GetKillCarInfo() {
    // Stands in when there is no controller, so callers get a list to walk in either case.
    // Otherwise the reference is to the controller's live list, not a copy.
    static std::vector<std::shared_ptr<CarInfoItem>> none;
    CarsController* controller = carsController.get();
    return controller ? controller->killCarInfoList : none;
}

std::vector<std::shared_ptr<CarInfoItem>>& GameManager::GetReportInfo() {
    static std::vector<std::shared_ptr<CarInfoItem>> none;
    CarsController* controller = carsController.get();
    return controller ? controller->carInfoList : none;
}

int GameManager::GetRank() {
    if (Victory()) return 1;
    CarsController* controller = carsController.get();
    // Relies on a beaten player's car having left the list: with three cars remaining, the player
    // ranks fourth.
    return controller ? int(controller->cars.size()) + 1 : 1;
}

RoundOutcome GameManager::GetRoundOutcome() {
    RoundOutcome o;
    o.mode = gameMode;
    o.entrants = int(GetReportInfo().size());
    o.rank = GetRank();
    o.kills = GetKillNum();
    o.won = Victory();
    // A player's car out of lives has left the controller; one that fell
    // with a life to spare is still coming back.
    CarsController* controller = carsController.get();
    o.survived =
        controller && controller->playerCar && (controller->PlayerIsLive() || controller->PlayerLeftLife() >= 2);
    return o;
}

int GameManager::PlayerLeftLife() {
    CarsController* controller = carsController.get();
    return controller ? controller->PlayerLeftLife() : 0;
}

void GameManager::SetPlayerLeftLife(int life) {
    if (CarsController* controller = carsController.get()) controller->SetPlayerLeftLife(life);
}

void GameManager::DebugVictory() {
    if (CarsController* controller = carsController.get()) controller->DebugVictory();
}
