#pragma once
// The platform input queue. The SDL window and tests push the same events;
// events pushed between frames become the next frame's events when the frame
// begins (World step 0), so every system and behaviour in that frame sees the
// same list, and the UI's event system dispatches them in step 1.
// Pointers: the mouse is pointer 0; real touches keep their own ids (from 1),
// and the window makes sure one physical touch arrives only once.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/input/Screen.h"

namespace engine {

struct PointerEvent {
    int id = 0;   // 0: the mouse; touches from 1
    enum Type { Down, Move, Up } type = Down;
    glm::vec2 position{0.f};   // screen pixels, origin top-left
};

// Key codes independent of SDL; the window maps its own codes onto these.
// clang-format off
enum class Key : std::uint16_t {
    Unknown = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Return, Escape, Backspace, Tab, Delete, BackQuote, Minus, Equals, Comma, Period, Slash,
    Left, Right, Up, Down, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    AppBack,                          // the phone's back button
    Count
};
// clang-format on

struct KeyEvent {
    Key key = Key::Unknown;
    bool down = true;      // false: released
    bool repeat = false;   // held key auto-repeat
};

// Text from the keyboard or an input method. A composition is the text still
// being composed (shown underlined in the field, not yet part of it); a commit
// is final text to insert, and ends any composition.
struct TextEvent {
    enum Type { Commit, Composition } type = Commit;
    std::string text;          // UTF-8
    int cursor = 0;            // composition only: cursor in code points
    int selectionLength = 0;   // composition only
};

class Input : public WorldSystem {
public:
    static Input& Of(World& world);   // adds itself on first use

    // --- feeding (window, tests) ------------------------------------------------
    void PushPointer(const PointerEvent& e);
    void PushPointer(int id, PointerEvent::Type type, glm::vec2 position) { PushPointer({id, type, position}); }
    void PushKey(Key key, bool down, bool repeat = false);
    void PushText(const std::string& utf8);   // committed text
    void PushComposition(const std::string& utf8, int cursor = 0, int selectionLength = 0);
    void SetAcceleration(const glm::vec3& g) { acceleration_ = g; }   // in g units; zero without a sensor

    // --- this frame's events (valid from BeginFrame until the next one) ---------
    const std::vector<PointerEvent>& pointerEvents() const { return framePointers_; }
    const std::vector<KeyEvent>& keyEvents() const { return frameKeys_; }
    const std::vector<TextEvent>& textEvents() const { return frameTexts_; }

    // --- state ---------------------------------------------------------------------
    bool GetKey(Key k) const { return held_[Index(k)]; }          // held now
    bool GetKeyDown(Key k) const { return pressed_[Index(k)]; }   // went down this frame
    bool GetKeyUp(Key k) const { return released_[Index(k)]; }    // went up this frame
    int pointerCount() const { return int(pointers_.size()); }    // pointers pressed now
    const PointerEvent& pointer(int i) const {
        return pointers_[size_t(i)];
    }   // last Down/Move of each, by press order
    bool IsPointerDown(int id) const;
    glm::vec2 mousePosition() const { return mousePosition_; }        // last known position of pointer 0
    const std::string& composition() const { return composition_; }   // text being composed, empty when none
    glm::vec3 acceleration() const { return acceleration_; }

    // Text input is only asked of the platform while a field wants it (the
    // phone shows its keyboard then); the window reads this every frame.
    void SetTextInputActive(bool active) { textInputActive_ = active; }
    bool textInputActive() const { return textInputActive_; }
    // Where the focused field is on screen (pixels), so an input method puts
    // its candidate list beside it instead of in a corner.
    void SetTextInputRect(const ScreenRect& r) { textInputRect_ = r; }
    const ScreenRect& textInputRect() const { return textInputRect_; }

    void ReleaseAll();   // focus lost: drops queued events; held pointers and keys go up next frame

    void BeginFrame(World&) override;

private:
    static size_t Index(Key k) { return size_t(k) < size_t(Key::Count) ? size_t(k) : 0; }
    void Apply(const PointerEvent& e);

    std::vector<PointerEvent> pendingPointers_, framePointers_;
    std::vector<KeyEvent> pendingKeys_, frameKeys_;
    std::vector<TextEvent> pendingTexts_, frameTexts_;
    std::vector<PointerEvent> pointers_;
    std::array<bool, size_t(Key::Count)> held_{}, pressed_{}, released_{};
    glm::vec2 mousePosition_{0.f};
    std::string composition_;
    glm::vec3 acceleration_{0.f};
    bool textInputActive_ = false;
    ScreenRect textInputRect_;
};

}   // namespace engine
