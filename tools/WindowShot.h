#pragma once
// The drawing half of the screenshot tools: a bare SDL window with a GL 3.3
// context (the game's window also starts the immediate-mode back ends for its
// own context, which the UI's back end would then meet twice), a world with
// the UI's GL back end and a fresh progress store, four frames over a clear
// colour, and the last one written as a PNG.
#include <functional>
#include <string>

#include <glm/glm.hpp>

namespace engine {
class World;
class WorldRunner;
}   // namespace engine

namespace ui_test {

struct WindowShot {
    std::string out;   // the PNG to write
    glm::vec4 clear{0.16f, 0.55f, 0.85f, 1.f};
    std::function<void(engine::World&, engine::WorldRunner&)> show;   // builds what is drawn
    std::function<void()> teardown;                                   // before the world goes (may be empty)
};

// The process's exit status: 0 once written, and also without a display
// (it says so); 1 when there is no GL context or the file cannot be written.
int DrawWindowShot(const WindowShot& shot);

}   // namespace ui_test
