/*
 * Gives GameManager a null Instance and empty lifecycle methods, so no round loop runs.
 */
#include "engine/core/Node.h"
#include "game/GameManager.h"

GameManager* GameManager::Instance = nullptr;
void GameManager::Awake() {}
void GameManager::Start() {}
void GameManager::OnDestroy() {}
