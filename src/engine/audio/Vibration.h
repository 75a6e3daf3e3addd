#pragma once
// Vibration requests: game code asks for a buzz of some strength and length;
// a device that can vibrate (a phone, a game controller with rumble) plays
// it through the sink the windowed build installs, and a desktop without one
// does nothing. The last request is kept, so tests check what was asked for
// rather than a device.
#include <cstdint>
#include <functional>

#include "engine/core/World.h"

namespace engine {

class Vibration : public WorldSystem {
public:
    struct Request {
        float strength = 0.f;   // 0 … 1
        float seconds = 0.f;
    };
    using Sink = std::function<void(const Request&)>;

    static Vibration& Of(World& world);   // adds itself on first use

    void Vibrate(float strength, float seconds);
    void SetSink(Sink sink) { sink_ = std::move(sink); }

    std::uint64_t requestCount() const { return count_; }
    const Request& lastRequest() const { return last_; }

private:
    Sink sink_;
    Request last_;
    std::uint64_t count_ = 0;
};

}   // namespace engine
