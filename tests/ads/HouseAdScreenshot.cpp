// Opens a window, shows the local client's house ad card and writes a PNG of
// the frame: the check that the card draws, run under Xvfb:
//   xvfb-run -a -s "-screen 0 720x1280x24" build/dev/tests/ads/house_ad_screenshot card.png
// Without a display it says so and exits 0.
#include <cstdio>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include "ads/LocalAdClient.h"
#include "engine/core/World.h"
#include "engine/gui/gl/GuiRendererGL.h"
#include "engine/render/Screen.h"

int main(int argc, char** argv) {
    const char* out = argc > 1 ? argv[1] : "house_ad.png";
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::printf("no display (%s): nothing drawn\n", SDL_GetError());
        return 0;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    const int w = 540, h = 960;
    SDL_Window* window = SDL_CreateWindow("house ad", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, SDL_WINDOW_OPENGL);
    SDL_GLContext gl = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!gl) {
        std::printf("no GL 3.3 context (%s)\n", SDL_GetError());
        return 1;
    }
    engine::Screen::SetSize(w, h);
    bool ok = false;
    {
        engine::World world;
        LocalAdClient& client = LocalAdClient::Of(world);
        client.options().houseAd = true;
        client.Start("0123abcd", {AdUnit::Interstitial});
        client.LoadInterstitial();
        engine::GuiRendererGL::Install(world);
        std::vector<unsigned char> pixels(size_t(w) * h * 4);
        for (int frame = 0; frame < 90; ++frame) {
            if (client.IsInterstitialReady()) client.ShowInterstitial();
            glViewport(0, 0, w, h);
            glClearColor(0.2f, 0.6f, 0.3f, 1);   // the "game" under the card
            glClear(GL_COLOR_BUFFER_BIT);
            world.Frame(1.f / 60.f);
            if (frame == 89) glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            SDL_GL_SwapWindow(window);
        }
        stbi_flip_vertically_on_write(1);   // GL rows run bottom to top
        ok = client.isShowing() && stbi_write_png(out, w, h, 4, pixels.data(), w * 4) != 0;
        std::printf("%s %s\n", ok ? "wrote" : "could not write", out);
        engine::GuiRendererGL::Uninstall(world);
    }
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return ok ? 0 : 1;
}
