#pragma once
// The main scene: the managers, the ad service, the frame-rate and console
// behaviours, the main camera, the lights and the victory camera.
#include <string_view>

#include "engine/core/Template.h"

namespace content {

// The calling code of a POSIX locale name's country ("en_GB.UTF-8" → 44)
// when it is one of the drivers' codes, else 1.
int CallingCodeForLocale(std::string_view locale);
int SystemCallingCode();   // from LC_ALL, LC_MESSAGES or LANG, the first one set

// The scene's light: a warm sun and a soft sky, balanced so that the bright
// flat colours of the content stay saturated.
constexpr float kSunIntensity = 0.8f;
constexpr float kAmbientIntensity = 0.6f;

engine::TemplatePtr MainScenePrefab();   // "Scene/Main"

void RegisterMainScene();

}   // namespace content
