#pragma once
// The game's sounds by name ("Sound/Bump", "Music/Lobby"): each is a recipe
// that the content registers at start-up and that is synthesised the first
// time something asks for it, so a run that never plays a sound (headless,
// silent) never pays for making it. One bank per process, main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Sound.h"

namespace engine {

using SoundRecipe = std::function<Sound()>;
using SoundPtr = std::shared_ptr<const Sound>;

class SoundBank {
public:
    static void Register(const std::string& name, SoundRecipe recipe);   // replaces a recipe of that name
    static SoundPtr Get(std::string_view name);   // synthesised on first use; nullptr for an unknown name
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();   // sorted
    static void Clear();                       // tests: an empty bank
};

}   // namespace engine
