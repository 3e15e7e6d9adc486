/*
 * Publishes the one ObjectLinks through its static pointer and keeps an Immortals hierarchy across
 * scene loads.
 */
#include "game/core/ObjectLinks.h"

#include <cassert>

#include "engine/scene/GameObject.h"
#include "engine/scene/Session.h"

namespace korvun {

ObjectLinks::ObjectLinks() {
    assert(instance == nullptr);
    instance = this;
}

ObjectLinks::~ObjectLinks() {
    if (instance == this) instance = nullptr;
}

void Immortals::Awake() {
    // Climbs to the topmost ancestor, which is the object marked.
    eng::GameObject* root = gameObject();
    while (root->parent()) root = root->parent();
    eng::Session::current()->DontDestroyOnLoad(root);
}

}  // namespace korvun
