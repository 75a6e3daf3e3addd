/*
 * Forwards the three actions to the round manager and late in the frame sets control and panel
 * from its answers, so no pause state is kept here.
 */
#include "ui/PauseUI.h"

#include "game/GameManager.h"

void PauseUI::PauseAction() {
    if (GameManager* gm = GameManager::Instance) gm->PauseRound(true);
}

void PauseUI::ResumeAction() {
    if (GameManager* gm = GameManager::Instance) gm->PauseRound(false);
}

void PauseUI::LeaveAction() {
    if (GameManager* gm = GameManager::Instance) gm->LeaveRound();
}

void PauseUI::LateUpdate() {
    GameManager* gm = GameManager::Instance;
    const bool paused = gm && gm->roundPaused();
    const bool inRound = gm && gm->CanPause();
    // SetActive is called only on a difference; without a round manager both nodes end up hidden.
    if (engine::Node* b = pauseBtn.get(); b && b->activeSelf() != (inRound && !paused))
        b->SetActive(inRound && !paused);
    if (engine::Node* p = pausePanel.get(); p && p->activeSelf() != paused) p->SetActive(paused);
}
