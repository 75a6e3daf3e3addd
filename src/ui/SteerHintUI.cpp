/*
 * Watches the game state every frame and acts on the edges of a round. The start decides from the
 * stored count whether to hint, and the end raises that count if the player steered. Readying and
 * playing are one round here, so passing between them is no edge.
 */
#include "ui/SteerHintUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PreferenceStore.h"
#include "engine/core/World.h"
#include "game/GameManager.h"

void SteerHintUI::Awake() {
    // Slide writes positions relative to this fixed start, so the hand does not drift over
    // repeated strokes.
    if (engine::Node* hand = handObj.get()) handStartX = hand->localPosition().x;
}

void SteerHintUI::LateUpdate() {
    GameManager* gm = GameManager::Instance;
    const GameState state = gm ? gm->gameState : GameStateWaiting;
    const bool inRound = state == GameStateReadying || state == GameStatePlaying;
    const bool wasInRound = lastState == GameStateReadying || lastState == GameStatePlaying;
    if (inRound && !wasInRound) RoundBegins();
    if (!inRound && wasInRound) RoundEnds();
    lastState = state;

    const bool show = inRound && hinting && gm && !gm->playerSteered() && !gm->roundPaused();
    if (engine::Node* hint = hintObj.get(); hint && hint->activeSelf() != show) hint->SetActive(show);
    if (show) Slide();
}

// The store is read afresh for each round: the debug panel's erase-all must bring the hint back.
void SteerHintUI::RoundBegins() {
    const int steered = engine::PreferenceStore::Shared().GetInt(kKey, 0);
    hinting = steered < kRoundsToLearn;
    counting = hinting;
    slideTime = 0.f;
}

void SteerHintUI::RoundEnds() {
    GameManager* gm = GameManager::Instance;
    // playerSteered must still describe the round just left when this runs.
    if (!counting || !gm || !gm->playerSteered()) return;
    counting = false;
    auto& store = engine::PreferenceStore::Shared();
    store.SetInt(kKey, std::min(kRoundsToLearn, store.GetInt(kKey, 0) + 1));
}

// Out from the left, a smooth stroke to the right, a short rest, and again.
void SteerHintUI::Slide() {
    engine::Node* hand = handObj.get();
    if (!hand) return;
    // The remainder keeps the time below slideSeconds, which must be above zero.
    slideTime = std::fmod(slideTime + world().deltaTime(), slideSeconds);
    // The stroke fills three quarters of the cycle: 1.2 s of the default 1.6 s, then 0.4 s of
    // rest.
    const float t = std::min(1.f, slideTime / (slideSeconds * 0.75f));
    const float eased = t * t * (3.f - 2.f * t);
    glm::vec3 p = hand->localPosition();
    // With a distance of 300 the hand runs from 150 left of its start to 150 right of it.
    p.x = handStartX + (eased - 0.5f) * slideDistance;
    hand->SetLocalPosition(p);
}
