#pragma once
// The score bar: the player's kills and, in the arena mode, lives and the
// time left, with a pulse on each of the last five seconds.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"

class ScoreUI : public engine::Behaviour {
public:
    engine::NodeHandle scoreNode;           // text: kills
    engine::NodeHandle lifeGameBoxObject;   // shown in the arena mode only
    engine::NodeHandle lifeNode;            // text: lives
    engine::NodeHandle timeObject;          // text: time left
    engine::NodeHandle timeStringObject;    // shown in the arena mode only

protected:
    void OnEnable() override;
    void Update() override;

private:
    int timeAnimation = 0;
};
