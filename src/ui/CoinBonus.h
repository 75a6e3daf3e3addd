#pragma once
// The coin icon of both result screens: what the round paid, and the
// presentation that doubles it once a bonus video was watched.

#include "engine/core/Handle.h"
#include "engine/core/Node.h"

namespace coin_bonus {

constexpr float kShrinkSeconds = 0.15f;
constexpr float kGrowSeconds = 0.2f;
constexpr float kSettleSeconds = 0.1f;
constexpr float kHoldSeconds = 0.6f;         // the doubled count stays in view before the screen is left
constexpr float kAfterVideoSeconds = 0.3f;   // after the video closes, before the icon turns

// Shows the icon with its count (the icon's own text, or its "Count" child).
void ShowCount(const engine::NodeHandle& iconObj, int coins);

// Pending coin change := 2 × iconNum, iconNum more on the saved balance, the
// reward control hidden; then, a moment after the video, the icon shrinks to
// nothing, comes back showing 2 × iconNum, swells to 1.3 and settles, and
// after a moment's hold the result ends (`UIManager.hasContinue`). The tweens
// belong to the icon.
void Double(const engine::NodeHandle& iconObj, const engine::NodeHandle& rewardAdBtn, int iconNum);

}   // namespace coin_bonus
