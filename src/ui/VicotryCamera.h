#pragma once
// On the victory camera's node: every time the node is switched on for the
// victory step, the victory effect plays.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"

class VicotryCamera : public engine::Behaviour {
public:
    engine::NodeHandle victoryEF;   // carries the particle effect

protected:
    void OnEnable() override;
};
