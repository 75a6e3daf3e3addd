#pragma once
// The reward dialog in front of an arena round. There is no rewarded video:
// the watch control does nothing and declining starts the round with one life.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"

class RewardADUI : public engine::Behaviour {
public:
    static constexpr const char* kPath = "Prefab/UI/RewardAD";

    engine::NodeHandle watchBtn;

    void CloseAction();
    void NoAction();

private:
    void BeginGame(int life);

    bool waitingReward = false;
};
