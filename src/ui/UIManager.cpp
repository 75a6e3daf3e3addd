/*
 * Keeps the panels on screen in step with the game state, and opens and closes the views that
 * stand outside it, such as the arena list, the reward dialog and the garage. UpdateGameState
 * names the templates a state wants, and UpdateUIActive turns that into panels kept, destroyed or
 * created. The lobby is looked up among those panels, and the arena list and the garage hide it
 * while they are open. Views are held through handles, which are tested before use because a panel
 * may have destroyed itself.
 */
#include "ui/UIManager.h"

#include "data/Debuger.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/GameManager.h"
#include "ui/ArenaListUI.h"
#include "ui/HUDUI.h"
#include "ui/RewardADUI.h"
#include "ui/SettingUI.h"
#include "ui/WaitingUI.h"

UIManager* UIManager::Instance = nullptr;

void UIManager::Awake() {
    Instance = this;
    RoundScreens::Instance = this;
}

void UIManager::Update() {
    const engine::Input& in = engine::Input::Of(world());
    if (in.GetKeyDown(engine::Key::Escape) || in.GetKeyDown(engine::Key::AppBack)) Back();
}

// Tries the open views in a fixed order and deals with one per press; pausing comes last, when no
// view took the key. The result tells whether the press was used. A HUD that is up without being
// an alert ends the search, so nothing beneath it reacts.
bool UIManager::Back() {
    if (HUDUI* h = hud && hud->activeSelf() ? hud->GetComponent<HUDUI>() : nullptr) {
        // The spinner and the marks take no touch, so no key either.
        if (h->category() != HUDCategoryAlert) return false;
        h->AlertOKAction();
        return true;
    }
    SettingUI* settings = nullptr;
    // No handle to the settings panel is kept here, so the world is searched and the first live
    // one taken. A panel already due for destruction is passed over, which lets the press reach
    // what lies beneath.
    world().ForEachBehaviour([&](engine::Behaviour& b) {
        if (auto* s = dynamic_cast<SettingUI*>(&b);
            s && !settings && s->isActiveAndEnabled() && !s->node().destroyDueInHierarchy())
            settings = s;
    });
    if (settings) {
        world().Destroy(&settings->node());
        return true;
    }
    // Comes before the arena list because the dialog opens over it: the first press closes the
    // dialog and shows the list again, the next closes the list.
    if (engine::Node* reward = arenaRewardObj.get();
        reward && reward->activeInHierarchy() && !reward->destroyDueInHierarchy()) {
        if (auto* r = reward->GetComponent<RewardADUI>()) r->CloseAction();
        return true;
    }
    if (engine::Node* list = arenaListObj.get(); list && list->activeInHierarchy() && !list->destroyDueInHierarchy()) {
        if (auto* l = list->GetComponent<ArenaListUI>()) l->ArenaCloseAction();
        return true;
    }
    if (pickCarObj && pickCarObj->activeSelf()) {
        TogglePickCarView();
        return true;
    }
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->CanPause()) return false;
    // The same key pauses and resumes, as long as CanPause allows it.
    gm->PauseRound(!gm->roundPaused());
    return true;
}

void UIManager::OnDestroy() {
    // Each pointer is cleared only while it still points here, so a newer manager that took it
    // over in its own Awake is not lost.
    if (Instance == this) Instance = nullptr;
    if (RoundScreens::Instance == this) RoundScreens::Instance = nullptr;
}

engine::TemplatePtr UIManager::GetScorePrefab() const {
    // The mode is read at the time of the call, so gameMode must be set before the state change
    // that needs it.
    bool arena = GameManager::Instance && GameManager::Instance->gameMode == GameModeArena1;
    return arena ? arenaScorePrefab : scorePrefab;
}

engine::TemplatePtr UIManager::GetResultPrefab() const {
    bool arena = GameManager::Instance && GameManager::Instance->gameMode == GameModeArena1;
    return arena ? arenaResultPrefab : resultPrefab;
}

void UIManager::UpdateGameState(GameState state) {
    std::vector<engine::TemplatePtr> wanted;
    switch (state) {
    case GameStateWaiting: wanted = {waitingPrefab}; break;
    case GameStateReadying: wanted = {readyingPrefab, GetScorePrefab()}; break;
    case GameStatePlaying: wanted = {GetScorePrefab()}; break;
    case GameStateVictory: wanted = {victoryPrefab, GetScorePrefab()}; break;
    // Beside both result screens stands the normal score bar.
    case GameStateResult: wanted = {GetResultPrefab(), scorePrefab}; break;
    // Any other state leaves the present panels standing.
    default: return;
    }
    UpdateUIActive(std::move(wanted));
}

// Compares panels with templates by name, so a panel wanted by both the old and the new state
// survives with its contents. Going from readying to playing keeps the score bar, destroys the
// countdown and creates nothing.
void UIManager::UpdateUIActive(std::vector<engine::TemplatePtr> wanted) {
    std::erase(wanted, nullptr);   // a panel the scene left unset is not wanted
    std::vector<engine::NodeHandle> kept;
    for (auto& panel : activeUIList) {
        engine::Node* p = panel.get();
        // A panel destroyed elsewhere leaves an empty handle, which drops out of the list here.
        if (!p) continue;
        auto match = std::find_if(wanted.begin(), wanted.end(),
                                  [&](const engine::TemplatePtr& t) { return t->name == p->name(); });
        if (match != wanted.end()) {
            // A matched template is struck off, so what remains in wanted afterwards is exactly
            // what has to be created.
            wanted.erase(match);
            kept.push_back(panel);
        } else {
            world().Destroy(p);
        }
    }
    activeUIList = std::move(kept);
    for (auto& t : wanted) {
        engine::Node* n = world().Instantiate(*t);
        // The next call matches panels by this name, so it must equal the template's.
        n->SetName(t->name);
        activeUIList.emplace_back(n);
    }
}

WaitingUI* UIManager::GetWaitingUI() const {
    for (auto& panel : activeUIList)
        if (engine::Node* p = panel.get())
            if (auto* w = p->GetComponent<WaitingUI>()) return w;
    return nullptr;
}

engine::Node* UIManager::InstantiateTopLevel(const std::string& path) {
    engine::TemplatePtr t = engine::Resources::LoadTemplate(path);
    if (!t) {
        Debuger::LogWarning("UIManager", "no template at " + path);
        return nullptr;
    }
    return world().Instantiate(*t);
}

void UIManager::ToggleLoading(bool show) {
    if (auto* h = hud ? hud->GetComponent<HUDUI>() : nullptr) h->ToggleVisible(show, HUDCategoryWaiting, "");
}

void UIManager::ShowHud(HUDCategory category) {
    if (auto* h = hud ? hud->GetComponent<HUDUI>() : nullptr) h->ToggleVisible(true, category, "");
}

void UIManager::ShowAlert(const std::string& content) {
    if (auto* h = hud ? hud->GetComponent<HUDUI>() : nullptr) h->ToggleVisible(true, HUDCategoryAlert, content);
}

void UIManager::ShowArenaList() {
    WaitingUI* waiting = GetWaitingUI();
    if (!waiting) return;
    // The lobby is hidden, not destroyed: it stays in activeUIList, where CloseArenaList finds it
    // again.
    waiting->node().SetActive(false);
    arenaListObj = InstantiateTopLevel("Prefab/UI/ArenaList");
}

void UIManager::CloseArenaList() {
    WaitingUI* waiting = GetWaitingUI();
    if (!waiting) return;
    waiting->node().SetActive(true);
    if (arenaListObj) world().Destroy(arenaListObj.get());
}

void UIManager::ShowRewardView() {
    if (arenaListObj) arenaListObj->SetActive(false);
    arenaRewardObj = InstantiateTopLevel("Prefab/UI/RewardAD");
}

// With doContinue the arena list goes for good because a round begins; otherwise the list hidden
// by ShowRewardView comes back.
void UIManager::CloseRewardView(bool doContinue) {
    if (arenaRewardObj) world().Destroy(arenaRewardObj.get());
    if (!arenaListObj) return;
    if (doContinue) world().Destroy(arenaListObj.get());
    else arenaListObj->SetActive(true);
}

void UIManager::ShowReviveTime() { InstantiateTopLevel("Prefab/UI/ReviveTime"); }

void UIManager::TogglePickCarView() {
    if (!pickCarObj) return;
    pickCarObj->SetActive(!pickCarObj->activeSelf());
    WaitingUI* waiting = GetWaitingUI();
    if (!waiting) return;
    // Read after the flip, so opening the garage gives false and hides both the lobby and the
    // steering surface. Without a lobby the garage alone toggles.
    bool lobbyShown = !pickCarObj->activeSelf();
    waiting->node().SetActive(lobbyShown);
    if (playerEventObj) playerEventObj->SetActive(lobbyShown);
}

void UIManager::DebugDestoryAllUI() {
    for (auto& panel : activeUIList)
        if (panel) world().Destroy(panel.get());
    if (arenaListObj) world().Destroy(arenaListObj.get());
    if (arenaRewardObj) world().Destroy(arenaRewardObj.get());
    // The garage is only hidden, since TogglePickCarView needs the same node to open it again.
    if (pickCarObj) pickCarObj->SetActive(false);
    // The garage hides the steering surface; with the garage gone it must come back.
    if (playerEventObj) playerEventObj->SetActive(true);
    // With the list empty, the next handled state builds all its panels afresh.
    activeUIList = {};
}
