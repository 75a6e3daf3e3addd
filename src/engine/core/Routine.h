#pragma once
// Timed routines as C++20 coroutines. A routine is a function returning
// Routine that awaits the waits below:
//   co_await Wait(seconds);   resumes in the first frame whose time has reached start + seconds
//   co_await NextFrame();     resumes in the next frame
//   co_await Until(pred);     tests pred at once; if false, once per frame after the updates
//   co_await Other();         runs another routine to its end (stopping this one stops it)
// Waits always resume in a later frame than the one that suspended them, in
// step 4 of the frame order (World.h).
#include <cstdint>
#include <exception>
#include <functional>
#include "engine/core/Coroutine.h"

namespace engine {

class World;
using RoutineId = std::uint64_t;

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    enum class WaitKind { None, Seconds, Frame, Until };

    struct promise_type {
        World* world = nullptr;
        promise_type* parent = nullptr;   // the routine awaiting this one
        Handle child;                     // the routine this one awaits
        WaitKind wait = WaitKind::None;
        double deadline = 0.0;
        std::uint64_t suspendFrame = 0;
        std::function<bool()> until;
        bool done = false;
        bool* failed = nullptr;   // the root's failure flag

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            coro::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }
    bool valid() const { return bool(handle_); }

    // Awaiting a routine runs it at once, inside the caller, until its first wait.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    coro::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

struct Wait {
    explicit Wait(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct Until {
    explicit Until(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    bool await_ready() const { return pred(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}   // namespace engine
