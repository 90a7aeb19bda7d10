/*
 * Creates game objects inside a scene, attaches and detaches their components and searches the
 * loaded scenes for active objects. CreateIn links the new object into the hierarchy and settles
 * its active flag before any other component exists; components added later go through Attach,
 * which lets Lifecycle wake them. SetActive changes only the object's own flag and leaves the
 * effect on the subtree to Lifecycle.
 */
#include "platform/object/GameObject.h"

#include <algorithm>

#include "platform/object/Lifecycle.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/util/Assert.h"

namespace br {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene) {}

GameObject::~GameObject() {
    // Components go in reverse order so the Transform, which others may read, goes last.
    while (!components_.empty())
        components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : &SceneManager::GetActiveScene();
    return CreateIn(*scene, std::move(name), parent);
}

GameObject* GameObject::CreateIn(Scene& scene, std::string name, Transform* parent) {
    // The constructor is private, so std::make_unique could not call it.
    auto owned = std::unique_ptr<GameObject>(new GameObject(scene, std::move(name)));
    GameObject& o = scene.Adopt(std::move(owned));
    auto transform = std::make_unique<Transform>();
    o.transform_ = transform.get();
    // The transform is wired by hand instead of through Attach, so Lifecycle never queues it. It
    // must be the first component: loops in Lifecycle start at index 1 to leave it out.
    transform->owner_ = &o;
    transform->awoken_ = true;  // a transform has no behaviour to wake
    o.components_.push_back(std::move(transform));
    o.transform_->parent_ = parent;
    if (parent) {
        parent->children_.push_back(o.transform_);
        // A new object's own flag is true, so its state is simply that of its parent, or of the
        // scene for a root. There is nothing to wake yet, so the flag is set directly.
        o.activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    } else {
        scene.roots_.push_back(o.transform_);
        o.activeInHierarchy_ = scene.isLive();
    }
    return &o;
}

void GameObject::SetLayer(int layer) {
    BR_ASSERT(layer >= 0 && layer < 32, "layers are 0 to 31");
    // Keeps the layer usable as a shift count in 32-bit masks even if execution goes on after the
    // assert: 40 becomes 31 and -1 becomes 0.
    layer_ = std::clamp(layer, 0, 31);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroying_) return;
    activeSelf_ = active;
    // Activate may be called under an inactive parent; it then finds nothing to wake, and the
    // object wakes together with the parent. Deactivate is needed only if the object was active in
    // the hierarchy, as otherwise its subtree is off already.
    if (active)
        Lifecycle::Get().Activate(*this);
    else if (activeInHierarchy_)
        Lifecycle::Get().Deactivate(*this);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!BR_ASSERT(bool(type.createComponent), "adding a type that is not a component"))
        return nullptr;
    auto c = type.createComponent();
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner and the list entry must be in place before Lifecycle hears of the component,
    // because Awake and OnEnable may run inside that call and look up the object or its
    // components.
    c.owner_ = this;
    components_.push_back(std::move(component));
    Lifecycle::Get().ComponentAttached(c);
}

// Hands ownership to the caller, so ignoring the result frees the component. The others keep their
// order, and null means it was not attached here.
std::unique_ptr<Component> GameObject::Detach(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (it == components_.end()) return nullptr;
    auto out = std::move(*it);
    components_.erase(it);
    return out;
}

namespace {

// Collects matches in hierarchy order, scene by scene, so the front of the list is the first
// match. An inactive object ends the walk of its subtree, since nothing below it can be active.
// With firstOnly set, visits after the first match return at once.
template <class Match>
void CollectActive(Match&& match, bool firstOnly, std::vector<GameObject*>& out) {
    for (Scene* scene : SceneManager::LoadedScenes()) {
        scene->Visit([&](GameObject* o) {
            if (firstOnly && !out.empty()) return false;
            if (!o->activeInHierarchy()) return false;
            if (match(*o)) out.push_back(o);
            return true;
        });
        if (firstOnly && !out.empty()) return;
    }
}

}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    std::vector<GameObject*> out;
    CollectActive([name](const GameObject& o) { return o.name == name; }, true, out);
    return out.empty() ? nullptr : out.front();
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    CollectActive([tag](const GameObject& o) { return o.tag == tag; }, true, out);
    return out.empty() ? nullptr : out.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    CollectActive([tag](const GameObject& o) { return o.tag == tag; }, false, out);
    return out;
}

}  // namespace br
