#pragma once
// The 3-2-1 countdown while the player's car waits to come back; it closes
// itself and drives nothing of the revival.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"

class ReviveTimeUI : public engine::Behaviour {
public:
    static constexpr const char* kPath = "Prefab/UI/ReviveTime";

    engine::NodeHandle timeObj;     // text
    engine::NodeHandle killerObj;   // never filled

protected:
    void Awake() override;
    void Update() override;

private:
    float timeOff = 0.f;
    int leftTime = 0;
};
