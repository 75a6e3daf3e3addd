#pragma once
// The result screen of a normal round: the player's place, kills and the
// round's pay, which a watched bonus video doubles once. A losing player
// waits 1.8 s before the continue control appears.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"

class ResultUI : public engine::Behaviour {
public:
    engine::NodeHandle continueBtn;
    engine::NodeHandle rewardAdBtn;
    engine::NodeHandle rankText;     // text
    engine::NodeHandle killText;     // text
    engine::NodeHandle killerText;   // never filled: the killer is not named after a round
    engine::NodeHandle scorePannel;
    engine::NodeHandle scrollContent;
    engine::NodeHandle bottomPannel;
    engine::NodeHandle iconObj;   // coin icon with its count, as the template draws it

    static constexpr float kContinueDelay = 1.8f;

    void ContinueAction();
    void RewardAction();   // a bonus video; watched to the end, the round's pay doubles
    void DelayShowContinueBtn();

protected:
    void Awake() override;

private:
    void GiveBonus();

    bool waitingReward = false;
    bool bonusGiven = false;   // one bonus per round
    int iconNum = 0;
};
