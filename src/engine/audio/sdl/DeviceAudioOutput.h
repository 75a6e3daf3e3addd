#pragma once
// The audio device, opened through SDL2's own audio (a sound server on the
// desktop, Web Audio in the browser): 44.1 kHz float stereo, filled by our
// mixer (the game makes all of its sounds itself, so it needs no decoders or
// channels of a library's). Also the device's rumble, when it has one.
// Windowed builds only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioOutput.h"

namespace engine {

class Vibration;

class DeviceAudioOutput : public AudioOutput {
public:
    // The device, or nullptr with `error` set (no device, no driver): the
    // caller then stays silent.
    static std::unique_ptr<DeviceAudioOutput> Open(Mixer& mixer, std::string& error);
    ~DeviceAudioOutput() override;
    const char* name() const override { return "device"; }

private:
    explicit DeviceAudioOutput(std::uint32_t device) : device_(device) {}
    std::uint32_t device_;   // SDL's device id
};

// Sends vibration requests to the first haptic device with rumble; false
// (and nothing installed) when there is none, as on most desktops.
bool InstallDeviceRumble(Vibration& vibration);

}   // namespace engine
