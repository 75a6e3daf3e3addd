#pragma once
// Where the game may write: $XDG_DATA_HOME/splashderby, else
// ~/.local/share/splashderby, unless --data-dir (SetDataDirectory) says otherwise.
#include <filesystem>

namespace engine {

std::filesystem::path DataDirectory();                    // created on first use where possible
void SetDataDirectory(const std::filesystem::path& dir);
std::filesystem::path ApplicationDirectory();             // the folder of the running executable

}  // namespace engine
