#pragma once
// The garage: a carousel of five car models around the current car of the
// unlock table (the middle one larger, glowing and spinning), arrows and
// horizontal drags that slide it by one car, and the unlock control that
// selects, buys or shows what the current car needs.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/Tween.h"
#include "engine/gui/PointerEvents.h"

class CarUnlockItem;

class PickCarUI : public engine::Behaviour,
                  public engine::IPointerDownHandler,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler {
public:
    // Set in the scene.
    engine::NodeHandle carContentObj;   // parent of the five car models; slides along its local x
    engine::NodeHandle unlockObj;       // button + image
    engine::NodeHandle unlockIconObj;   // image
    engine::NodeHandle unlockTextObj;   // text
    engine::NodeHandle leftBtnObj;      // button
    engine::NodeHandle rightBtnObj;     // button
    engine::NodeHandle playerCoinObj;   // text
    engine::NodeHandle detailObj;       // text

    float carScale = 40.f;
    float carMidScale = 1.5f;
    float padding = 40.f;

    static constexpr float kStepSeconds = 0.5f;
    static constexpr float kRebuildSeconds = 0.6f;
    static constexpr float kCoinCountSeconds = 0.6f;
    static constexpr float kSpinDegreesPerSecond = 100.f;
    static constexpr float kDragStepSquared = 1.5f;

    void LeftAction();
    void RightAction();
    void UnlockAction();

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;

    int currentIndexForTests() const { return currentIndex; }
    const std::vector<engine::NodeHandle>& carsForTests() const { return cars; }
    bool willDragScrollForTests() const { return willDragScroll; }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void UpdateCoin(int val);
    void UpdateCars();
    void UpdateUnlockBtn();
    void UpdateState2Use();
    void UpdateState2Useed();
    void UseCar(int carID);
    void RewardUnlock();   // a video unlock of the current car, once its video was watched to the end
    void WatchVideoFor(int carID);
    static int SortCar(const CarUnlockItem& a, const CarUnlockItem& b);
    static glm::vec3 PositionWithEventData(const engine::PointerEventData& e);

    void Step(bool next);
    void SetButtonsEnabled(bool enabled);
    void SetUnlockEnabled(bool enabled);
    void AppendUnlocked(int carID);
    bool IsListed(int carID) const;
    engine::Node* Inner(size_t slot) const;   // "carInner" of a slot, or nullptr
    float Width() const { return ScreenWidth - padding; }

    static constexpr float ScreenWidth = 800.f;   // the layout's own width, whatever the real screen

    int currentIndex = 1;
    std::vector<engine::NodeHandle> cars;
    bool waitingReward = false;
    std::optional<std::vector<std::shared_ptr<CarUnlockItem>>> carUnlockItems;
    engine::SequencePtr mScoreSequence;
    glm::vec3 startPoint{0.f};
    bool willDragScroll = false;
    bool connected = false;
};
