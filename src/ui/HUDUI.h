#pragma once
// The overlay over every screen: a loading spinner, success and fail marks
// that hide themselves after 1.2 s, and an alert box with a queue of further
// alerts. While it shows anything but an alert, the input event system's node
// is off, so the overlay swallows every touch.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"
#include "game/GameTypes.h"

namespace engine {
class RectTransform;
}

class HUDUI : public engine::Behaviour {
public:
    // Set in the scene.
    float rotateSpeed = 200.f;   // spinner, degrees per second
    engine::NodeHandle progressObj;
    engine::NodeHandle eventsystem;
    engine::NodeHandle waitingObj;
    engine::NodeHandle successObj;
    engine::NodeHandle failObj;
    engine::NodeHandle alertObj;
    engine::NodeHandle alertContentObj;

    void ToggleVisible(bool show, HUDCategory category, const std::string& content);
    void AlertOKAction();

    HUDCategory category() const { return hUDCategory; }   // what it shows, while its node is active
    HUDCategory categoryForTests() const { return hUDCategory; }
    size_t queuedAlertsForTests() const { return alertContents.size(); }

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine AutoHide();
    void PopEffect(engine::Node& n);
    void SetAlertText(const std::string& text);

    HUDCategory hUDCategory = HUDCategoryWaiting;
    engine::Handle<engine::RectTransform> rectComponent;
    std::vector<std::string> alertContents;
    engine::RoutineId autoHide = 0;
};
