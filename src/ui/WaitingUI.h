#pragma once
// The lobby: ranking level and badge, coin balance (a pending coin change
// flies in and counts up), the player's name, the car model arrows, and the
// controls that start a round, open the arena entry dialog, the settings
// panel and the garage.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/Tween.h"

class CarLevelItem;

class WaitingUI : public engine::Behaviour {
public:
    engine::NodeHandle playBtn;
    engine::NodeHandle removeAdBtn;   // nothing is sold: no action
    engine::NodeHandle setBtn;
    engine::NodeHandle levelBox;
    engine::NodeHandle levelText;    // text
    engine::NodeHandle levelImage;   // image
    engine::NodeHandle nameInput;    // input field
    engine::NodeHandle bottomPannel;
    engine::NodeHandle arenaObj;   // hidden at creation
    engine::NodeHandle coinBox;    // where the flying coin lands
    engine::NodeHandle coinObj;    // text: the balance
    engine::NodeHandle skinLeftBtn;
    engine::NodeHandle skinRightBtn;
    engine::NodeHandle animationCoinBox;   // the flying coin
    engine::NodeHandle animationCoin;      // text: the change it carries

    static constexpr float kCoinFlightDelay = 0.5f;
    static constexpr float kCoinFlightSeconds = 0.5f;
    static constexpr float kCoinCountSeconds = 0.6f;
    static constexpr double kCoinTickSeconds = 0.065;

    void PlayAction();
    void SettingAction();
    void InputAction();
    void SkinAction(bool next);
    void ArenaPlayAction();
    void PickCar();
    void LevelUp();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show();
    void Connect();
    void UpdateCoin(int val);
    void CountUpCoin(int val);   // the count-up's steps, with their ticks
    int shownCoin = 0;
    double lastTickTime = -1.0;

    int playerLevelID = 0;
    std::shared_ptr<CarLevelItem> currentPlayerLevel;
    engine::SequencePtr mScoreSequence;
    bool connected = false;
};
