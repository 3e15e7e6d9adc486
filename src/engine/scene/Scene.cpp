/*
 * Creates parentless objects, owned by the scene, and marks any current session dirty.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Session.h"

namespace eng {

GameObject* Scene::CreateRoot(std::string rootName) {
    roots_.push_back(std::make_unique<GameObject>(std::move(rootName), this, nullptr));
    if (Session* s = Session::current()) s->MarkDirty();
    return roots_.back().get();
}

}  // namespace eng
