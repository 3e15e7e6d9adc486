#pragma once
#include <cassert>

namespace korvun {

// A controller that exists once: its constructor claims the static slot, its destructor frees it.
template <class T>
class SingleInstance {
public:
    static inline T* instance = nullptr;
    // The derived object is not complete while this runs; the cast only adjusts the address
    // (known at compile time), so the sanitizer's dynamic-type check is turned off here.
    __attribute__((no_sanitize("vptr"))) SingleInstance() {
        assert(instance == nullptr && "controller created twice");
        instance = static_cast<T*>(this);
    }
    __attribute__((no_sanitize("vptr"))) ~SingleInstance() {
        if (instance == static_cast<T*>(this)) instance = nullptr;
    }
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
};

}  // namespace korvun
