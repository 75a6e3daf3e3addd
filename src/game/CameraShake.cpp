/*
 * Each Advance spends some of the time Kick set, then scales a mix of sines by a reach that fades
 * linearly to zero.
 */
#include "game/CameraShake.h"

#include <algorithm>
#include <cmath>

void CameraShake::Kick(float amplitude, float seconds) {
    // The faded reach counts, not the peak: halfway through a 1.0 shake, a kick of 0.6 beats the
    // remaining 0.5.
    if (amplitude <= 0.f || seconds <= 0.f || amplitude < this->amplitude()) return;
    peak_ = amplitude;
    duration_ = seconds;
    left_ = seconds;
}

float CameraShake::amplitude() const { return duration_ > 0.f ? peak_ * std::max(left_, 0.f) / duration_ : 0.f; }

glm::vec3 CameraShake::Advance(float dt) {
    if (left_ <= 0.f) return glm::vec3(0.f);
    time_ += dt;
    left_ -= dt;
    const float a = amplitude();
    if (a <= 0.f) return glm::vec3(0.f);
    return a * glm::vec3(std::sin(time_ * 61.f) * 0.7f + std::sin(time_ * 37.f) * 0.3f,
                         std::sin(time_ * 53.f + 1.f) * 0.5f,
                         std::sin(time_ * 47.f + 2.f) * 0.7f + std::sin(time_ * 29.f) * 0.3f);
}
