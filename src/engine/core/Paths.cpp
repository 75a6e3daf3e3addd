#include "engine/core/Paths.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {
std::filesystem::path& Override() {
    static std::filesystem::path p;
    return p;
}
}  // namespace

std::filesystem::path DataDirectory() {
    if (!Override().empty()) return Override();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "splashderby";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local/share/splashderby";
}

void SetDataDirectory(const std::filesystem::path& dir) { Override() = dir; }

std::filesystem::path ApplicationDirectory() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace engine
