// What the window makes of SDL's events: events are pushed into SDL's own
// queue, as the platform would deliver them, and read back from Input.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "VirtualDisplay.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/gl/Window.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class WindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(testing_support::EnsureDisplay(why)) << "cannot start a display for the window tests: " << why;
        Window::Options o;
        o.vsync = false;
        std::string error;
        window = Window::Open(o, error);
        ASSERT_TRUE(window) << "cannot open a GL 3.3 window: " << error;
        // The display's own events about the new window (shown, exposed, focus)
        // come first; on a loaded machine they arrive late, and a late focus
        // change would release the pointers a test is about to push. Wait for
        // the focus and then for a quiet queue.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        int quiet = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            SDL_PumpEvents();
            const bool pending = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
            window->PumpEvents(tw.world);
            const bool focused = (SDL_GetWindowFlags(window->sdlWindow()) & SDL_WINDOW_INPUT_FOCUS) != 0;
            quiet = pending || !focused ? 0 : quiet + 1;
            if (quiet >= 5) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        tw.Frames(1);
    }

    // Delivers the pushed events to the next frame's Input.
    std::vector<PointerEvent> Frame() {
        window->PumpEvents(tw.world);
        tw.Frames(1);
        return Input::Of(tw.world).pointerEvents();
    }
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    static void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<Window> window;
    testing_support::TestWorld tw;
};

bool Is(const PointerEvent& e, int id, PointerEvent::Type type, glm::vec2 at) {
    return e.id == id && e.type == type && glm::all(glm::lessThan(glm::abs(e.position - at), glm::vec2(0.5f)));
}

}   // namespace

// The mouse is pointer 0 and each finger its own pointer; the mouse events SDL
// makes up for a touch are dropped, so one touch arrives once.
TEST_F(WindowInputTest, TheMouseIsPointerZeroAndATouchArrivesOnceWithItsOwnId) {
    const float dpi = Screen::dpiScale();
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Mouse(SDL_MOUSEMOTION, 110, 190);
    Mouse(SDL_MOUSEBUTTONDOWN, 110, 190, 0, SDL_BUTTON_RIGHT);   // only the left button presses
    Mouse(SDL_MOUSEBUTTONUP, 120, 180);
    auto events = Frame();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(Is(events[0], 0, PointerEvent::Down, glm::vec2(100, 200) * dpi));
    EXPECT_TRUE(Is(events[1], 0, PointerEvent::Move, glm::vec2(110, 190) * dpi));
    EXPECT_TRUE(Is(events[2], 0, PointerEvent::Up, glm::vec2(120, 180) * dpi));

    const glm::vec2 size{float(Screen::width()),
                         float(Screen::height())};   // braces: clang reads parentheses as a declaration
    Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID);   // SDL's copy of the same touch
    Finger(SDL_FINGERDOWN, 78, 0.25f, 0.75f);
    Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f);
    Mouse(SDL_MOUSEMOTION, 270, 480, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    Mouse(SDL_MOUSEBUTTONUP, 270, 480, SDL_TOUCH_MOUSEID);
    events = Frame();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_TRUE(Is(events[0], 1, PointerEvent::Down, size * glm::vec2(0.5f, 0.25f)));
    EXPECT_TRUE(Is(events[1], 2, PointerEvent::Down, size * glm::vec2(0.25f, 0.75f)));
    EXPECT_TRUE(Is(events[2], 1, PointerEvent::Move, size * glm::vec2(0.5f, 0.5f)));
    EXPECT_TRUE(Is(events[3], 1, PointerEvent::Up, size * glm::vec2(0.5f, 0.5f)));

    // A new finger takes the freed id; the one still down keeps its own.
    Finger(SDL_FINGERDOWN, 79, 0.1f, 0.1f);
    Finger(SDL_FINGERUP, 78, 0.25f, 0.75f);
    events = Frame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].id, 1);
    EXPECT_EQ(events[1].id, 2);
    EXPECT_EQ(events[1].type, PointerEvent::Up);
}

TEST_F(WindowInputTest, KeysTextCompositionFocusAndQuitReachTheGame) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKQUOTE;
    SDL_PushEvent(&key);
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::strcpy(editing.edit.text, "wang");
    editing.edit.start = 4;
    SDL_PushEvent(&editing);
    Frame();
    Input& in = Input::Of(tw.world);
    EXPECT_TRUE(in.GetKeyDown(Key::BackQuote));
    EXPECT_EQ(in.composition(), "wang");

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "王");
    SDL_PushEvent(&text);
    Frame();
    ASSERT_EQ(in.textEvents().size(), 1u);
    EXPECT_EQ(in.textEvents()[0].type, TextEvent::Commit);
    EXPECT_EQ(in.textEvents()[0].text, "王");
    EXPECT_EQ(in.composition(), "");

    // Losing focus pauses the game and lets go of what was held.
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 50);
    Frame();
    ASSERT_TRUE(in.IsPointerDown(0));
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frame();
    EXPECT_TRUE(Application::isPaused());
    EXPECT_FALSE(in.IsPointerDown(0));
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frame();
    EXPECT_FALSE(Application::isPaused());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window->PumpEvents(tw.world));
    EXPECT_TRUE(window->quitRequested());
}
