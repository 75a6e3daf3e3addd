/*
 * Both answers to the dialog end in BeginGame, which sets up the round, while closing it goes back
 * to the arena list.
 */
#include "ui/RewardADUI.h"

#include "engine/core/Node.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "ui/RewardedVideo.h"
#include "ui/UIManager.h"

void RewardADUI::CloseAction() {
    if (UIManager::Instance) UIManager::Instance->CloseRewardView(false);
}

void RewardADUI::NoAction() { BeginGame(1); }

void RewardADUI::WatchAction() {
    engine::Handle<RewardADUI> self(this);
    // If the dialog is gone when the reward arrives, the handle is empty and no round starts.
    rewarded_video::Play([self] {
        if (RewardADUI* ui = self.get()) ui->BeginGame(kWatchedLives);
    });
}

void RewardADUI::BeginGame(int life) {
    UIManager* ui = UIManager::Instance;
    GameManager* game = GameManager::Instance;
    if (ui) ui->CloseRewardView(true);
    if (game) {
        game->SetPlayerLeftLife(life);
        game->leftTime = GameConfig::arenaTime;
    }
    // Raised last, so lives and time are already set for whoever reads it.
    if (ui) ui->hasReady = true;
}
