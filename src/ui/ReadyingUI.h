#pragma once
// The countdown panel: "READY?" bursts away and "GO!" comes in.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"

class ReadyingUI : public engine::Behaviour {
public:
    engine::NodeHandle textObj;   // a text with an outline on the same node
    engine::NodeHandle bottomPannel;

protected:
    void OnEnable() override;

private:
    engine::Routine TextEffect();
};
