#pragma once
// The desktop (and phone) window: SDL2 with an OpenGL 3.3 core context,
// portrait 540 x 960 by default, resizable and high-DPI aware. It turns SDL's
// events into the engine's Input queue (the mouse is pointer 0, each finger
// its own pointer; SDL's synthetic mouse-from-touch and touch-from-mouse
// events are switched off so one press never arrives twice), keeps Screen's
// size in drawable pixels, reports pause and resume, and reads the
// accelerometer when the device has one.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct SDL_Window;

namespace engine {

class World;

class Window {
public:
    struct Options {
        std::string title = "Splash Derby";
        int width = 540, height = 960;   // window points
        bool vsync = true;
        bool hidden = false;         // for tests that only read pixels back
        bool fitToDisplay = false;   // shrink to about 90 % of the display's usable height, keeping the shape
        bool fitPortrait = true;     // a wider window shows the game as a centred portrait with bars
        bool fullscreen = false;     // the desktop's full screen
    };

    // Opens the window, or returns nullptr and sets `error`: one line saying
    // what is missing (display, OpenGL 3.3) and which Debian package brings it.
    static std::unique_ptr<Window> Open(const Options& options, std::string& error);
    // A modal error box where a display allows one; SD_NO_DIALOGS=1 (tests, scripts) skips it.
    static void ShowErrorBox(const std::string& title, const std::string& text);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains SDL's queue into the world's Input (the UI's immediate-mode bridge
    // reads it from there too); false once the player asked to quit.
    bool PumpEvents(World& world);
    void Present();                             // shows the frame just drawn
    bool visible() const { return visible_; }   // false while minimised or hidden: skip drawing
    bool quitRequested() const { return quit_; }

    // The frame just drawn, before Present: RGBA rows top to bottom.
    void ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) const;
    void Resize(int width, int height);   // window points, as a player dragging the border would
    glm::ivec2 drawableSize() const;
    void SetFullscreen(bool on);   // the desktop's full screen, or back to the window
    bool fullscreen() const;

    SDL_Window* sdlWindow() const { return window_; }

    // The browser's drawing buffer is the canvas's size times the device's
    // pixel ratio, at most this (the desktop's drawable is the window's).
    void SetPixelRatioCap(float cap);
    float pixelRatioCap() const { return pixelRatioCap_; }

private:
    Window() = default;
    void UpdateScreenSize();
    void HandleWindowEvent(World& world, int event);
    glm::vec2 ToPixels(float x, float y) const;   // window points to drawable pixels
    int PointerIdForFinger(long long finger);
#ifdef __EMSCRIPTEN__
    bool FitCanvas();   // true when it changed a size
#endif

    bool fitPortrait_ = true;
    float pixelRatioCap_ = 2.f;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    void* sensor_ = nullptr;   // the accelerometer, when there is one
    bool visible_ = true;
    bool quit_ = false;
    bool mouseDown_ = false;
    std::vector<long long> fingers_;   // SDL finger ids; pointer id = index + 1
    struct {
        int x = -1, y = -1, w = -1, h = -1;
    } textRect_;   // last told to SDL, in window points
};

}   // namespace engine
