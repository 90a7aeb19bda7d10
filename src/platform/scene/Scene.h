#pragma once
// A set of game objects that is loaded and unloaded together. The scene owns its objects; the
// hierarchy between them lives in their transforms. A scene that is not live (the storage of a
// prefab's template) holds objects that never wake up.

#include <memory>
#include <string>
#include <vector>

namespace br {

class GameObject;
class Transform;

class Scene final {
public:
    Scene(std::string name, int buildIndex, bool live);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLive() const { return live_; }
    const std::vector<Transform*>& roots() const { return roots_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    size_t objectCount() const { return objects_.size(); }

    // Every object of the scene in hierarchy order; the visitor returns false to skip an
    // object's children.
    template <class F>
    void Visit(F&& visit) const;

    // Destroys every object at once, calling OnDisable and OnDestroy as usual.
    void DestroyAll();

private:
    friend class GameObject;
    friend class Transform;
    friend class Lifecycle;
    friend class SceneManager;

    GameObject& Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);

    std::string name_;
    int buildIndex_;
    bool live_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
};

}  // namespace br

#include "platform/object/GameObject.h"

namespace br {
template <class F>
void Scene::Visit(F&& visit) const {
    auto roots = roots_;  // a visitor may reparent a root
    for (Transform* root : roots)
        root->gameObject()->VisitHierarchy(visit);
}
}  // namespace br
