#include "engine/time/Sequence.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace eng {

namespace {
// Waits are counted down in float frame steps; this absorbs their rounding.
constexpr float kWaitEpsilon = 1e-5f;

// The innermost child of a chain of awaited sequences: the one whose wait counts.
Sequence::Handle Leaf(Sequence::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}
}  // namespace

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
    for (auto& e : entries_)
        if (e.handle && !e.running) e.handle.destroy();
    entries_.clear();
}

uint64_t Scheduler::Start(Component* owner, Sequence seq) {
    Sequence::Handle h = seq.Release();
    if (!h) return 0;
    uint64_t id = nextId_++;
    entries_.push_back(Entry{h, owner, id, Time::frameCount});
    Resume(entries_.size() - 1);
    if (depth_ == 0) Sweep();
    return id;
}

void Scheduler::Resume(size_t index) {
    const Sequence::Handle root = entries_[index].handle;
    Sequence::Handle h = Leaf(root);
    entries_[index].running = true;
    ++depth_;
    h.resume();
    // A child that ended hands on to its parent at once, unless the whole chain was stopped
    // meanwhile. (The vector may grow while a sequence runs, so it is indexed afresh.)
    while (h != root && h.done() && !entries_[index].cancelled) {
        const Sequence::Handle parent = h.promise().parent;
        parent.promise().child = {};
        h.destroy();
        h = parent;
        h.resume();
    }
    --depth_;
    Entry& e = entries_[index];
    e.running = false;
    if (root.done()) e.done = true;
}

void Scheduler::Stop(uint64_t id) {
    for (auto& e : entries_)
        if (e.id == id) e.cancelled = true;
}

void Scheduler::StopOwner(const Component* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.cancelled = true;
}

bool Scheduler::IsRunning(uint64_t id) const {
    for (const auto& e : entries_)
        if (e.id == id) return !e.cancelled && !e.done;
    return false;
}

size_t Scheduler::Count() const {
    size_t n = 0;
    for (const auto& e : entries_)
        if (!e.cancelled && !e.done) ++n;
    return n;
}

void Scheduler::Tick() {
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.cancelled || e.done || e.running || e.startFrame == Time::frameCount) continue;
        WaitState& w = Leaf(e.handle).promise().wait;
        bool ready = false;
        switch (w.kind) {
            case WaitState::Kind::Frame: ready = true; break;
            case WaitState::Kind::Scaled:
                w.remaining -= Time::deltaTime;
                ready = w.remaining <= kWaitEpsilon;
                break;
            case WaitState::Kind::Real:
                w.remaining -= Time::unscaledDeltaTime;
                ready = w.remaining <= kWaitEpsilon;
                break;
            case WaitState::Kind::Predicate: ready = !w.predicate || w.predicate(); break;
        }
        if (ready) Resume(i);
    }
    Sweep();
}

void Scheduler::Sweep() {
    if (depth_ != 0) return;
    auto dead = [](const Entry& e) { return (e.cancelled || e.done) && !e.running; };
    for (auto& e : entries_)
        if (dead(e)) e.handle.destroy();
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
}

}  // namespace eng
