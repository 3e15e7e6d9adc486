/*
 * Holds a scene's index, name and the root objects it owns; GameObject and Session are friends
 * because they move and remove roots directly.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace eng {

class Scene {
public:
    Scene(int index, std::string name) : index(index), name(std::move(name)) {}
    const int index;
    const std::string name;

    GameObject* CreateRoot(std::string rootName);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

private:
    friend class GameObject;
    friend class Session;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace eng
