/*
 * Wires up a UIManager by hand so that tests can follow which panels it opens and closes. Three
 * panel templates are registered with Resources under their paths, the rest are assigned straight
 * to the manager's fields. A test drives ui, then looks at its active list through PanelNames,
 * PanelAt and Lobby, calling Settle first where a destroyed panel must be gone.
 * GameManager::Instance and the template registry are global: the constructor fills them and the
 * destructor resets them, so two fixtures must not be alive at once.
 */
#pragma once
// A main scene in miniature for the screen manager: panel templates that are
// a canvas with a probe counting how often the panel was shown, the garage,
// the steering surface and the overlay, and a round manager that never runs
// (it sits on an inactive node) so a test sets the mode by hand.
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Image.h"
#include "engine/gui/Text.h"
#include "game/GameManager.h"
#include "support/TestWorld.h"
#include "ui/HUDUI.h"
#include "ui/UIManager.h"
#include "ui/WaitingUI.h"

namespace ui_test {

// Counts activations, not instances: a panel that is hidden and shown again counts twice.
class ShowCounter : public engine::Behaviour {
public:
    int shown = 0;
    void OnEnable() override { ++shown; }
};

// The builder runs later, when the template is instantiated, so it captures lobby by value. Only
// the lobby panel also gets a WaitingUI.
inline engine::TemplatePtr Panel(const std::string& name, bool lobby = false) {
    return engine::MakeTemplate(name, [lobby](engine::Node& root) {
        root.AddComponent<engine::Canvas>();
        root.AddComponent<ShowCounter>();
        if (lobby) root.AddComponent<WaitingUI>();
    });
}

struct UIFixture {
    testing_support::TestWorld tw;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    HUDUI* hud = nullptr;
    engine::Node* pickCar = nullptr;
    engine::Node* steer = nullptr;
    engine::Node* eventSystem = nullptr;

    UIFixture() {
        engine::Node* gmNode = tw.world.CreateNode("GameManager");
        gmNode->SetActive(false);
        gm = gmNode->AddComponent<GameManager>();
        // Set by hand because the manager sits on an inactive node.
        GameManager::Instance = gm;

        engine::Resources::RegisterTemplate("Prefab/UI/ArenaList", Panel("ArenaList"));
        engine::Resources::RegisterTemplate("Prefab/UI/RewardAD", Panel("RewardAD"));
        engine::Resources::RegisterTemplate("Prefab/UI/ReviveTime", Panel("ReviveTime"));

        eventSystem = tw.world.CreateNode("EventSystem");
        eventSystem->AddComponent<engine::EventSystemNode>();
        engine::Node* canvas = tw.world.CreateNode("Canvas");
        canvas->AddComponent<engine::Canvas>();
        steer = canvas->CreateChild("PlayerEvent");
        steer->AddComponent<engine::Image>();
        pickCar = canvas->CreateChild("PickCarUI");
        pickCar->SetActive(false);
        engine::Node* hudNode = canvas->CreateChild("HUD");
        hud = hudNode->AddComponent<HUDUI>();
        hud->eventsystem = eventSystem;
        hud->waitingObj = hudNode->CreateChild("Waiting");
        hud->successObj = hudNode->CreateChild("Success");
        hud->failObj = hudNode->CreateChild("Fail");
        hud->alertObj = hudNode->CreateChild("Alert");
        hud->alertContentObj = hud->alertObj->CreateChild("Content");
        hud->alertContentObj->AddComponent<engine::Text>();
        // Switched off only after all its children are attached and the fields of hud point to
        // them.
        hudNode->SetActive(false);

        engine::Node* uiNode = tw.world.CreateNode("UIManager");
        ui = uiNode->AddComponent<UIManager>();
        ui->waitingPrefab = Panel("WaitingUI", true);
        ui->readyingPrefab = Panel("ReadyingUI");
        ui->victoryPrefab = Panel("VictoryUI");
        ui->scorePrefab = Panel("ScoreUI");
        ui->arenaScorePrefab = Panel("ArenaScoreUI");
        ui->resultPrefab = Panel("ResultUI");
        ui->settingPrefab = Panel("SettingUI");
        ui->arenaResultPrefab = Panel("ArenaResult");
        ui->pickCarObj = pickCar;
        ui->playerEventObj = steer;
        ui->hud = hudNode;
    }
    ~UIFixture() {
        // The destructor body runs before tw is destroyed, so Instance never points to a dead
        // manager. Clearing the registry keeps these bare panels from reaching a later test.
        GameManager::Instance = nullptr;
        engine::Resources::Clear();
    }

    std::vector<std::string> PanelNames() const {
        std::vector<std::string> names;
        // A destroyed panel still in the list keeps its place as "<gone>", so positions here match
        // those of PanelAt.
        for (auto& h : ui->activeUIListForTests()) names.push_back(h ? h->name() : "<gone>");
        return names;
    }
    engine::Node* PanelAt(size_t i) const { return ui->activeUIListForTests().at(i).get(); }
    // Holds only while the lobby is the first panel in the list; the list must not be empty.
    engine::Node* Lobby() const { return PanelAt(0); }
    // Destroys run at the end of a frame.
    void Settle() { tw.Frames(1); }
};

}   // namespace ui_test
