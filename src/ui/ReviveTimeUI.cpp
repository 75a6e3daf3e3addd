/*
 * Counts whole seconds in Update and shows one less than the seconds left, then destroys its own
 * node.
 */
#include "ui/ReviveTimeUI.h"

#include <string>

#include "engine/core/World.h"
#include "game/GameConfig.h"
#include "ui/UiText.h"

static_assert(GameConfig::revivingTime >= 2, "the countdown closes when it steps down to 1");

void ReviveTimeUI::Awake() {
    leftTime = GameConfig::revivingTime;
    ui_text::Set(timeObj, std::to_string(leftTime - 1));
}

void ReviveTimeUI::Update() {
    timeOff += world().deltaTime();
    if (timeOff < 1.f) return;
    leftTime -= 1;
    // A start of 4 shows 3, 2 and 1 and closes on the third step, so 0 is never drawn.
    if (leftTime <= 1) {
        world().Destroy(&node());
        return;
    }
    timeOff = 0.f;   // the part of the frame beyond the full second is dropped
    ui_text::Set(timeObj, std::to_string(leftTime - 1));
    if (engine::Node* text = timeObj.get()) ui_text::Pulse(*text, glm::vec3(2.f, 2.f, 1.f), 0.1f, 0.4f);
}
