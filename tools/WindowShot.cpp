/*
 * Runs one screenshot from start to finish: SDL and a GL context come up first, then a throwaway
 * preference store, then a world that the caller's show callback fills. Four frames are drawn, and
 * the fourth is read back, flipped and written as a PNG. Shutdown goes in reverse, so the world is
 * gone before the store and the context it draws with.
 */
#include "WindowShot.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <SDL.h>
#include "engine/render/gl/GL.h"

#include "engine/core/Log.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/World.h"
#include "engine/core/WorldRunner.h"
#include "engine/gui/gl/GuiRendererGL.h"
#include "engine/input/Screen.h"
#include "engine/render/gl/Screenshot.h"
#include "support/TestWorld.h"

namespace ui_test {

int DrawWindowShot(const WindowShot& shot) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("no display (%s): nothing drawn\n", SDL_GetError());
        return 0;
    }
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const int w = 540, h = 960;
    SDL_Window* window =
        SDL_CreateWindow("screenshot", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, SDL_WINDOW_OPENGL);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        std::printf("no GL 3.3 context (%s)\n", SDL_GetError());
        return 1;
    }
    engine::Screen::SetSize(w, h);
    engine::Log::SetEchoToStderr(false);
    const auto dataDir = testing_support::FreshTempDir("sdshot");
    engine::PreferenceStore::OpenShared(dataDir);
    bool ok = false;
    {
        // This scope ends the runner and then the world while the GL context is still current.
        engine::World world;
        engine::WorldRunner runner(world);
        engine::GuiRendererGL::Install(world);
        shot.show(world, runner);
        std::vector<unsigned char> pixels(size_t(w) * h * 4), rows(pixels.size());
        for (int frame = 0; frame < 4; ++frame) {
            glViewport(0, 0, w, h);
            glClearColor(shot.clear.r, shot.clear.g, shot.clear.b, shot.clear.a);
            glClear(GL_COLOR_BUFFER_BIT);
            world.Frame(1.f / 60.f);
            // Read before the swap, since the back buffer's contents are undefined afterwards. A
            // row is 540 * 4 = 2160 bytes, a multiple of GL's default 4-byte pack alignment, so
            // rows arrive without padding.
            if (frame == 3) glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            SDL_GL_SwapWindow(window);
        }
        // Output row 0 comes from GL row 959, and row 959 from GL row 0.
        for (int y = 0; y < h; ++y)   // GL rows run bottom to top
            std::copy_n(&pixels[size_t(h - 1 - y) * w * 4], size_t(w) * 4, &rows[size_t(y) * w * 4]);
        ok = engine::WritePng(shot.out, rows, w, h);
        engine::GuiRendererGL::Uninstall(world);
        if (shot.teardown) shot.teardown();
    }
    engine::PreferenceStore::CloseShared();
    std::filesystem::remove_all(dataDir);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::printf("%s %s\n", ok ? "wrote" : "could not write", shot.out.c_str());
    return ok ? 0 : 1;
}

}   // namespace ui_test
