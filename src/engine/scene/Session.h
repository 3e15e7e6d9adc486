#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/time/Sequence.h"

namespace eng {

class TouchTarget;
class DragHandler;
class Renderer;

enum class LoadSceneMode { Single = 0, Additive = 1 };

// One run of the program's world: the scenes, their components, the sequence scheduler,
// input routing and the frame step. Exactly one exists at a time.
class Session {
    friend class Component;

public:
    using SceneBuilder = std::function<void(Scene&)>;
    using SceneLoadedHandler = std::function<void(Scene*, LoadSceneMode)>;

    Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    static Session* current() { return current_; }

    // Scenes
    void RegisterScene(int index, std::string name, SceneBuilder builder);
    Scene* LoadScene(int index);  // at once, replacing every scene but the surviving objects
    void LoadSceneAsync(int index, LoadSceneMode mode);
    void UnloadSceneAsync(int index);
    Scene* GetScene(int index) const;
    std::vector<Scene*> scenes() const;  // in load order, the surviving-objects scene last
    int AddSceneLoaded(SceneLoadedHandler handler);
    void RemoveSceneLoaded(int token);
    void DontDestroyOnLoad(GameObject* root);
    // How many frames a background load takes before the scene exists (tests vary it).
    int sceneLoadFrames = 1;

    // One fixed 60 Hz logic frame.
    void Step();
    Scheduler& scheduler() { return scheduler_; }
    Input& input() { return input_; }

    bool quitRequested() const { return quitRequested_; }
    void Quit() { quitRequested_ = true; }
    // Asks whoever owns the session to build the world again from the first scene and the store
    // (after a restored backup); the owner does it between frames.
    bool restartRequested() const { return restartRequested_; }
    void RequestRestart() { restartRequested_ = true; }

    // Anything visible changed since this number was last seen.
    uint64_t visualRevision() const { return visualRevision_; }
    void MarkDirty() { ++visualRevision_; }

    // Input routing: the top-most touch target (or blocking picture) under a canvas point.
    GameObject* HitTest(Vec2 canvasPoint) const;
    // The touch target that would take a tap now at that point, or nullptr.
    TouchTarget* TargetAt(Vec2 canvasPoint) const;
    // Every active touch target in draw order, with the centre of its object and whether it
    // would take a tap there now (TargetAt(centre) == target): all of them in one walk.
    struct TargetAtCentre {
        TouchTarget* target;
        Vec2 centre;
        bool takesTapAtCentre;
    };
    std::vector<TargetAtCentre> TouchTargets() const;
    // Visits active objects in draw order with the clip rectangle and alpha in force.
    void VisitDrawOrder(const std::function<void(GameObject*, const Rect* clip, float alpha)>& fn) const;

    // The renderer that draws this session's frames (its draw list is this session's own).
    Renderer& renderer() const { return *renderer_; }

    bool building() const { return buildDepth_ > 0; }
    struct BuildScope {
        explicit BuildScope(Session& s) : s(s) { ++s.buildDepth_; }
        ~BuildScope() { --s.buildDepth_; }
        Session& s;
    };
    void Awaken(GameObject* root);  // wakes the components of a freshly built tree

    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    void QueueDestroy(GameObject* obj);
    bool tearingDown() const { return tearingDown_; }

private:
    struct PendingLoad {
        int index;
        LoadSceneMode mode;
        int framesLeft;
    };
    Scene* BuildScene(int index);
    void DestroyScene(Scene* scene);
    void FinishDestroy(GameObject* obj);
    void DispatchPointer(const PointerEvent& ev);
    void EndOfFrame();

    static inline Session* current_ = nullptr;
    std::map<int, std::pair<std::string, SceneBuilder>> builders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> surviving_;
    std::vector<PendingLoad> pendingLoads_;
    std::vector<int> pendingUnloads_;
    std::vector<std::pair<Scene*, LoadSceneMode>> loadedEvents_;
    std::map<int, SceneLoadedHandler> loadedHandlers_;
    int nextHandlerToken_ = 1;

    Scheduler scheduler_;
    Input input_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<Component*> components_;
    std::vector<uint8_t> live_;  // beside components_: the frame loop skips idle ones without touching them
    size_t componentHoles_ = 0;
    std::vector<GameObject*> destroyQueue_;
    TouchTarget* pressed_ = nullptr;
    TouchTarget* refused_ = nullptr;  // pressed while not interactable, to say why on release
    // The drag handler over the current press, where it went down, where it was last, and whether
    // it has moved far enough to be a drag.
    Component* dragOwner_ = nullptr;
    DragHandler* drag_ = nullptr;  // dragOwner_ as a drag handler
    Vec2 pressAt_, pointerAt_;
    bool dragging_ = false;
    GameObject* pressedObject_ = nullptr;
    uint64_t visualRevision_ = 1;
    int buildDepth_ = 0;
    bool quitRequested_ = false;
    bool restartRequested_ = false;
    bool tearingDown_ = false;
};

}  // namespace eng
