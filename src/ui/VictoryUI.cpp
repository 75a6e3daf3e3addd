/*
 * Picks a line of praise at random whenever the banner is enabled.
 */
#include "ui/VictoryUI.h"

#include "engine/core/Random.h"
#include "ui/UiText.h"

const char* const VictoryUI::kLines[4] = {
    "You are too strong!",
    "You have improved your skill!",
    "What a wonderful show!",
    "Winner Winner Chicken Dinner",
};

// The upper bound has to follow the length of kLines.
void VictoryUI::OnEnable() { ui_text::Set(victoryTipNode, kLines[engine::Random::Range(0, 4)]); }
