/*
 * Drives a component's life: Awake once, OnEnable and OnDisable as it goes live or not, Start
 * before the first Update. Refresh works out the live state and keeps the session's entry in step.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Session.h"

namespace eng {

Component::~Component() {
    if (Session* s = Session::current()) {
        // The scheduler and the session must drop this pointer before the object is gone.
        s->scheduler().StopOwner(this);
        s->UnregisterComponent(this);
    }
}

void Component::Attach(GameObject* owner) {
    gameObject_ = owner;
    Session* s = Session::current();
    s->RegisterComponent(this);
    // While the session is building, Awake waits for a later Refresh.
    if (!s->building()) Refresh();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Refresh();
    if (Session* s = Session::current()) s->MarkDirty();
}

void Component::Refresh() {
    Session* s = Session::current();
    if (!s || s->tearingDown()) return;
    bool active = gameObject_->activeInHierarchy();
    if (!awoken_) {
        if (!active || s->building()) return;
        awoken_ = true;
        Awake();
        // Awake may have changed the hierarchy, so the state is read again.
        active = gameObject_->activeInHierarchy();
    }
    bool want = enabled_ && active && !gameObject_->pendingDestroy();
    if (want == live_) return;
    // Set before the hooks, so a nested Refresh sees the new state.
    live_ = want;
    if (registryIndex_ < s->live_.size() && s->components_[registryIndex_] == this) s->live_[registryIndex_] = Steps();
    if (want)
        OnEnable();
    else
        OnDisable();
}

void Component::RunUpdate() {
    if (!live_) return;
    if (!started_) {
        started_ = true;
        Start();
        // Start may have disabled the component.
        if (!live_) return;
    }
    Update();
    if (updates_) return;
    Session* s = Session::current();
    if (s && registryIndex_ < s->live_.size() && s->components_[registryIndex_] == this) s->live_[registryIndex_] = 0;
}

uint64_t Component::StartSequence(Sequence seq) {
    // 0 means nothing was started; StopSequence ignores it.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) return 0;
    return Session::current()->scheduler().Start(this, std::move(seq));
}

void Component::StopSequence(uint64_t id) {
    if (id) Session::current()->scheduler().Stop(id);
}

void Component::StopAllSequences() { Session::current()->scheduler().StopOwner(this); }

}  // namespace eng
