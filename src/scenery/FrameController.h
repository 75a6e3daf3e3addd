#pragma once
// Sets the frame rate the game runs at, once, when the main scene is made.
#include <cstdint>

#include "engine/core/Behaviour.h"

class FrameController : public engine::Behaviour {
public:
    static constexpr int kTargetFrameRate = 60;

protected:
    void Awake() override;

private:
    // Room for an on-screen frame counter; nothing reads them.
    float m_LastUpdateShowTime = 0.f;
    float m_UpdateShowDeltaTime = 0.01f;
    std::int32_t m_FrameUpdate = 0;
    float m_FPS = 0.f;
};
