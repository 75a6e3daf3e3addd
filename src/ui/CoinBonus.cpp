/*
 * Writes the round's pay on the coin icon and plays its doubling. The save is updated before any
 * animation starts, so the tweens only present a result already credited, and the sequence's last
 * callback ends the result screen.
 */
#include "ui/CoinBonus.h"

#include <string>

#include "data/SaveManager.h"
#include "engine/core/Tween.h"
#include "ui/UIManager.h"
#include "ui/UiText.h"

namespace coin_bonus {
namespace tween = engine::tween;

namespace {
// A null icon comes back as null, and an icon that has its own text is its own count node.
engine::Node* CountNode(engine::Node* icon) {
    if (!icon || ui_text::TextOf(icon)) return icon;
    return icon->Find("Count");
}
}   // namespace

void ShowCount(const engine::NodeHandle& iconObj, int coins) {
    engine::Node* icon = iconObj.get();
    if (!icon) return;
    icon->SetActive(true);
    ui_text::Set(CountNode(icon), std::to_string(coins));
}

namespace {
void EndResult() {
    if (UIManager::Instance) UIManager::Instance->hasContinue = true;
}
}   // namespace

void Double(const engine::NodeHandle& iconObj, const engine::NodeHandle& rewardAdBtn, int iconNum) {
    if (SaveManager* save = SaveManager::Instance) {
        // For a pay of 50 the pending change is 100, the balance gains 50 and the icon ends up
        // showing 100.
        save->coinChangeValue = 2 * iconNum;
        save->CreditCoins(iconNum);
    }
    ui_text::SetActive(rewardAdBtn, false);
    engine::Node* icon = iconObj.get();
    if (!icon) {
        // Without an icon there is no sequence to end the screen, so it ends here.
        EndResult();
        return;
    }
    engine::NodeHandle handle = iconObj;
    auto show = tween::NewSequence(*icon);
    auto shrink = tween::Scale(*icon, 0.f, kShrinkSeconds);
    shrink->SetDelay(kAfterVideoSeconds);
    show->Append(shrink);
    show->AppendCallback([handle, iconNum] { ui_text::Set(CountNode(handle.get()), std::to_string(2 * iconNum)); });
    show->Append(tween::Scale(*icon, 1.3f, kGrowSeconds));
    show->Append(tween::Scale(*icon, 1.f, kSettleSeconds));
    show->AppendInterval(kHoldSeconds);
    show->AppendCallback(EndResult);
}

}   // namespace coin_bonus
