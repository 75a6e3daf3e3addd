#pragma once
// The settings panel: the shake toggle. A press on the panel itself, off the
// toggle, closes it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/gui/PointerEvents.h"

class SettingUI : public engine::Behaviour, public engine::IPointerDownHandler {
public:
    engine::NodeHandle shakeNode;                 // image
    std::vector<engine::SpritePtr> shakeImages;   // [0] shaking off, [1] shaking on
    engine::NodeHandle leaderboardNode;

    void ChangeShakeAction();
    void OnPointerDown(const engine::PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    void DrawShake();
};
