/*
 * Keeps a scene's objects in one flat owning array beside a list of root transforms. Adopt and
 * Release move ownership in and out, and an object carries its own index in the array, so Release
 * finds it without a search. DestroyAll works down from the roots and expects the array to be
 * empty afterwards.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/object/Lifecycle.h"
#include "platform/util/Assert.h"

namespace br {

Scene::Scene(std::string name, int buildIndex, bool live)
    : name_(std::move(name)), buildIndex_(buildIndex), live_(live) {}

Scene::~Scene() {
    DestroyAll();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (Transform* t : roots_)
        out.push_back(t->gameObject());
    return out;
}

void Scene::DestroyAll() {
    while (!roots_.empty()) {
        // Objects that never woke (a template's) get no callbacks, only freed.
        Lifecycle::Get().DestroyImmediate(*roots_.back()->gameObject());
    }
    BR_ASSERT(objects_.empty(), "objects outside the hierarchy survived the scene");
    objects_.clear();
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->scene_ = this;
    object->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(object));
    return *objects_.back();
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    size_t slot = object.sceneSlot_;
    BR_ASSERT(slot < objects_.size() && objects_[slot].get() == &object,
              "releasing an object the scene does not own");
    std::unique_ptr<GameObject> out = std::move(objects_[slot]);
    // The last object fills the gap and takes over the slot number: releasing slot 1 of 4 moves
    // slot 3 to 1.
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->sceneSlot_ = slot;
    }
    objects_.pop_back();
    return out;
}

}  // namespace br
