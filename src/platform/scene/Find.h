/*
 * Walks the loaded scenes in turn and returns plain pointers to components their objects hold,
 * either all that match or the first.
 */
#pragma once
// Look-ups of components by type over every loaded scene, in hierarchy order.

#include <vector>

#include "platform/object/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace br {

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* scene : SceneManager::LoadedScenes()) {
        scene->Visit([&](GameObject* o) {
            // Tests the object's activity in the hierarchy, not the component's enabled flag.
            if (!includeInactive && !o->activeInHierarchy()) return false;
            for (T* t : o->GetComponents<T>())
                out.push_back(t);
            return true;
        });
    }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* scene : SceneManager::LoadedScenes()) {
        T* found = nullptr;
        scene->Visit([&](GameObject* o) {
            // Once something is found, later calls leave at once, so another object's null result
            // cannot overwrite it.
            if (found || (!includeInactive && !o->activeInHierarchy())) return false;
            found = o->GetComponent<T>();
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

}  // namespace br
