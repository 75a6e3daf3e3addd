#pragma once
// Automation scripts: one command a line, run against the live game exactly
// as a person would play it (taps and drags go through the UI event system).
//   tap NAME | drag DX DY [SECONDS] | type TEXT | key NAME | wait SECONDS
//   waitstate STATE [TIMEOUT] | state | screenshot FILE
// Blank lines and lines starting with '#' are skipped.
#include <cstdio>
#include <functional>
#include <string>

namespace engine {
class World;
class WorldRunner;
}

namespace app {

struct ScriptHooks {
    // Writes a picture of the next frame; empty when there is no window.
    std::function<bool(const std::string& file)> screenshot;
};

// Runs the script; false (with a message naming the line on standard error)
// on the first command that cannot be carried out.
bool RunScript(const std::string& path, engine::World& world, engine::WorldRunner& runner, const ScriptHooks& hooks,
               std::FILE* out);

// One line of JSON describing what a person would see now.
std::string DescribeState(engine::World& world);

}  // namespace app
