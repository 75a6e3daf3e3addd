/*
 * Shows one part of the overlay at a time. ToggleVisible cancels a pending auto-hide, records the
 * category, turns every part off and then turns on the requested one. An alert holds the overlay:
 * further show requests wait in alertContents, and each AlertOKAction shows the oldest of them,
 * hiding the overlay once none is left.
 */
#include "ui/HUDUI.h"

#include "engine/core/Node.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"

void HUDUI::Awake() {
    if (progressObj) rectComponent = progressObj->GetComponent<engine::RectTransform>();
}

void HUDUI::Update() {
    if (engine::RectTransform* spinner = rectComponent.get())
        spinner->node().Rotate({0.f, 0.f, rotateSpeed * world().deltaTime()});
}

void HUDUI::ToggleVisible(bool show, HUDCategory category, const std::string& content) {
    // While an alert is up, every request to show only queues another alert.
    if (show && hUDCategory == HUDCategoryAlert && node().activeSelf()) {
        // Only the text is kept, so a queued success or fail request later appears as an alert.
        alertContents.push_back(content);
        return;
    }
    // A pending auto-hide belongs to the mark it was started for.
    if (autoHide) StopRoutine(autoHide);
    autoHide = 0;
    hUDCategory = category;
    node().SetActive(show);
    for (auto* part : {&waitingObj, &successObj, &failObj, &alertObj})
        if (*part) (*part)->SetActive(false);
    // An alert is left by pressing its OK, so it is the one visible category that keeps input on.
    if (eventsystem) eventsystem->SetActive(!show || category == HUDCategoryAlert);
    if (!show) return;
    switch (category) {
    case HUDCategoryWaiting:
        if (waitingObj) waitingObj->SetActive(true);
        break;
    case HUDCategorySuccess:
    case HUDCategoryFail: {
        engine::NodeHandle& mark = category == HUDCategorySuccess ? successObj : failObj;
        if (mark) mark->SetActive(true);
        autoHide = StartRoutine(AutoHide());
        break;
    }
    case HUDCategoryAlert:
        SetAlertText(content);
        if (alertObj) {
            alertObj->SetActive(true);
            PopEffect(*alertObj);
        }
        break;
    }
}

void HUDUI::AlertOKAction() {
    if (alertContents.empty()) {
        ToggleVisible(false, HUDCategoryAlert, "");
        return;
    }
    // The text is taken from the front before that entry is erased, which keeps the alerts in the
    // order they arrived.
    SetAlertText(alertContents.front());
    if (alertObj) PopEffect(*alertObj);
    alertContents.erase(alertContents.begin());
}

engine::Routine HUDUI::AutoHide() {
    co_await engine::Wait(1.2f);
    // Cleared first, because ToggleVisible would otherwise stop the very routine that is calling
    // it.
    autoHide = 0;
    ToggleVisible(false, hUDCategory, "");
}

void HUDUI::PopEffect(engine::Node& n) {
    // A quick second press can arrive within the 0.4 s pop, and two sequences would then fight
    // over the same scale.
    engine::tween::Kill(n);
    auto seq = engine::tween::NewSequence(n);
    seq->Append(engine::tween::Scale(n, 1.2f, 0.2f));
    seq->Append(engine::tween::Scale(n, 0.95f, 0.1f));
    seq->Append(engine::tween::Scale(n, 1.f, 0.1f));
}

void HUDUI::SetAlertText(const std::string& text) {
    if (auto* t = alertContentObj ? alertContentObj->GetComponent<engine::Text>() : nullptr) t->text = text;
}
