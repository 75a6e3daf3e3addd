// The game's behaviours on the content's templates and main scene, with the
// values a scene editor would have set on them.
#include "content/GameAttachments.h"

#include "content/GaragePanel.h"
#include "content/UiPanels.h"
#include "engine/render/ParticleEmitter.h"
#include "game/AICar.h"
#include "game/CarExit.h"
#include "game/GameManager.h"
#include "game/NamePlateFader.h"
#include "game/PlayerCar.h"
#include "ui/UIManager.h"
#include "ui/VicotryCamera.h"

namespace content {
namespace {
void SetPrefabs(Car& car, const CarPrefabs& p) {
    car.carPrefab = p.carPrefab;
    car.collisionPrefab = p.collisionPrefab;
    car.tailPrefab = p.tailPrefab;
    car.revivePrefab = p.revivePrefab;
}
}   // namespace

void AttachAICar(engine::Node& car, const CarPrefabs& prefabs, const AICarNodes& nodes) {
    auto* ai = car.AddComponent<AICar>();
    SetPrefabs(*ai, prefabs);
    ai->infoNode = nodes.infoNode;
    ai->nameNode = nodes.nameNode;
    ai->countryNode = nodes.countryNode;
}

void AttachPlayerCar(engine::Node& car, const CarPrefabs& prefabs, const PlayerCarNodes& nodes) {
    auto* player = car.AddComponent<PlayerCar>();
    SetPrefabs(*player, prefabs);
    player->killTipNode = nodes.killTipNode;
    player->arrowObj = nodes.arrowObj;
}

void AttachCarExit(engine::Node& exit) { exit.AddComponent<CarExit>(); }

void AttachRoundManager(engine::Node& node, const RoundManagerValues& v) {
    auto* gm = node.AddComponent<GameManager>();
    gm->levelScenes = v.levelScenes;
    gm->aiCarPrefab = v.aiCarPrefab;
    gm->playerCarPrefab = v.playerCarPrefab;
    gm->victoryCm = v.victoryCm;
    gm->PlayerCountryCode = v.PlayerCountryCode;
    gm->mapScaleRate = v.mapScaleRate;
    gm->arenaMapScaleRateAdd = v.arenaMapScaleRateAdd;
    gm->mapMinScale = v.mapMinScale;
    node.AddComponent<NamePlateFader>();
}

void AttachScreenManager(engine::Node& node) {
    auto* ui = node.AddComponent<UIManager>();
    SetUpScreenManager(*ui, node);
    SetUpGarage(*ui, node);
}

// The camera's behaviour starts the confetti each time the victory step
// switches it on, so the emitter itself does not.
void AttachVictoryCamera(engine::Node& victoryCm, engine::Node& confetti) {
    if (auto* emitter = confetti.GetComponent<engine::ParticleEmitter>()) emitter->playOnAwake = false;
    victoryCm.AddComponent<VicotryCamera>()->victoryEF = &confetti;
}

}   // namespace content
