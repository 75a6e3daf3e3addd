/*
 * Answers the dialog's two actions; choosing the timed arena sets the game mode first, then asks
 * for the reward view.
 */
#include "ui/ArenaListUI.h"

#include "engine/core/Node.h"
#include "game/GameManager.h"
#include "ui/UIManager.h"

void ArenaListUI::ArenaCloseAction() {
    if (UIManager::Instance) UIManager::Instance->CloseArenaList();
}

void ArenaListUI::ArenaTimeLimitAction() {
    if (GameManager::Instance) GameManager::Instance->gameMode = GameModeArena1;
    if (UIManager::Instance) UIManager::Instance->ShowRewardView();
}
