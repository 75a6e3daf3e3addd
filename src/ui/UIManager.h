#pragma once
// The screen manager: turns each game state into the panels that belong to it
// (kept panels stay the very same instances), opens and closes the lobby's
// dialogs, carries the two flags with which screens end the round loop's
// waiting steps, and forwards loading, result and alert requests to the
// overlay. The round reaches it only as its RoundScreens.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/Template.h"
#include "game/GameTypes.h"
#include "game/RoundScreens.h"

class WaitingUI;

class UIManager : public engine::Behaviour, public RoundScreens {
public:
    static UIManager* Instance;   // the one screen manager, set at creation

    // Set in the scene.
    engine::TemplatePtr waitingPrefab;
    engine::TemplatePtr readyingPrefab;
    engine::TemplatePtr victoryPrefab;
    engine::TemplatePtr scorePrefab;
    engine::TemplatePtr arenaScorePrefab;
    engine::TemplatePtr resultPrefab;
    engine::TemplatePtr settingPrefab;
    engine::TemplatePtr arenaResultPrefab;
    engine::NodeHandle pickCarObj;
    engine::NodeHandle playerEventObj;
    engine::NodeHandle hud;

    // hasReady and hasContinue come with RoundScreens.

    void UpdateGameState(GameState state) override;   // any value outside the five states does nothing
    void ToggleLoading(bool show);
    void ShowHud(HUDCategory category);
    void ShowAlert(const std::string& content) override;
    void ShowArenaList();
    void CloseArenaList();
    void ShowRewardView();
    void CloseRewardView(bool doContinue);
    void ShowReviveTime() override;
    void TogglePickCarView();
    void DebugDestoryAllUI();
    // Escape or the phone's back: the topmost dialog closes (an alert as its
    // OK would), else a round pauses or goes on; false when nothing did.
    bool Back();

    const std::vector<engine::NodeHandle>& activeUIListForTests() const { return activeUIList; }
    engine::Node* arenaListObjForTests() const { return arenaListObj.get(); }
    engine::Node* arenaRewardObjForTests() const { return arenaRewardObj.get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::TemplatePtr GetScorePrefab() const;
    engine::TemplatePtr GetResultPrefab() const;
    void UpdateUIActive(std::vector<engine::TemplatePtr> wanted);
    WaitingUI* GetWaitingUI() const;
    engine::Node* InstantiateTopLevel(const std::string& path);

    std::vector<engine::NodeHandle> activeUIList;
    engine::NodeHandle arenaListObj;
    engine::NodeHandle arenaRewardObj;
};
