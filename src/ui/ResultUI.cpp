/*
 * Fills the panel once, in Awake, from the game manager's figures for the round. Continuing only
 * raises a flag on the UI manager, and the bonus runs through a video callback.
 */
#include "ui/ResultUI.h"

#include <string>

#include "game/GameManager.h"
#include "ui/CoinBonus.h"
#include "ui/RewardedVideo.h"
#include "ui/UIManager.h"
#include "ui/UiText.h"

void ResultUI::Awake() {
    GameManager* game = GameManager::Instance;
    const int rank = game ? game->GetRank() : 1;
    const int kills = game ? game->GetKillNum() : 0;
    ui_text::Set(rankText, std::to_string(rank));
    ui_text::Set(killText, std::to_string(kills));
    iconNum = game ? game->roundPay : 0;
    coin_bonus::ShowCount(iconObj, iconNum);
    // Without a game manager the rank defaults to 1, so the control stays as the scene left it.
    if (rank != 1) {
        ui_text::SetActive(continueBtn, false);
        Invoke([this] { DelayShowContinueBtn(); }, kContinueDelay);
    }
}

void ResultUI::ContinueAction() {
    if (UIManager::Instance) UIManager::Instance->hasContinue = true;
}

void ResultUI::RewardAction() {
    if (bonusGiven) return;
    engine::Handle<ResultUI> self(this);
    rewarded_video::Play([self] {
        if (ResultUI* ui = self.get()) ui->GiveBonus();
    });
}

void ResultUI::GiveBonus() {
    // RewardAction tests the flag when a video is requested, this when its reward arrives, so two
    // overlapping requests still double the pay once.
    if (bonusGiven) return;
    bonusGiven = true;
    coin_bonus::Double(iconObj, rewardAdBtn, iconNum);
}

void ResultUI::DelayShowContinueBtn() { ui_text::SetActive(continueBtn, true); }
