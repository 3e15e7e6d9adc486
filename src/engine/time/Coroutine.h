#pragma once
// The coroutine library types under one name, eng::coro. libc++ 13 (emscripten 3.1.6) has only
// the Coroutines TS header; clang 14 finds its traits in std::experimental there.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
// Clang 14 warns at every coroutine that the TS lookup goes away in LLVM 15; that is this branch's
// whole point, so the warning is off for the rest of each file that includes this one.
#ifdef __clang__
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::coro
#else
#error "no coroutine header"
#endif
