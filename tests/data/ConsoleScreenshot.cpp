// Opens a window with the log console shown over a plain scene, after a few
// lines of every level went through the platform log, and writes a PNG:
//   xvfb-run -s "-screen 0 1024x1024x24" build/dev/tests/data/console_screenshot console.png
// Without a display it says so and exits 0.
#include <cstdio>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "data/Debuger.h"
#include "data/DebugerGUI.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/gui/ImGuiBridge.h"
#include "engine/gui/gl/GuiRendererGL.h"
#include "engine/render/Input.h"
#include "engine/render/Screen.h"

// Runs in a fixed order: window and context, then a world with the console in it, then four drawn
// frames, the last of which is saved. A missing display ends with 0, while a display without a
// usable context ends with 1.
int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "console.png";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("no display (%s): nothing drawn\n", SDL_GetError());
        return 0;
    }
    // These settings apply to the window and context created after them, so they must come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const int w = 540, h = 960;
    SDL_Window* window = SDL_CreateWindow("console", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, SDL_WINDOW_OPENGL);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        std::printf("no GL 3.3 context (%s)\n", SDL_GetError());
        return 1;
    }
    engine::Screen::SetSize(w, h);
    engine::Log::SetEchoToStderr(false);
    {
        // The inner block ends the world's life before the GL context is deleted below.
        engine::World world;
        auto* console = world.CreateNode("DebugerGUI")->AddComponent<DebugerGUI>();
        console->FontSize = 20.f;
        console->collapse = true;
        engine::GuiRendererGL::Install(world);
        // One frame runs with the console in place before the first line is logged.
        world.Frame(1.f / 60.f);

        Debuger::Log("GameManager", "round loop started");
        Debuger::LogWarning("SaveManager", "scenesIndex 20 is out of range; using 0");
        Debuger::LogError("MyAppStart", "interstitial load failed: code 1002");
        engine::Log::Info("青蛙动画");
        for (int i = 0; i < 3; ++i) engine::Log::Info("the same line three times, shown once");
        engine::Log::Assert("an assertion line");
        engine::Log::Exception("an exception line");
        console->StackLog = false;
        engine::Input::Of(world).PushKey(engine::Key::BackQuote, true);   // the tester's key opens it

        std::vector<unsigned char> pixels(size_t(w) * h * 4);
        for (int frame = 0; frame < 4; ++frame) {
            glViewport(0, 0, w, h);
            glClearColor(0.16f, 0.55f, 0.85f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT);
            // The world draws over the cleared background, so the clear has to come first in each
            // frame.
            world.Frame(1.f / 60.f);
            // Read before the swap, because the back buffer's contents are undefined afterwards. A
            // row takes 540 * 4 = 2160 bytes, the same stride the PNG writer is given.
            if (frame == 3) glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            SDL_GL_SwapWindow(window);
        }
        stbi_flip_vertically_on_write(1);   // GL rows run bottom to top
        bool ok = stbi_write_png(out, w, h, 4, pixels.data(), w * 4) != 0;
        std::printf("%s %s (console %s, %zu entries)\n", ok ? "wrote" : "could not write", out,
                    console->visible ? "open" : "closed", console->logs.size());
        // Must happen while both the world and the GL context still exist.
        engine::GuiRendererGL::Uninstall(world);
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
