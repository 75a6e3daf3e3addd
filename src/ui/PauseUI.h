#pragma once
// The round's pause: a small control in the corner while a round counts down
// or plays, and the panel that stands while the round is paused ("Paused",
// go on, leave the round). It only shows what the round manager says; the
// pause itself (the world's time standing still) is the round manager's.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"

class PauseUI : public engine::Behaviour {
public:
    // Set in the scene.
    engine::NodeHandle pauseBtn;     // the corner control
    engine::NodeHandle pausePanel;   // backdrop and card, shown while paused

    void PauseAction();
    void ResumeAction();
    void LeaveAction();   // a lost round, through the result screen

protected:
    void LateUpdate() override;   // after the round's state changed this frame
};
