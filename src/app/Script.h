#pragma once
// Automation scripts: one command a line, run against the live game exactly
// as a person would play it (taps and drags go through the UI event system).
//   tap NAME | drag DX DY [SECONDS] | type TEXT | key NAME | wait SECONDS
//   waitstate STATE [TIMEOUT] | state | screenshot FILE
// Blank lines and lines starting with '#' are skipped; words after what a
// command takes are an error. A script is a regular file of at most
// kMaxScriptBytes, with lines of at most kMaxScriptLineBytes.
#include <cstdio>
#include <functional>
#include <string>

namespace engine {
class World;
class WorldRunner;
}   // namespace engine

namespace app {

struct ScriptHooks {
    // Writes a picture of the next frame; empty when there is no window.
    std::function<bool(const std::string& file)> screenshot;
};

constexpr size_t kMaxScriptBytes = 1024 * 1024;
constexpr size_t kMaxScriptLineBytes = 4096;

// Reads the whole script first, then runs it; false (with a message naming
// the line on standard error) on a line that does not parse or the first
// command that cannot be carried out.
bool RunScript(const std::string& path, engine::World& world, engine::WorldRunner& runner, const ScriptHooks& hooks,
               std::FILE* out);
// The same for a script held in memory; name stands for its file in messages.
bool RunScriptText(const std::string& text, const std::string& name, engine::World& world, engine::WorldRunner& runner,
                   const ScriptHooks& hooks, std::FILE* out);

// Parses without running: false with the first bad line's number and why.
bool CheckScript(const std::string& text, int& line, std::string& error);

// Outside text as it may appear in a message: valid UTF-8, long text cut
// short with its length (a 1 MB name is not echoed whole).
std::string ShortForMessage(const std::string& text);

// One line of JSON describing what a person would see now.
std::string DescribeState(engine::World& world);

}   // namespace app
