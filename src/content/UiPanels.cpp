// The screens' templates: each made once by its builder (one file a screen,
// see PanelParts.h), registered under its resource paths and handed to the
// screen manager. Panels are laid out on the 720 x 1280 portrait canvas:
// controls are big (at least 96 units tall), texts large and outlined so they
// read over the bright arena; cards are white with rounded corners over a
// dimmed backdrop.
#include "content/UiPanels.h"

#include <map>
#include <string>
#include <utility>

#include "content/PanelParts.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/PanelKit.h"
#include "game/PlayerEvent.h"
#include "ui/ArenaListUI.h"
#include "ui/ArenaResult.h"
#include "ui/ReviveTimeUI.h"
#include "ui/RewardADUI.h"
#include "ui/UIManager.h"

namespace content {
namespace {

using engine::Node;
using namespace panels;

// Each template is made once, so every screen manager and registry entry
// shares the same one.
engine::TemplatePtr Panel(const std::string& name, void (*build)(Node&)) {
    static std::map<std::string, engine::TemplatePtr> made;
    engine::TemplatePtr& t = made[name];
    if (!t) t = engine::MakeTemplate(name, [build](Node& root) { build(root); });
    return t;
}

}   // namespace

engine::TemplatePtr WaitingPanel() { return Panel("WaitingUI", BuildWaiting); }
engine::TemplatePtr ReadyingPanel() { return Panel("ReadyingUI", BuildReadying); }
engine::TemplatePtr VictoryPanel() { return Panel("VictoryUI", BuildVictory); }
engine::TemplatePtr ScorePanel() { return Panel("ScoreUI", BuildScore); }
engine::TemplatePtr ArenaScorePanel() { return Panel("ArenaScoreUI", BuildArenaScore); }
engine::TemplatePtr ResultPanel() { return Panel("ResultUI", BuildResult); }
engine::TemplatePtr SettingPanel() { return Panel("SettingUI", BuildSetting); }
engine::TemplatePtr ArenaResultPanel() { return Panel("ArenaResult", BuildArenaResult); }

void RegisterUiPanels() {
    RegisterPanelSprites();
    engine::Resources::RegisterTemplate(ArenaListUI::kPath, Panel("ArenaList", BuildArenaList));
    engine::Resources::RegisterTemplate(RewardADUI::kPath, Panel("RewardAD", BuildRewardAD));
    engine::Resources::RegisterTemplate(ReviveTimeUI::kPath, Panel("ReviveTime", BuildReviveTime));
    engine::Resources::RegisterTemplate(ArenaResult::kRowTemplate, Panel("ReportItem", BuildReportItem));
    const std::pair<const char*, engine::TemplatePtr> panels[] = {
        {"Prefab/UI/Panel/Waiting", WaitingPanel()},       {"Prefab/UI/Panel/Readying", ReadyingPanel()},
        {"Prefab/UI/Panel/Victory", VictoryPanel()},       {"Prefab/UI/Panel/Score", ScorePanel()},
        {"Prefab/UI/Panel/ArenaScore", ArenaScorePanel()}, {"Prefab/UI/Panel/Result", ResultPanel()},
        {"Prefab/UI/Panel/Setting", SettingPanel()},       {"Prefab/UI/Panel/ArenaResult", ArenaResultPanel()},
    };
    for (const auto& [path, t] : panels) engine::Resources::RegisterTemplate(path, t);
}

void SetUpScreenManager(UIManager& ui, Node& parent) {
    ui.waitingPrefab = WaitingPanel();
    ui.readyingPrefab = ReadyingPanel();
    ui.victoryPrefab = VictoryPanel();
    ui.scorePrefab = ScorePanel();
    ui.arenaScorePrefab = ArenaScorePanel();
    ui.resultPrefab = ResultPanel();
    ui.settingPrefab = SettingPanel();
    ui.arenaResultPrefab = ArenaResultPanel();

    Node* events = parent.CreateChild("eventsystem");   // named after the overlay's field
    events->AddComponent<engine::EventSystemNode>();

    // Under every panel: a clear full-screen element that takes the steering drags.
    Node* steering = parent.CreateChild("playerEventObj");
    engine::kit::CanvasRoot(*steering, -10);
    engine::kit::Img(*steering, nullptr, engine::kit::kClear);
    steering->AddComponent<PlayerEvent>();
    ui.playerEventObj = steering;

    // The overlay is built hidden, so its creation runs on first use.
    Node* hud = parent.CreateChild("hud");
    hud->SetActive(false);
    BuildHud(*hud, *events);
    ui.hud = hud;

    BuildSteerHint(*parent.CreateChild("SteerHintUI"));
    BuildPause(*parent.CreateChild("PauseUI"));
}

}   // namespace content
