#pragma once
// The screens as a scene editor would have laid them out: the panel
// templates that the screen manager holds, the dialog and report-row
// templates it loads by path, the overlay and the steering surface.
#include "engine/core/Template.h"

class UIManager;

namespace engine {
class Node;
class World;
}   // namespace engine

namespace content {

// Dialogs "Prefab/UI/ArenaList", "Prefab/UI/RewardAD", "Prefab/UI/ReviveTime",
// the row "Prefab/UI/Item/ReportItem", the panels under "Prefab/UI/Panel/…"
// and the settings panel's sprites.
void RegisterUiPanels();

engine::TemplatePtr WaitingPanel();
engine::TemplatePtr ReadyingPanel();
engine::TemplatePtr VictoryPanel();
engine::TemplatePtr ScorePanel();
engine::TemplatePtr ArenaScorePanel();
engine::TemplatePtr ResultPanel();
engine::TemplatePtr SettingPanel();
engine::TemplatePtr ArenaResultPanel();

// Gives the screen manager its panel templates and builds under parent the
// nodes it points at: the overlay "hud" (hidden), the input event system's
// node and the steering surface "playerEventObj".
void SetUpScreenManager(UIManager& ui, engine::Node& parent);

}   // namespace content
