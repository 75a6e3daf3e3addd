#pragma once
// The makers' testing panel: a small, faint toggle in the bottom-left corner
// and the items it opens. Nodes kept in the panel's fields are named after
// the field (levelObj, coinObj, …) and each control after the action it calls
// (OpenDebug, PlayerCoinAction, …), so tests and automation scripts find them.
#include "engine/core/Template.h"

namespace content {

inline constexpr const char* kDebugPanelPath = "Prefab/UI/DebugGM";
inline constexpr int kDebugPanelSortingOrder = 900;   // above every screen, below the house ad card

engine::TemplatePtr DebugPanelTemplate();
void RegisterDebugPanel();   // registers the template at kDebugPanelPath

}   // namespace content
