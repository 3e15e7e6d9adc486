#pragma once
#include <cstdint>
#include <type_traits>

#include "engine/time/Sequence.h"

namespace eng {

class GameObject;
class Session;
class Graphic;
class Image;
class CanvasGroup;
class TouchTarget;
class DragHandler;

// The kinds the per-frame walks (drawing, hit tests, input routing) look for. A component
// carries the set of its kinds, so the walks test a bit instead of a dynamic_cast.
enum ComponentKind : uint8_t {
    kGraphicKind = 1,
    kImageKind = 2,
    kCanvasGroupKind = 4,
    kTouchTargetKind = 8,
    kDragHandlerKind = 16,
};

// The kinds of a component class, taken from its bases (an incomplete base simply is none).
template <class T>
constexpr uint8_t ComponentKindsOf() {
    return (std::is_base_of_v<Graphic, T> ? kGraphicKind : 0) | (std::is_base_of_v<Image, T> ? kImageKind : 0) |
           (std::is_base_of_v<CanvasGroup, T> ? kCanvasGroupKind : 0) |
           (std::is_base_of_v<TouchTarget, T> ? kTouchTargetKind : 0) |
           (std::is_base_of_v<DragHandler, T> ? kDragHandlerKind : 0);
}
// The kind a class stands for when it is one of those kinds itself, else 0.
template <class T>
constexpr uint8_t ComponentKindOf() {
    using U = std::remove_cv_t<T>;
    return std::is_same_v<U, Graphic>       ? kGraphicKind
           : std::is_same_v<U, Image>       ? kImageKind
           : std::is_same_v<U, CanvasGroup> ? kCanvasGroupKind
           : std::is_same_v<U, TouchTarget> ? kTouchTargetKind
                                            : 0;
}

// Behaviour attached to a scene object. The hooks follow the engine's life cycle:
// Awake once when the object is first active, OnEnable/OnDisable on every change of
// "enabled and active in the hierarchy", Start once before the first Update.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject* gameObject() const { return gameObject_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    // Set when the component is added to its object, from its class.
    uint8_t kinds() const { return kinds_; }
    bool Is(ComponentKind k) const { return (kinds_ & k) != 0; }

    // Runs the sequence at once up to its first wait; it dies with this component or when
    // the object is deactivated. Returns 0 when the object is inactive (nothing runs).
    uint64_t StartSequence(Sequence seq);
    void StopSequence(uint64_t id);
    void StopAllSequences();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A class without an Update of its own is stepped once (for Start), then never again.
    virtual void Update() { updates_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Session;
    void Attach(GameObject* owner);
    void Refresh();  // brings Awake/OnEnable/OnDisable in line with the current state
    void RunUpdate();
    // Whether the frame loop has anything to call on it.
    bool Steps() const { return live_ && (updates_ || !started_); }

    GameObject* gameObject_ = nullptr;
    size_t registryIndex_ = SIZE_MAX;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool updates_ = true;
    uint8_t kinds_ = 0;
};

}  // namespace eng
