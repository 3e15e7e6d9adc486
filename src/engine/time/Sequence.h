#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "engine/time/Coroutine.h"

namespace eng {

class Component;

// What a suspended sequence waits for.
struct WaitState {
    enum class Kind { Frame, Scaled, Real, Predicate };
    Kind kind = Kind::Frame;
    float remaining = 0;
    std::function<bool()> predicate;
};

// Return type of a timed sequence (a C++20 coroutine). It starts suspended; the owning
// component's StartSequence runs it at once up to its first wait.
class Sequence {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;
    struct promise_type {
        WaitState wait;
        // While this sequence awaits a child, it owns it: destroying this frame destroys the child.
        Handle child{};
        Handle parent{};
        promise_type() = default;
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;
        ~promise_type() {
            if (child) child.destroy();
        }
        Sequence get_return_object() { return Sequence{Handle::from_promise(*this)}; }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    // `co_await Child(...)` inside a sequence: the child runs at once up to its first wait,
    // and the parent goes on in the frame the child ends. The parent owns the child, so
    // stopping the parent (or its owner) stops the child with it.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        bool await_suspend(Handle parent) {
            parent.promise().child = std::exchange(child, {});
            Handle c = parent.promise().child;
            c.promise().parent = parent;
            c.resume();
            if (!c.done()) return true;
            // Ended without waiting: the parent goes straight on.
            parent.promise().child = {};
            c.destroy();
            return false;
        }
        void await_resume() const noexcept {}
        ~ChildAwaiter() {
            if (child) child.destroy();
        }
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_{};
};

struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) { h.promise().wait = std::move(state); }
    void await_resume() const noexcept {}
};

// Scaled frame time: stops while the time scale is 0.
inline WaitAwaiter Wait(float seconds) { return {{WaitState::Kind::Scaled, seconds, {}}}; }
// Real time, unaffected by the time scale.
inline WaitAwaiter WaitReal(float seconds) { return {{WaitState::Kind::Real, seconds, {}}}; }
inline WaitAwaiter NextFrame() { return {{WaitState::Kind::Frame, 0, {}}}; }
inline WaitAwaiter Until(std::function<bool()> pred) { return {{WaitState::Kind::Predicate, 0, std::move(pred)}}; }

// Runs every live sequence once per frame, after the components' Update. A sequence that
// awaits a child waits for what its innermost child waits for.
class Scheduler {
public:
    ~Scheduler();
    uint64_t Start(Component* owner, Sequence seq);
    void Stop(uint64_t id);
    void StopOwner(const Component* owner);
    bool IsRunning(uint64_t id) const;
    void Tick();
    size_t Count() const;
    void Clear();

private:
    struct Entry {
        Sequence::Handle handle;
        const Component* owner;
        uint64_t id;
        int64_t startFrame;
        bool cancelled = false;
        bool done = false;
        bool running = false;
    };
    void Resume(size_t index);
    void Sweep();
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace eng
