#pragma once
// A thing in a scene: a name, a tag, a layer, an active flag, a Transform and components. The
// scene owns its game objects and a game object owns its components; everything else refers to
// them through Ref<T>.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Ref.h"

namespace br {

class Scene;
class Transform;

class GameObject final : public Object {
public:
    std::string name;
    std::string tag = "Untagged";

    // Made in the active scene (or the parent's scene), active, at the origin.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Made in the given scene; used by loaders that build a whole hierarchy at once.
    static GameObject* CreateIn(Scene& scene, std::string name, Transform* parent);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Look-ups over every loaded scene, in hierarchy order. Find and the tag look-ups see
    // active objects only, as a player would.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Visits this object and its descendants in hierarchy order (parent first, children in
    // order). The visitor returns false to skip an object's children.
    template <class F>
    void VisitHierarchy(F&& visit) const;

private:
    friend class Lifecycle;
    friend class Scene;
    friend class Transform;
    friend class Component;

    GameObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    std::unique_ptr<Component> Detach(Component* component);

    Scene* scene_;
    Transform* transform_ = nullptr;  // components_[0]
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    size_t sceneSlot_ = 0;  // where the scene keeps ownership of it
};

}  // namespace br

#include "platform/object/Transform.h"

namespace br {

template <class F>
void GameObject::VisitHierarchy(F&& visit) const {
    if (!visit(const_cast<GameObject*>(this))) return;
    for (Transform* child : transform_->children())
        child->gameObject()->VisitHierarchy(visit);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitHierarchy([&](GameObject* o) {
        if (found || (!includeInactive && !o->activeInHierarchy())) return false;
        found = o->GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitHierarchy([&](GameObject* o) {
        if (!includeInactive && !o->activeInHierarchy()) return false;
        for (T* t : o->GetComponents<T>())
            out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = transform_; t; t = t->parent()) {
        GameObject* o = t->gameObject();
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (T* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return owner_->GetComponentInParent<T>(includeInactive);
}

}  // namespace br
