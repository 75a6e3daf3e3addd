/*
 * Opens an SDL window with an OpenGL context, feeds its events to the game's input and keeps
 * Screen's size and scale in step with it. Window::Open has to succeed first, since the other
 * members work on the handles it made. Each PumpEvents call then syncs text input, drains SDL's
 * queue into the world's Input, pauses or resumes the world, and reports whether to go on.
 * Positions arrive in window points or as fractions of the window and leave as the game's screen
 * pixels. ReadPixels takes the back buffer, so it belongs between drawing and Present.
 */
#include "engine/render/gl/Window.h"

#include <SDL.h>

#include "engine/render/gl/GL.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace engine {
namespace {

// Turns SDL's keycode, which follows the keyboard layout, into the engine's Key. The three range
// tests work by offset, so Key must keep A to Z, Num0 to Num9 and F1 to F12 as unbroken runs in
// that order: SDLK_c is 2 past SDLK_a and becomes Key::A + 2. A key missing here comes out as
// Key::Unknown and is still passed on to Input.
Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_BACKQUOTE: return Key::BackQuote;
    case SDLK_MINUS: return Key::Minus;
    case SDLK_EQUALS: return Key::Equals;
    case SDLK_COMMA: return Key::Comma;
    case SDLK_PERIOD: return Key::Period;
    case SDLK_SLASH: return Key::Slash;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftCtrl;
    case SDLK_RCTRL: return Key::RightCtrl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_AC_BACK: return Key::AppBack;
    default: return Key::Unknown;
    }
}

}   // namespace

// Builds the window in a fixed order: hints, video, GL attributes, window, context, swap interval,
// sensor, screen size. On failure it returns null and puts a message for the user in error; on
// success the caller owns the window and its context is current.
std::unique_ptr<Window> Window::Open(const Options& o, std::string& error) {
    // Touches and mouse stay separate streams: each press arrives exactly once.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open the display (") + SDL_GetError() +
                "): start it on a desktop, under xvfb-run (Debian package xvfb), or with --headless";
        return nullptr;
    }
#ifdef SD_GLES
    // GL ES 3.0: WebGL 2 in the browser.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    // SDL picks the window's pixel format when it creates the window, so these attributes have to
    // be set before SDL_CreateWindow; later changes would not reach it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int width = o.width, height = o.height;
    // A window taller than the screen opens with its top (and title bar) out of reach.
    if (SDL_Rect usable; o.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        // The limit is nine tenths of the usable height, and the width shrinks in proportion to
        // keep the shape. With 1000 usable, a 600 by 1200 request becomes 600 * 900 / 1200 = 450
        // by 900. The width is worked out first because it needs the old height.
        const int most = usable.h * 9 / 10;
        if (height > most) {
            width = std::max(1, width * most / height);
            height = most;
        }
    }
    std::unique_ptr<Window> w(new Window());
    // Set before UpdateScreenSize runs below, which hands it on to Screen.
    w->fitPortrait_ = o.fitPortrait;
    w->window_ =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w->window_) {
        error = std::string("cannot open a window (") + SDL_GetError() +
                "): the display offers no OpenGL window; install the Debian package libgl1-mesa-dri";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() +
                "): install the Debian package libgl1-mesa-dri or your graphics card's driver";
        return nullptr;   // the destructor closes what was opened
    }
    // The version check and the glGetString calls below ask the current context, so this has to
    // come before them.
    SDL_GL_MakeCurrent(w->window_, w->context_);
#ifndef SD_GLES
    // epoxy gives the version as major * 10 + minor, so 3.3 reads as 33; the message splits it
    // again with / 10 and % 10.
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL context is " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) +
                ", not 3.3: install the Debian package libgl1-mesa-dri or your graphics card's driver";
        return nullptr;
    }
#endif
    // Vsync paces the frames; where the driver refuses, the frame loop's cap does.
    if (o.vsync && SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    SDL_StopTextInput();   // the keyboard of a phone shows only for a focused field

    // The accelerometer is optional: without the subsystem or a matching sensor the window still
    // opens, and PumpEvents sends no acceleration. The first one found is used.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0)
        for (int i = 0; i < SDL_NumSensors(); ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                w->sensor_ = SDL_SensorOpen(i);
                break;
            }
    // Gives Screen its real size and scale before the caller sees the window, rather than at the
    // first resize event.
    w->UpdateScreenSize();
    Log::Info(std::string("[Window] OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

// Blocks until the user closes the box. SD_NO_DIALOGS turns it off for unattended runs: unset,
// empty or "0" shows the box, another value such as "1" suppresses it.
void Window::ShowErrorBox(const std::string& title, const std::string& text) {
    if (const char* off = std::getenv("SD_NO_DIALOGS"); off && *off && std::string(off) != "0") return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(),
                             nullptr);   // fails quietly without a display
}

// Takes things down in the reverse order of Open, testing each handle because Open can give up
// halfway. The GL context dies here, so whatever owns GL objects must be destroyed before the
// window.
Window::~Window() {
    if (sensor_) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_SENSOR);
    Screen::ResetToHeadless();
}

// The size in real pixels, which differs from the window size in points on a high-density display:
// 800 by 600 points at a scale of 2 gives 1600 by 1200.
glm::ivec2 Window::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

#ifdef __EMSCRIPTEN__
// The page lays the canvas out (the whole viewport); its drawing buffer is
// ours to size: the canvas's CSS size times the device pixel ratio, capped,
// because a phone's 3x costs nine times the pixels of 1x for little to see.
// SDL's window follows the CSS size, so touches map as on the desktop.
bool Window::FitCanvas() {
    // Returns true only if the window or the buffer was given a new size, which tells PumpEvents
    // to refresh Screen. A canvas without a layout yet, under one CSS pixel, is left as it is.
    double cssW = 0.0, cssH = 0.0;
    if (emscripten_get_element_css_size("#canvas", &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW < 1.0 ||
        cssH < 1.0)
        return false;
    // The cap only lowers the ratio. A 400 by 800 canvas on a 3x phone with a cap of 2 gets a
    // buffer of 800 by 1600; adding 0.5 rounds to the nearest pixel.
    const double ratio = std::min(emscripten_get_device_pixel_ratio(), double(pixelRatioCap_));
    const int bufferW = std::max(1, int(cssW * ratio + 0.5)), bufferH = std::max(1, int(cssH * ratio + 0.5));
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    bool changed = false;
    if (ww != int(cssW) || wh != int(cssH)) {
        SDL_SetWindowSize(window_, int(cssW), int(cssH));
        changed = true;
    }
    int cw = 0, ch = 0;
    emscripten_get_canvas_element_size("#canvas", &cw, &ch);
    // A window resize forces the buffer size to be written again even if it already reads right,
    // so that the size chosen here is the last one the canvas is given.
    if (changed || cw != bufferW || ch != bufferH) {
        emscripten_set_canvas_element_size("#canvas", bufferW, bufferH);
        changed = true;
    }
    return changed;
}
#endif

// Takes effect the next time FitCanvas runs, so in the browser a new cap shows at the next
// PumpEvents. Values under 0.5 are raised to 0.5, which keeps the ratio above zero.
void Window::SetPixelRatioCap(float cap) { pixelRatioCap_ = std::max(0.5f, cap); }

void Window::UpdateScreenSize() {
#ifdef __EMSCRIPTEN__
    // Comes first so that the sizes read below are already the fitted ones.
    FitCanvas();
#endif
    int pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &pw, &ph);
    const glm::ivec2 d = drawableSize();
    Screen::SetWindowSize(d.x, d.y, fitPortrait_);
    // Pixels per window point: 1600 pixels over 800 points gives 2. ToPixels and the text
    // rectangle depend on it. A window of zero width falls back to 1 instead of dividing by zero.
    Screen::SetDpiScale(pw > 0 ? float(d.x) / float(pw) : 1.f);
}

// Window points to the game's screen pixels, which start at the portrait viewport's corner.
glm::vec2 Window::ToPixels(float x, float y) const {
    return Screen::WindowToScreen(glm::vec2(x, y) * Screen::dpiScale());
}

// Uses the borderless desktop kind, which keeps the display's own mode. Screen is refreshed at
// once, without waiting for the size event.
void Window::SetFullscreen(bool on) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    UpdateScreenSize();
}

// SDL's desktop mask includes the plain fullscreen bit, so either kind of fullscreen counts.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

// Takes window points, not pixels; the drawable may be larger.
void Window::Resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    UpdateScreenSize();
}

// Gives a finger a small id that holds while it is down. Id 0 is the mouse's, so the id is the
// slot's index plus 1, and -1 marks a free slot. Fingers 70 and 71 get 1 and 2; once 70 lifts, the
// next new finger gets 1 while 71 keeps 2.
int Window::PointerIdForFinger(long long finger) {
    auto it = std::find(fingers_.begin(), fingers_.end(), finger);
    if (it != fingers_.end()) return int(it - fingers_.begin()) + 1;
    // Reuse a freed slot so ids stay small, as touch indices are on phones.
    it = std::find(fingers_.begin(), fingers_.end(), -1);
    if (it != fingers_.end()) {
        *it = finger;
        return int(it - fingers_.begin()) + 1;
    }
    fingers_.push_back(finger);
    return int(fingers_.size());
}

void Window::HandleWindowEvent(World& world, int e) {
    switch (e) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: UpdateScreenSize(); break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: visible_ = false; [[fallthrough]];
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Keys and pointers are released before the pause because their up events may go to
        // another window, which would leave them held on return. Minimising and hiding fall
        // through to here, but losing focus alone leaves visible_ as it was.
        Input::Of(world).ReleaseAll();
        Application::SetPaused(world, true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: visible_ = true; [[fallthrough]];
    case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetPaused(world, false); break;
    default: break;
    }
}

// Call it once per frame, from the thread that opened the window. Text input is synced first, so a
// field focused since the last call is ready before this call's events are read.
bool Window::PumpEvents(World& world) {
    Input& in = Input::Of(world);
    if (in.textInputActive()) {
        // SDL counts the rectangle in window points.
        const ScreenRect& r = in.textInputRect();
        // Undoes what ToPixels does: screen to window pixels, then division by the scale. At a
        // scale of 2 a field 200 pixels wide is 100 points. The last rectangle is kept in
        // textRect_ so that SDL hears only of changes.
        const float k = 1.f / Screen::dpiScale();
        const glm::vec2 at = Screen::ScreenToWindow({r.x, r.y});
        SDL_Rect rect{int(at.x * k), int(at.y * k), int(r.width * k), int(r.height * k)};
        if (rect.x != textRect_.x || rect.y != textRect_.y || rect.w != textRect_.w || rect.h != textRect_.h) {
            textRect_ = {rect.x, rect.y, rect.w, rect.h};
            SDL_SetTextInputRect(&rect);
        }
    }
    // Input says what is wanted and SDL what is on; acting only when they differ keeps start and
    // stop from being called every frame.
    if (in.textInputActive() != bool(SDL_IsTextInputActive())) {
        if (in.textInputActive()) SDL_StartTextInput();
        else SDL_StopTextInput();
#ifdef __EMSCRIPTEN__
        // A phone's keyboard rises only for a focused text element of the page.
        EM_ASM(
            {
                if (Module.sdShowKeyboard) Module.sdShowKeyboard($0 != 0);
            },
            in.textInputActive() ? 1 : 0);
#endif
    }
    SDL_Event e;
#ifdef __EMSCRIPTEN__
    // The page gets no animation frames while hidden, so there is nothing to
    // wait for here; a rotation or a resize shows up as a new canvas size.
    if (FitCanvas()) UpdateScreenSize();
#else
    // While minimised nothing is drawn: wait for events instead of spinning.
    if (!visible_ && SDL_WaitEventTimeout(&e, 100)) SDL_PushEvent(&e);
#endif
    // Empties the whole queue, even after SDL_QUIT, so the frame sees all input that has come in.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_APP_WILLENTERBACKGROUND:
            in.ReleaseAll();
            Application::SetPaused(world, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND: Application::SetPaused(world, false); break;
        case SDL_WINDOWEVENT: HandleWindowEvent(world, e.window.event); break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL_TOUCH_MOUSEID marks mouse events made from touches; the finger cases below deal
            // with those. Only the left button acts as a pointer.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            in.PushPointer(0, PointerEvent::Down, ToPixels(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            in.PushPointer(0, PointerEvent::Move, ToPixels(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // An up counts only after a down that was accepted here, so a release whose press went
            // elsewhere is dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            in.PushPointer(0, PointerEvent::Up, ToPixels(float(e.button.x), float(e.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window, so they are multiplied by its
            // pixel size and need no scale factor: 0.25 across 800 pixels is 200.
            const glm::vec2 p = Screen::WindowToScreen(
                {e.tfinger.x * float(Screen::windowWidth()), e.tfinger.y * float(Screen::windowHeight())});
            const int id = PointerIdForFinger(e.tfinger.fingerId);
            const auto type = e.type == SDL_FINGERDOWN ? PointerEvent::Down
                              : e.type == SDL_FINGERUP ? PointerEvent::Up
                                                       : PointerEvent::Move;
            in.PushPointer(id, type, p);
            // The slot is freed only after the up was pushed with its id; from then on a new
            // finger may take that id.
            if (type == PointerEvent::Up) fingers_[size_t(id - 1)] = -1;
            break;
        }
        case SDL_KEYDOWN:
            // Ignoring repeats makes a held F11 toggle once. The key then falls through and
            // reaches Input like the others.
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!fullscreen());
            [[fallthrough]];
        case SDL_KEYUP: in.PushKey(MapKey(e.key.keysym.sym), e.type == SDL_KEYDOWN, e.key.repeat != 0); break;
        case SDL_TEXTINPUT: in.PushText(e.text.text); break;
        case SDL_TEXTEDITING: in.PushComposition(e.edit.text, e.edit.start, e.edit.length); break;
        default: break;
        }
    }
    if (sensor_) {
        float g[3] = {0.f, 0.f, 0.f};
        // The reading is in metres per second squared; dividing by standard gravity gives units of
        // g, so a device at rest reports a length of about 1. If the read fails, Input is not
        // given a new value.
        if (SDL_SensorGetData(static_cast<SDL_Sensor*>(sensor_), g, 3) == 0)
            in.SetAcceleration(glm::vec3(g[0], g[1], g[2]) / SDL_STANDARD_GRAVITY);
    }
    return !quit_;
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

// Call it after drawing and before Present, since the back buffer's content is undefined after a
// swap. The window's own framebuffer must be bound for reading, as GL_BACK names no buffer of an
// offscreen one. The result is tightly packed RGBA, top row first, with its size in width and
// height.
void Window::ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) const {
    const glm::ivec2 d = drawableSize();
    width = d.x;
    height = d.y;
    rgba.resize(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The back buffer's alpha means nothing once shown: make the picture opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    // GL's rows run bottom to top; files and screens run top to bottom.
    const size_t row = size_t(width) * 4;
    std::vector<unsigned char> tmp(row);
    // Swaps rows from the outside in and stops halfway, as going on would swap them back. With 5
    // rows, 0 and 4 trade places, then 1 and 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* a = rgba.data() + size_t(y) * row;
        unsigned char* b = rgba.data() + size_t(height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
}

}   // namespace engine
