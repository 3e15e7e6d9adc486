/*
 * Runs the scenes frame by frame and routes input to them. Step advances time, reports loaded
 * scenes, handles the back key and queued pointer events, polls web requests, updates components
 * and ticks the scheduler; EndOfFrame then carries out the queued destroys, unloads and loads.
 * Drawing, hit tests and the touch target list share one walk in draw order, so what is drawn last
 * is also what is touched first. Components sit in a flat registry beside a parallel array of step
 * flags, and the press state between pointer down and up lives in the session.
 */
#include "engine/scene/Session.h"

#include <algorithm>
#include <cassert>

#include "engine/gfx/Graphic.h"
#include "engine/platform/Http.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Renderer.h"
#include "engine/input/TouchTarget.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace eng {

Session::Session() : renderer_(std::make_unique<Renderer>()) {
    assert(current_ == nullptr && "only one session at a time");
    current_ = this;
    Time::Reset();
}

// current_ is cleared last, so code run while scenes and components are destroyed can still find
// the session. Scenes go from newest to oldest, then the surviving one. OnDestroy is not called on
// this path.
Session::~Session() {
    Http::CancelAll();  // no completion may reach a torn-down scene
    tearingDown_ = true;
    while (!scenes_.empty()) scenes_.pop_back();
    surviving_.reset();
    scheduler_.Clear();
    current_ = nullptr;
}

void Session::RegisterScene(int index, std::string name, SceneBuilder builder) {
    builders_[index] = {std::move(name), std::move(builder)};
}

// The builder runs inside the build scope, and components wake only after it has ended, with all
// the roots in place. An unregistered index logs an error and returns null.
Scene* Session::BuildScene(int index) {
    auto it = builders_.find(index);
    if (it == builders_.end()) {
        Log::Error("scene %d is not registered", index);
        return nullptr;
    }
    scenes_.push_back(std::make_unique<Scene>(index, it->second.first));
    Scene* scene = scenes_.back().get();
    {
        BuildScope scope(*this);
        it->second.second(*scene);
    }
    // Indexing with a fresh size check also wakes roots that a hook adds during this loop.
    for (size_t i = 0; i < scene->roots_.size(); ++i) Awaken(scene->roots_[i].get());
    MarkDirty();
    return scene;
}

// A parent's components wake before its children's. An inactive object stops the descent, so its
// subtree stays asleep until SetActive reaches it through PropagateActive.
void Session::Awaken(GameObject* root) {
    if (!root->activeInHierarchy()) return;
    for (size_t i = 0; i < root->components_.size(); ++i) root->components_[i]->Refresh();
    for (size_t i = 0; i < root->children_.size(); ++i) Awaken(root->children_[i].get());
}

namespace {
// Only stops the sequences of the whole subtree; the OnDestroy hooks are called by FinishDestroy.
void RunDestroyHooks(GameObject* obj) {
    for (const auto& c : obj->components()) c->StopAllSequences();
    for (const auto& ch : obj->children()) RunDestroyHooks(ch.get());
}
}  // namespace

// Deactivating first lets OnDisable come before OnDestroy. Components that never awoke get no
// OnDestroy. The memory is not released here: the caller drops the owning pointer afterwards.
void Session::FinishDestroy(GameObject* obj) {
    obj->SetActive(false);
    std::function<void(GameObject*)> hooks = [&](GameObject* o) {
        for (const auto& c : o->components_)
            if (c->awoken_) c->OnDestroy();
        for (const auto& ch : o->children_) hooks(ch.get());
    };
    hooks(obj);
}

void Session::DestroyScene(Scene* scene) {
    for (const auto& r : scene->roots_) {
        RunDestroyHooks(r.get());
        FinishDestroy(r.get());
        r->pendingDestroy_ = true;
    }
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& p) { return p.get() == scene; });
    if (it != scenes_.end()) scenes_.erase(it);
    MarkDirty();
}

// Takes effect at once, unlike LoadSceneAsync, and queues no event for the scene-loaded handlers.
// Objects in the surviving scene stay, as it is not in scenes_.
Scene* Session::LoadScene(int index) {
    while (!scenes_.empty()) DestroyScene(scenes_.back().get());
    return BuildScene(index);
}

// The count is at least 1, so the load waits for an EndOfFrame even when sceneLoadFrames is 0.
void Session::LoadSceneAsync(int index, LoadSceneMode mode) {
    pendingLoads_.push_back({index, mode, std::max(1, sceneLoadFrames)});
}

void Session::UnloadSceneAsync(int index) { pendingUnloads_.push_back(index); }

Scene* Session::GetScene(int index) const {
    for (const auto& s : scenes_)
        if (s->index == index) return s.get();
    return nullptr;
}

// The surviving scene comes last, so among roots of equal sort order its own are drawn on top.
std::vector<Scene*> Session::scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    if (surviving_) out.push_back(surviving_.get());
    return out;
}

int Session::AddSceneLoaded(SceneLoadedHandler handler) {
    int token = nextHandlerToken_++;
    loadedHandlers_[token] = std::move(handler);
    return token;
}

void Session::RemoveSceneLoaded(int token) { loadedHandlers_.erase(token); }

// Works on roots only; an object with a parent is left where it is.
void Session::DontDestroyOnLoad(GameObject* root) {
    if (root->parent()) return;
    if (!surviving_) surviving_ = std::make_unique<Scene>(-1, "DontDestroyOnLoad");
    Scene* from = root->scene_;
    if (from == surviving_.get()) return;
    std::unique_ptr<GameObject> self;
    // Detaching looks in scene_->roots_, so it must happen before scene_ is changed below.
    root->DetachFromParent(self);
    std::function<void(GameObject*)> move = [&](GameObject* o) {
        o->scene_ = surviving_.get();
        for (const auto& c : o->children_) move(c.get());
    };
    move(self.get());
    surviving_->roots_.push_back(std::move(self));
}

void Session::RegisterComponent(Component* c) {
    c->registryIndex_ = components_.size();
    components_.push_back(c);
    live_.push_back(c->Steps() ? 1 : 0);
}

// The slot is emptied, not erased, so the indexes of other components and a running update loop
// stay valid. EndOfFrame closes the gaps later. The press and drag pointers are dropped too, or
// the next pointer event would use a destroyed component.
void Session::UnregisterComponent(Component* c) {
    if (c->registryIndex_ < components_.size() && components_[c->registryIndex_] == c) {
        components_[c->registryIndex_] = nullptr;
        live_[c->registryIndex_] = 0;
        ++componentHoles_;
    }
    if (pressed_ == c) pressed_ = nullptr;
    if (refused_ == c) refused_ = nullptr;
    if (dragOwner_ == c) {
        dragOwner_ = nullptr;
        drag_ = nullptr;
    }
}

// Sequences stop immediately, while the object itself stays in the tree until EndOfFrame.
void Session::QueueDestroy(GameObject* obj) {
    RunDestroyHooks(obj);
    destroyQueue_.push_back(obj);
}

void Session::Step() {
    Time::unscaledDeltaTime = Time::kStep;
    // Only the scaled clock follows timeScale: at 0, deltaTime is 0 while unscaledTime keeps
    // advancing.
    Time::deltaTime = Time::kStep * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += Time::unscaledDeltaTime;
    ++Time::frameCount;

    auto events = std::move(loadedEvents_);
    loadedEvents_.clear();
    for (auto& [scene, mode] : events) {
        auto handlers = loadedHandlers_;  // a handler may unregister itself
        // The lookup skips a handler that an earlier one has just removed; one added meanwhile is
        // first called for the next event.
        for (auto& [token, h] : handlers)
            if (loadedHandlers_.count(token)) h(scene, mode);
    }

    input_.backThisFrame_ = input_.backQueued_;
    input_.backQueued_ = false;
    if (input_.backThisFrame_) {
        // The top-most window's close button answers the back key first.
        TouchTarget* closer = nullptr;
        // The list is in draw order and the loop does not stop at a match, so the last match, the
        // top-most one, wins. Clearing backThisFrame_ then hides the key press from the updates
        // that follow.
        for (const TargetAtCentre& t : TouchTargets())
            if (t.takesTapAtCentre && t.target->answersBack && t.target->interactable) closer = t.target;
        if (closer) {
            input_.backThisFrame_ = false;
            closer->OnPointerClick();
        }
    }
    while (!input_.queue_.empty()) {
        PointerEvent ev = input_.queue_.front();
        input_.queue_.pop_front();
        DispatchPointer(ev);
    }
    Http::Poll();  // finished web requests report before the frame's updates

    // The count is fixed before the loop, so a component registered during these updates is first
    // stepped in the next frame.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i)
        if (live_[i])
            if (Component* c = components_[i]) c->RunUpdate();
    scheduler_.Tick();
    EndOfFrame();
}

void Session::EndOfFrame() {
    // Hooks may destroy further objects; these land in the emptied queue and are handled by
    // another pass in the same frame.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* obj : queue) {
            // A parent destroyed in the same batch already took this one with it.
            bool ancestorQueued = false;
            for (GameObject* p = obj->parent(); p; p = p->parent())
                if (p->pendingDestroy_) ancestorQueued = true;
            if (ancestorQueued) continue;
            obj->pendingDestroy_ = false;
            FinishDestroy(obj);
            obj->pendingDestroy_ = true;
            std::unique_ptr<GameObject> doomed;
            obj->DetachFromParent(doomed);
        }
        MarkDirty();
    }

    // Unloads come before loads, so unloading and loading the same index in one frame ends with a
    // fresh scene.
    auto unloads = std::move(pendingUnloads_);
    pendingUnloads_.clear();
    for (int index : unloads)
        if (Scene* s = GetScene(index)) DestroyScene(s);

    std::vector<PendingLoad> still;
    for (auto& p : pendingLoads_) {
        // A load with 1 frame left is built now, one with 3 in the third EndOfFrame. Its event
        // waits in loadedEvents_ for the start of the next Step.
        if (--p.framesLeft > 0) {
            still.push_back(p);
            continue;
        }
        if (p.mode == LoadSceneMode::Single)
            while (!scenes_.empty()) DestroyScene(scenes_.back().get());
        if (Scene* s = BuildScene(p.index)) loadedEvents_.push_back({s, p.mode});
    }
    pendingLoads_ = std::move(still);

    // Compacts the registry once more than 64 slots and over a quarter of it are empty: 80 holes
    // in 300 slots qualify, 70 do not. Indexes may change here because the update loop is over.
    if (componentHoles_ > 64 && componentHoles_ * 4 > components_.size()) {
        std::vector<Component*> kept;
        std::vector<uint8_t> keptLive;
        kept.reserve(components_.size() - componentHoles_);
        for (Component* c : components_)
            if (c) {
                c->registryIndex_ = kept.size();
                kept.push_back(c);
                keptLive.push_back(c->Steps() ? 1 : 0);
            }
        components_ = std::move(kept);
        live_ = std::move(keptLive);
        componentHoles_ = 0;
    }
}

namespace {

// Active objects in draw order: roots by ascending sort order (ties in load order), each object
// before its children. `fn` gets the clip in force, the alpha of the groups above and whether a
// group above lets touches through.
template <class Fn>
void Visit(GameObject* o, const Rect* clip, float alpha, bool passThrough, Fn& fn) {
    if (!o->activeSelf() || o->pendingDestroy()) return;
    for (const auto& c : o->components())
        if (c->Is(kCanvasGroupKind) && c->isActiveAndEnabled()) {
            const auto* g = static_cast<const CanvasGroup*>(c.get());
            // alpha and passThrough are by-value copies, so a group affects its own object and
            // everything below, but not siblings. Nested groups of 0.5 give 0.25, and a child
            // group cannot undo a parent's pass-through.
            alpha *= g->alpha();
            passThrough = passThrough || !g->blocksRaycasts;
        }
    fn(o, clip, alpha, passThrough);
    // The object's own clip applies to its children, not to itself. It lives on this stack frame,
    // so a callback that needs the rectangle later must copy it.
    Rect childClip;
    const Rect* cc = clip;
    if (o->clipChildren) {
        childClip = clip ? clip->Intersect(o->CanvasRect()) : o->CanvasRect();
        cc = &childClip;
    }
    for (const auto& ch : o->children()) Visit(ch.get(), cc, alpha, passThrough, fn);
}

template <class Fn>
void WalkDrawOrder(const std::vector<Scene*>& scenes, Fn&& fn) {
    struct Root {
        GameObject* obj;
        int order;
    };
    std::vector<Root> roots;
    for (Scene* s : scenes)
        for (const auto& r : s->roots()) roots.push_back({r.get(), r->sortOrder});
    // The sort must be stable to keep roots of equal order in scene and creation order.
    std::stable_sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) { return a.order < b.order; });
    for (const Root& r : roots) Visit(r.obj, nullptr, 1.0f, false, fn);
}

// A touch target, or a raycast picture opaque enough where it is touched, takes the touch.
bool TakesTouches(const GameObject* o) {
    for (const auto& c : o->components()) {
        if (!c->isActiveAndEnabled()) continue;
        // An enabled target takes the touch even when it is not interactable, so it still shields
        // what lies beneath.
        if (c->Is(kTouchTargetKind)) return true;
        if (!c->Is(kGraphicKind)) continue;
        const auto* g = static_cast<const Graphic*>(c.get());
        if (!g->raycastTarget) continue;
        if (!c->Is(kImageKind)) return true;
        const auto* img = static_cast<const Image*>(g);
        // The test uses the image's colour alpha, not its pixels or the group alpha: with a
        // threshold of 0.5, an image at 0.3 lets the touch through.
        if (img->alphaHitTestMinimumThreshold <= 0 || img->color().a >= img->alphaHitTestMinimumThreshold) return true;
    }
    return false;
}

// Whether any point lies in both rectangles, by the same sums Rect::Contains does.
bool CanBeHit(const Rect& r, const Rect* clip) {
    float x0 = r.x, x1 = r.x + r.w, y0 = r.y, y1 = r.y + r.h;
    if (clip) {
        x0 = std::max(x0, clip->x);
        x1 = std::min(x1, clip->x + clip->w);
        y0 = std::max(y0, clip->y);
        y1 = std::min(y1, clip->y + clip->h);
    }
    // Strict comparisons match the half-open range of Contains, so an empty rectangle cannot be
    // hit.
    return x0 < x1 && y0 < y1;
}

}  // namespace

void Session::VisitDrawOrder(const std::function<void(GameObject*, const Rect*, float)>& fn) const {
    WalkDrawOrder(scenes(), [&fn](GameObject* o, const Rect* clip, float alpha, bool) { fn(o, clip, alpha); });
}

GameObject* Session::HitTest(Vec2 p) const {
    GameObject* hit = nullptr;
    WalkDrawOrder(scenes(), [&](GameObject* o, const Rect* clip, float, bool passThrough) {
        if (passThrough || !TakesTouches(o)) return;
        if (clip && !clip->Contains(p)) return;
        // Later objects are drawn on top, so each match replaces the one before.
        if (o->CanvasRect().Contains(p)) hit = o;
    });
    return hit;
}

// Looks only at the top-most object: a plain picture there blocks the targets underneath and gives
// null.
TouchTarget* Session::TargetAt(Vec2 p) const {
    GameObject* o = HitTest(p);
    if (!o) return nullptr;
    auto* t = o->GetComponent<TouchTarget>();
    return (t && t->isActiveAndEnabled()) ? t : nullptr;
}

// Finds for every enabled target whether a tap at its centre would reach it, with a single walk
// instead of a HitTest per target.
std::vector<Session::TargetAtCentre> Session::TouchTargets() const {
    // What takes touches and can be touched somewhere, in draw order: the top-most at a point
    // is the last of these that holds it.
    struct Taker {
        Rect rect;
        Rect clip;
        bool clipped;
        bool Holds(Vec2 p) const { return (!clipped || clip.Contains(p)) && rect.Contains(p); }
    };
    constexpr size_t kNone = SIZE_MAX;
    std::vector<Taker> takers;
    std::vector<size_t> takerOf;  // per listed target, the entry of its object, or kNone
    std::vector<TargetAtCentre> out;
    WalkDrawOrder(scenes(), [&](GameObject* o, const Rect* clip, float, bool passThrough) {
        // The first target counts even when disabled, as in TargetAt, so a second one on the same
        // object gets no taps.
        const TouchTarget* first = nullptr;
        bool any = false;
        for (const auto& c : o->components())
            if (c->Is(kTouchTargetKind)) {
                if (!first) first = static_cast<const TouchTarget*>(c.get());
                any = any || c->isActiveAndEnabled();
            }
        const bool takes = !passThrough && TakesTouches(o);
        if (!any && !takes) return;
        const Rect rect = o->CanvasRect();
        size_t entry = kNone;
        if (takes && CanBeHit(rect, clip)) {
            entry = takers.size();
            takers.push_back({rect, clip ? *clip : Rect{}, clip != nullptr});
        }
        for (const auto& c : o->components()) {
            if (!c->Is(kTouchTargetKind) || !c->isActiveAndEnabled()) continue;
            auto* t = static_cast<TouchTarget*>(c.get());
            out.push_back({t, rect.Center(), false});
            // A tap on an object goes to its first touch target only.
            takerOf.push_back(t == first ? entry : kNone);
        }
    });
    for (size_t i = 0; i < out.size(); ++i) {
        if (takerOf[i] == kNone) continue;
        // Nothing drawn before the target's own object can cover it.
        for (size_t k = takers.size(); k-- > takerOf[i];)
            if (takers[k].Holds(out[i].centre)) {
                // With 5 takers and a target at entry 2, entries 4, 3 and 2 are tried; if 3 holds
                // the centre, the target is covered. If none holds it, for instance because the
                // centre is clipped away, the flag stays false.
                out[i].takesTapAtCentre = k == takerOf[i];
                break;
            }
    }
    return out;
}

void Session::DispatchPointer(const PointerEvent& ev) {
    constexpr float kDragThreshold = 8;  // canvas units a press may wander and still be a tap
    // Checked anew on each use, as the owner may have been disabled since the press.
    auto handler = [this]() -> DragHandler* {
        return dragOwner_ && dragOwner_->isActiveAndEnabled() ? drag_ : nullptr;
    };
    if (ev.kind == PointerEvent::Kind::Move) {
        DragHandler* h = handler();
        if (!h) return;
        if (!dragging_) {
            const Vec2 d = ev.canvas - pressAt_;
            // A move of (6, 5) gives 61, below 64, and is still a tap; (6, 6) gives 72 and starts
            // the drag. pointerAt_ then restarts from the press point, so the first OnDrag delta
            // covers the whole distance. Without a drag handler no drag starts, however far the
            // pointer wanders.
            if (d.x * d.x + d.y * d.y < kDragThreshold * kDragThreshold) return;
            dragging_ = true;
            h->OnBeginDrag(pressAt_);
            pointerAt_ = pressAt_;
        }
        h->OnDrag(ev.canvas, ev.canvas - pointerAt_);
        pointerAt_ = ev.canvas;
        return;
    }
    TouchTarget* t = TargetAt(ev.canvas);
    if (t) {
        // A group that is not interactable makes its buttons inert.
        for (GameObject* a = t->gameObject(); a; a = a->parent())
            if (auto* g = a->GetComponent<CanvasGroup>(); g && g->isActiveAndEnabled() && !g->interactable) t = nullptr;
    }
    if (ev.kind == PointerEvent::Kind::Down) {
        // A press is recorded as either pressed or refused, never both; the refused kind needs a
        // disabledReason to report.
        pressed_ = (t && t->interactable) ? t : nullptr;
        refused_ = (t && !t->interactable && !t->disabledReason.empty()) ? t : nullptr;
        if (pressed_) pressed_->OnPointerDown();
        dragOwner_ = nullptr;
        drag_ = nullptr;
        dragging_ = false;
        pressAt_ = pointerAt_ = ev.canvas;
        // The search starts at the object hit, not at a touch target, so a drag can begin on a
        // plain picture. The nearest handler going upwards wins.
        for (GameObject* a = HitTest(ev.canvas); a && !dragOwner_; a = a->parent())
            for (const auto& c : a->components())
                if (c->isActiveAndEnabled() && c->Is(kDragHandlerKind)) {
                    dragOwner_ = c.get();
                    drag_ = dynamic_cast<DragHandler*>(c.get());  // a side cast, once per press
                    break;
                }
        return;
    }
    const bool dragged = dragging_;
    // OnEndDrag is sent only if OnBeginDrag was, and only while the handler is still enabled.
    if (DragHandler* h = dragging_ ? handler() : nullptr) h->OnEndDrag(ev.canvas);
    dragOwner_ = nullptr;
    drag_ = nullptr;
    dragging_ = false;
    TouchTarget* was = pressed_;
    pressed_ = nullptr;
    TouchTarget* refused = refused_;
    refused_ = nullptr;
    if (refused && !dragged && refused == t && !refused->interactable && refused->isActiveAndEnabled())
        refused->OnRefusedClick();
    if (!was) return;
    was->OnPointerUp();
    // OnPointerUp is sent wherever the release happens; a click also needs the same target under
    // the pointer and no drag. State is tested after OnPointerUp, which may have changed it.
    if (!dragged && was == t && was->interactable && was->isActiveAndEnabled()) was->OnPointerClick();
}

}  // namespace eng
