/*
 * Keeps the tree of scene objects: ownership, active state, transforms and deferred destruction. A
 * parent, or the scene for a root, holds the owning pointer, and moving an object shifts that
 * pointer from one list to another. Parent and active-flag changes compare the effective active
 * state before and after, and notify components only when it differs. World values are computed on
 * demand by walking up the parents.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/Scene.h"
#include "engine/scene/Session.h"

namespace eng {

GameObject::GameObject(std::string n, Scene* scene, GameObject* parent)
    : name(std::move(n)), scene_(scene), parent_(parent) {}

// Children go first, so their components are destroyed while this object's own components still
// exist.
GameObject::~GameObject() {
    children_.clear();
    components_.clear();
}

GameObject* GameObject::AddChild(std::string childName) {
    children_.push_back(std::make_unique<GameObject>(std::move(childName), scene_, this));
    if (Session* s = Session::current()) s->MarkDirty();
    return children_.back().get();
}

GameObject* GameObject::FindChild(const std::string& childName) const {
    for (const auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

// The caller receives ownership: if it drops the pointer, the object dies. parent_ is left
// unchanged, and the object must be in the list, since the search result is used unchecked.
void GameObject::DetachFromParent(std::unique_ptr<GameObject>& out) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    out = std::move(*it);
    list.erase(it);
}

namespace {
void SetSceneRecursive(GameObject* obj, Scene* scene, void (*assign)(GameObject*, Scene*)) {
    assign(obj, scene);
    for (const auto& c : obj->children()) SetSceneRecursive(c.get(), scene, assign);
}
}  // namespace

// World position and active state are read before the parent changes, because both depend on the
// parent chain. For unscaled, unrotated parents at x 100 and x 30, a child at local x 10 becomes
// local x 80 if the world position stays, else it keeps 10. Local scale and rotation are kept
// either way.
void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    Vec3 world = position();
    bool wasActive = activeInHierarchy();
    std::unique_ptr<GameObject> self;
    DetachFromParent(self);
    parent_ = newParent;
    Scene* target = newParent ? newParent->scene_ : scene_;
    if (target != scene_)
        SetSceneRecursive(this, target, [](GameObject* o, Scene* s) { o->scene_ = s; });
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        scene_->roots_.push_back(std::move(self));
    if (worldPositionStays) SetPosition(world);
    if (wasActive != activeInHierarchy()) PropagateActive();
    if (Session* s = Session::current()) s->MarkDirty();
}

void GameObject::SetAsLastSibling() {
    std::unique_ptr<GameObject> self;
    DetachFromParent(self);
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    list.push_back(std::move(self));
    if (Session* s = Session::current()) s->MarkDirty();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    bool was = activeInHierarchy();
    active_ = active;
    if (was != activeInHierarchy()) PropagateActive();
    if (Session* s = Session::current()) s->MarkDirty();
}

// Index loops keep working if a hook run by Refresh adds a component or child and the vector
// reallocates. Children switched off themselves are skipped, as their effective state stays
// inactive whatever happens above them.
void GameObject::PropagateActive() {
    bool nowActive = activeInHierarchy();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!nowActive) c->StopAllSequences();
        c->Refresh();
    }
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->active_) children_[i]->PropagateActive();
}

void GameObject::SetLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    if (Session* s = Session::current()) s->MarkDirty();
}
void GameObject::SetLocalScale(Vec3 sc) {
    if (sc == localScale_) return;
    localScale_ = sc;
    if (Session* s = Session::current()) s->MarkDirty();
}
void GameObject::SetLocalRotation(float degrees) {
    if (degrees == localRotation_) return;
    localRotation_ = degrees;
    if (Session* s = Session::current()) s->MarkDirty();
}
void GameObject::SetSize(Vec2 sz) {
    if (sz == size_) return;
    size_ = sz;
    if (Session* s = Session::current()) s->MarkDirty();
}

// Scale, then rotation, then offset, then the parent's own transform. With scale 2, rotation 90
// and position (5, 0), the point (10, 0) becomes (20, 0), then (0, 20), then (5, 20).
Vec3 GameObject::TransformPoint(Vec3 p) const {
    float rad = localRotation_ * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    Vec3 q{p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
    Vec3 l{q.x * c - q.y * s + localPosition_.x, q.x * s + q.y * c + localPosition_.y, q.z + localPosition_.z};
    return parent_ ? parent_->TransformPoint(l) : l;
}

// Undoes TransformPoint in reverse order, outermost ancestor first. A zero scale divides by 1
// instead, which keeps the result finite.
Vec3 GameObject::InverseTransformPoint(Vec3 w) const {
    Vec3 l = parent_ ? parent_->InverseTransformPoint(w) : w;
    l = l - localPosition_;
    float rad = -localRotation_ * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    Vec3 r{l.x * c - l.y * s, l.x * s + l.y * c, l.z};
    auto safe = [](float v) { return v == 0 ? 1.0f : v; };
    return {r.x / safe(localScale_.x), r.y / safe(localScale_.y), r.z / safe(localScale_.z)};
}

Vec3 GameObject::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void GameObject::SetPosition(Vec3 world) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world); }

Vec2 GameObject::lossyScale() const {
    Vec2 s{localScale_.x, localScale_.y};
    for (const GameObject* o = parent_; o; o = o->parent_) {
        s.x *= o->localScale_.x;
        s.y *= o->localScale_.y;
    }
    return s;
}

float GameObject::worldRotation() const {
    float r = localRotation_;
    for (const GameObject* o = parent_; o; o = o->parent_) r += o->localRotation_;
    return r;
}

// Rotation counts only as a quarter turn or none: a 100 by 40 object at 90 or 270 degrees gives 40
// by 100, at 30 degrees it stays 100 by 40.
Rect GameObject::CanvasRect() const {
    Vec2 c = WorldToCanvas(position());
    Vec2 s = lossyScale();
    float w = size_.x * std::fabs(s.x), h = size_.y * std::fabs(s.y);
    float rot = std::fmod(std::fabs(worldRotation()), 180.0f);
    if (rot > 45.0f && rot < 135.0f) std::swap(w, h);
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

// The flag keeps an object from being queued twice; a current session is required.
void GameObject::Destroy() {
    if (pendingDestroy_) return;
    pendingDestroy_ = true;
    Session::current()->QueueDestroy(this);
}

GameObject* Instantiate(const Template& tmpl, GameObject* parent) {
    Session* s = Session::current();
    GameObject* obj = nullptr;
    {
        Session::BuildScope scope(*s);
        obj = tmpl(parent);
    }
    if (obj) s->Awaken(obj);
    return obj;
}

}  // namespace eng
