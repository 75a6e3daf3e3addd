/*
 * Clamps each request, then records and counts it before calling the sink, so the record is kept
 * even without one.
 */
#include "engine/audio/Vibration.h"

#include <algorithm>

namespace engine {

Vibration& Vibration::Of(World& world) {
    if (auto* v = world.GetSystem<Vibration>()) return *v;
    return *world.AddSystem<Vibration>();
}

void Vibration::Vibrate(float strength, float seconds) {
    last_ = {std::clamp(strength, 0.f, 1.f), std::max(seconds, 0.f)};
    ++count_;
    if (sink_) sink_(last_);
}

}   // namespace engine
