#pragma once
// The arena scoreboard: lives, time left and a live kill ranking of the top
// three cars, plus the player's own row when the player ranks lower.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"

class CarInfoItem;

class ArenaScoreUI : public engine::Behaviour {
public:
    engine::NodeHandle timeObj;                     // text
    engine::NodeHandle lifeObj;                     // text
    engine::NodeHandle top1Obj, top2Obj, top3Obj;   // rows: an image with "Name" and "Kill" texts below
    engine::NodeHandle topSelfObj;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void FillRow(engine::Node* row, int index, bool isPlayerRow);

    engine::SpritePtr defaltTopBg;
    engine::SpritePtr selfTopBg;
    std::vector<std::shared_ptr<CarInfoItem>> sorted;   // reused each frame
};
