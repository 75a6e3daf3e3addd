/*
 * Rejects the hit test whatever the screen point or camera.
 */
#include "ui/TouchIgnore.h"

bool TouchIgnore::IsRaycastLocationValid(const glm::vec2&, const engine::Camera*) const { return false; }
