#pragma once
#include <cassert>

namespace korvun {

// A controller that exists once: its constructor claims the static slot, its destructor frees it.
template <class T>
class SingleInstance {
public:
    static inline T* instance = nullptr;
    SingleInstance() {
        assert(instance == nullptr && "controller created twice");
        instance = static_cast<T*>(this);
    }
    ~SingleInstance() {
        if (instance == static_cast<T*>(this)) instance = nullptr;
    }
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
};

}  // namespace korvun
