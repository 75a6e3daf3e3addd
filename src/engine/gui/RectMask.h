#pragma once
// Clips the elements below its node to its rectangle, for drawing and for
// presses alike (a list row scrolled out of its window can no longer be hit).
#include "engine/core/Behaviour.h"

namespace engine {

class RectMask : public Behaviour {};

}   // namespace engine
