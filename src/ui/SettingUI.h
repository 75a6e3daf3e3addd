#pragma once
// The settings panel: the sound, music and shake toggles. A press on the
// panel itself, off the toggles, closes it.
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
    engine::NodeHandle soundNode;                 // image
    std::vector<engine::SpritePtr> soundImages;   // [0] sound off, [1] sound on
    engine::NodeHandle musicNode;                 // image
    std::vector<engine::SpritePtr> musicImages;   // [0] music off, [1] music on

    void ChangeShakeAction();
    void ChangeSoundAction();
    void ChangeMusicAction();
    void OnPointerDown(const engine::PointerEventData& e) override;

protected:
    void OnEnable() override;

private:
    void DrawShake();
    void DrawSwitches();
};
