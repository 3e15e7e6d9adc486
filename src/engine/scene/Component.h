#pragma once
#include <cstdint>

#include "engine/time/Sequence.h"

namespace eng {

class GameObject;
class Session;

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

    // Runs the sequence at once up to its first wait; it dies with this component or when
    // the object is deactivated. Returns 0 when the object is inactive (nothing runs).
    uint64_t StartSequence(Sequence seq);
    void StopSequence(uint64_t id);
    void StopAllSequences();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Session;
    void Attach(GameObject* owner);
    void Refresh();  // brings Awake/OnEnable/OnDisable in line with the current state
    void RunUpdate();

    GameObject* gameObject_ = nullptr;
    size_t registryIndex_ = SIZE_MAX;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
};

}  // namespace eng
