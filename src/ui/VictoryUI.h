#pragma once
// The victory banner: one of four lines of praise.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"

class VictoryUI : public engine::Behaviour {
public:
    engine::NodeHandle victoryTipNode;   // text

    static const char* const kLines[4];

protected:
    void OnEnable() override;
};
