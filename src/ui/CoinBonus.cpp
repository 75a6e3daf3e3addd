#include "ui/CoinBonus.h"

#include <string>

#include "data/SaveManager.h"
#include "engine/core/Tween.h"
#include "ui/UiText.h"

namespace coin_bonus {
namespace tween = engine::tween;

namespace {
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

void Double(const engine::NodeHandle& iconObj, const engine::NodeHandle& rewardAdBtn, int iconNum, float delay,
            std::function<void()> done) {
    if (SaveManager* save = SaveManager::Instance) {
        save->coinChangeValue = 2 * iconNum;
        save->CreditCoins(iconNum);
    }
    ui_text::SetActive(rewardAdBtn, false);
    engine::Node* icon = iconObj.get();
    if (!icon) {
        if (done) done();
        return;
    }
    engine::NodeHandle handle = iconObj;
    auto show = tween::NewSequence(*icon);
    auto shrink = tween::Scale(*icon, 0.f, kShrinkSeconds);
    shrink->SetDelay(delay);
    show->Append(shrink);
    show->AppendCallback([handle, iconNum] { ui_text::Set(CountNode(handle.get()), std::to_string(2 * iconNum)); });
    show->Append(tween::Scale(*icon, 1.3f, kGrowSeconds));
    show->Append(tween::Scale(*icon, 1.f, kSettleSeconds));
    show->AppendInterval(kHoldSeconds);
    if (done) show->AppendCallback(std::move(done));
}

}   // namespace coin_bonus
