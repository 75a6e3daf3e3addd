#pragma once
// Keeps the drivers' name plates readable when cars bunch up: where two
// plates overlap on screen, the one whose car is farther from the player's
// car fades, so the nearest plates stay legible instead of piling into a heap.
// The plates themselves (name and flag) are unchanged.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/Screen.h"

class NamePlateFader : public engine::Behaviour {
public:
    float fadedAlpha = 0.15f;   // what an overlapped plate keeps
    float fadeSpeed = 5.f;      // alpha per second

    // For each plate (screen rectangles, with their cars' distances to the
    // player's car), whether it stays shown: nearest first, a plate is kept
    // when it overlaps none kept before it.
    static std::vector<bool> KeptPlates(const std::vector<engine::ScreenRect>& plates,
                                        const std::vector<float>& distances);

protected:
    void LateUpdate() override;   // after the drivers turned their plates to the camera
};
