#pragma once
// The result screen of an arena round: every car of the round by kills,
// the player's row in yellow with its highlight.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/Routine.h"

#include <memory>
#include <vector>

class CarInfoItem;

class ArenaResult : public engine::Behaviour {
public:
    engine::NodeHandle pannelObj;       // holds the report; shown at once after a win, else after 1 s
    engine::NodeHandle scrollContent;   // grid layout of the report rows "Item0", "Item1", …
    engine::NodeHandle killerObj;       // never filled
    engine::NodeHandle continueBtn;
    engine::NodeHandle rewardAdBtn;
    engine::NodeHandle iconObj;

    static constexpr const char* kRowTemplate = "Prefab/UI/Item/ReportItem";
    static constexpr float kPanelDelay = 1.f;

    void ContinueAction();
    void RewardAction();   // a bonus video; watched to the end, the round's pay doubles

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Routine ShowPanelLater();
    void GiveBonus();

    bool waitingReward = false;
    bool bonusGiven = false;   // one bonus per round
    int iconNum = 0;
    std::vector<std::shared_ptr<CarInfoItem>> sorted;   // reused each frame
};
