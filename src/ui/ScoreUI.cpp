/*
 * Redraws the bar from the game manager every frame. OnEnable picks the parts the mode shows and
 * fills in lives and time before the first Update.
 */
#include "ui/ScoreUI.h"

#include <string>

#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "ui/UiText.h"

void ScoreUI::OnEnable() {
    GameManager* game = GameManager::Instance;
    const bool arena = game && game->gameMode == GameModeArena1;
    if (lifeGameBoxObject) lifeGameBoxObject->SetActive(arena);
    if (timeStringObject) timeStringObject->SetActive(arena);
    ui_text::Set(lifeNode, "life: " + std::to_string(game ? game->PlayerLeftLife() : 0));
    ui_text::Set(timeObject, std::to_string(GameConfig::arenaTime));
}

void ScoreUI::Update() {
    GameManager* game = GameManager::Instance;
    if (!game) return;
    ui_text::Set(scoreNode, "kill: " + std::to_string(game->GetKillNum()));
    ui_text::Set(lifeNode, "life: " + std::to_string(game->PlayerLeftLife()));
    const int left = game->leftTime;
    ui_text::Set(timeObject, left <= 0 ? std::string("Time up") : std::to_string(left));

    // timeAnimation holds the last value pulsed, so a second that spans many frames pulses once:
    // readings of 6, 5, 5, 4 pulse at the first 5 and at 4.
    if (left != timeAnimation && left <= 5) {
        timeAnimation = left;
        if (engine::Node* node = timeObject.get()) ui_text::Pulse(*node, glm::vec3(1.5f, 1.5f, 1.f), 0.1f, 0.9f);
    }
}
