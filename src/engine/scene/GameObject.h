#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace eng {

class Scene;

// A node of the scene graph: active flag, parent and children, transform and rectangle.
// It owns its children and components; every other reference to it is non-owning.
class GameObject {
public:
    GameObject(std::string name, Scene* scene, GameObject* parent);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;

    Scene* scene() const { return scene_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    GameObject* AddChild(std::string childName);
    // Moves this object under another parent (nullptr: a root of its scene).
    void SetParent(GameObject* newParent, bool worldPositionStays = false);
    void SetAsLastSibling();
    GameObject* FindChild(const std::string& childName) const;

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        raw->kinds_ = ComponentKindsOf<T>();
        components_.push_back(std::move(c));
        raw->Attach(this);
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        if constexpr (constexpr uint8_t kind = ComponentKindOf<T>(); kind != 0) {
            for (const auto& c : components_)
                if (c->kinds_ & kind) return static_cast<T*>(c.get());
        } else {
            for (const auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }

    // Transform. Positions are in the parent's space, world space has y upwards.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    float localRotation() const { return localRotation_; }  // degrees about the view axis
    void SetLocalRotation(float degrees);
    Vec2 size() const { return size_; }  // rectangle, centred on the position
    void SetSize(Vec2 s);

    Vec3 position() const;  // world
    void SetPosition(Vec3 world);
    Vec2 lossyScale() const;
    float worldRotation() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // The axis-aligned rectangle this object covers on the canvas.
    Rect CanvasRect() const;

    // Roots are drawn in ascending sort order; children after their parent, in order.
    int sortOrder = 0;
    // Children are clipped to this object's rectangle.
    bool clipChildren = false;

    // Destruction takes effect at the end of the frame.
    void Destroy();
    bool pendingDestroy() const { return pendingDestroy_; }

private:
    friend class Session;
    friend class Scene;
    void PropagateActive();
    void DetachFromParent(std::unique_ptr<GameObject>& out);

    Scene* scene_;
    GameObject* parent_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool pendingDestroy_ = false;
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};
    float localRotation_ = 0;
    Vec2 size_{100, 100};
};

// Makes a fresh object tree under a parent; instantiating a template calls it.
using Template = std::function<GameObject*(GameObject* parent)>;

// Builds a template's tree and then wakes its components, as the engine does for a new copy.
GameObject* Instantiate(const Template& tmpl, GameObject* parent);

}  // namespace eng
