#pragma once
// The reward dialog in front of an arena round: a watched video starts the
// round with three lives, declining starts it with one.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"

class RewardADUI : public engine::Behaviour {
public:
    static constexpr const char* kPath = "Prefab/UI/RewardAD";

    engine::NodeHandle watchBtn;

    void CloseAction();
    void NoAction();
    void WatchAction();   // the watch control: a video, then BeginGame(kWatchedLives)

    static constexpr int kWatchedLives = 3;

private:
    void BeginGame(int life);

    bool waitingReward = false;
};
