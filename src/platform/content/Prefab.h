#pragma once
// A prefab: a template hierarchy loaded from a file, kept dormant (it never wakes, runs or
// renders) and copied into the scene by Instantiate.

#include <memory>

#include "platform/content/Asset.h"
#include "platform/scene/Scene.h"

namespace br {

class GameObject;

class Prefab final : public Asset {
public:
    explicit Prefab(std::string name) : storage_(std::move(name), -1, false) {}
    GameObject* root() const { return root_; }
    Scene& storage() { return storage_; }
    void SetRoot(GameObject* root) { root_ = root; }

private:
    Scene storage_;
    GameObject* root_ = nullptr;
};

}  // namespace br
