#include "engine/audio/sdl/DeviceAudioOutput.h"

#include <SDL.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include "engine/audio/Vibration.h"

namespace engine {

namespace {

void Pull(void* mixer, Uint8* stream, int bytes) {
    static_cast<Mixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

#if defined(__linux__) && !defined(__ANDROID__)
extern "C" void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card ALSA writes a screenful of its own lines
// to standard error while SDL probes it; the game says it in one line
// instead. The library stays loaded, so SDL's later load finds this handler.
void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsa);
}
#else
void QuietAlsa() {}
#endif

}   // namespace

std::unique_ptr<DeviceAudioOutput> DeviceAudioOutput::Open(Mixer& mixer, std::string& error) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // No format changes allowed: SDL converts to whatever the hardware (or
    // the browser's audio graph) wants, and the callback always fills float
    // stereo at our rate.
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Pull;
    want.userdata = &mixer;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<DeviceAudioOutput>(new DeviceAudioOutput(device));
}

DeviceAudioOutput::~DeviceAudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool InstallDeviceRumble(Vibration& vibration) {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return false;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            // The device stays open for the rest of the run, like the window.
            vibration.SetSink([haptic](const Vibration::Request& r) {
                SDL_HapticRumblePlay(haptic, r.strength, Uint32(r.seconds * 1000.f));
            });
            return true;
        }
        SDL_HapticClose(haptic);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return false;
}

}   // namespace engine
