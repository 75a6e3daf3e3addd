#pragma once
// A camera shake that dies away: a kick sets how far and how long, and each
// frame asks for the offset to add to the camera. The wobble is a sum of
// sines, so it draws on no random generator and a seeded run stays the same.
#include <glm/glm.hpp>

class CameraShake {
public:
    void Kick(float amplitude, float seconds);   // keeps whichever shake is stronger now
    glm::vec3 Advance(float dt);                 // this frame's offset; zero once it has died away
    float amplitude() const;                     // the current reach, 0 when still

private:
    float peak_ = 0.f;
    float duration_ = 0.f;
    float left_ = 0.f;
    float time_ = 0.f;
};
