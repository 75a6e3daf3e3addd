#pragma once
// The coroutine library under one name. The browser build's standard library
// still has it only under std::experimental (the compiler itself handles the
// C++20 form there too), so routines say coro:: and either header serves.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}   // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}   // namespace engine::coro
#endif
