#include "engine/core/Routine.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

coro::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    p.done = true;
    if (p.parent && !(p.failed && *p.failed)) {
        promise_type* parent = p.parent;
        parent->child = {};
        return Handle::from_promise(*parent);   // the awaiting routine goes on in the same step
    }
    return coro::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // A failing routine is logged and ends with every routine waiting on it;
    // the rest of the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Exception(std::string("routine: ") + e.what());
    } catch (...) {
        Log::Exception("routine: unknown exception");
    }
    if (failed) *failed = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

coro::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    promise_type& c = handle_.promise();
    promise_type& p = awaiting.promise();
    c.world = p.world;
    c.parent = &p;
    c.failed = p.failed;
    p.child = handle_;
    p.wait = WaitKind::None;
    return handle_;   // run the awaited routine now, until its first wait
}

void Wait::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::Seconds;
    p.deadline = p.world->time() + seconds;
    p.suspendFrame = p.world->frameCount();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::Frame;
    p.suspendFrame = p.world->frameCount();
}

void Until::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = Routine::WaitKind::Until;
    p.until = std::move(pred);
    p.suspendFrame = p.world->frameCount();
}

}   // namespace engine
