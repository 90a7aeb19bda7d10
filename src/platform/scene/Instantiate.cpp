/*
 * Copies an object with its whole subtree in two passes: first the objects, transforms and bare
 * components, noting which copy stands for which original, then the component fields with that
 * mapping at hand. Instantiate wraps both passes and the placing of the copy in one lifecycle
 * batch. The destroy functions pass their work to the same Lifecycle and ignore null.
 */
#include "platform/scene/Instantiate.h"

#include "platform/content/FieldTable.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Lifecycle.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/util/Assert.h"

namespace br {
namespace {

// Creates the copy of one object, then recurses into its children with the new transform as their
// parent. Components are only created here; each pair is recorded for the field pass.
GameObject* CreateCopies(const GameObject& from, Scene& scene, Transform* parent, CloneContext& ctx,
                         std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject* to = GameObject::CreateIn(scene, from.name, parent);
    to->tag = from.tag;
    to->SetLayer(from.layer());
    if (!from.activeSelf()) to->SetActive(false);
    Transform* t = to->transform();
    t->SetLocalPosition(from.transform()->localPosition());
    t->SetLocalRotation(from.transform()->localRotation());
    t->SetLocalScale(from.transform()->localScale());
    ctx.Map(&from, to);
    ctx.Map(from.transform(), t);
    for (const auto& c : from.components()) {
        // The new object already has its transform, which was filled in and mapped above, so
        // adding another is skipped.
        if (c.get() == from.transform()) continue;
        Component* copy = to->AddComponent(c->type());
        // A component that could not be added gets neither a mapping nor a pair, so the field pass
        // passes over it.
        if (!copy) continue;
        if (!c->enabled()) copy->SetEnabled(false);
        ctx.Map(c.get(), copy);
        pairs.emplace_back(c.get(), copy);
    }
    for (Transform* child : from.transform()->children())
        CreateCopies(*child->gameObject(), scene, t, ctx, pairs);
    return to;
}

}  // namespace

GameObject* CloneHierarchy(const GameObject& original, Scene& scene, Transform* parent,
                           CloneContext& ctx) {
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* root = CreateCopies(original, scene, parent, ctx, pairs);
    // Fields go in once every copy exists, so references can be pointed at copies.
    for (auto& [from, to] : pairs) {
        // The original's type describes both sides, since the copy was added with that same type.
        const TypeInfo& type = from->type();
        type.fields->Copy(type.componentAddress(const_cast<Component*>(from)),
                          type.componentAddress(to), ctx);
    }
    return root;
}

namespace {

// Copies into the parent's scene (or the active one), lets `place` put the copy, then wakes it.
template <class Place>
GameObject* CopyAndWake(const GameObject& original, Transform* parent, Place&& place) {
    Scene& scene = parent ? *parent->gameObject()->scene() : SceneManager::GetActiveScene();
    CloneContext ctx;
    // The batch opens before the first object is created and closes after place has run, so waking
    // code sees copied fields and the final position rather than a half-built hierarchy.
    Lifecycle::Get().BeginBatch();
    GameObject* copy = CloneHierarchy(original, scene, parent, ctx);
    place(*copy);
    Lifecycle::Get().EndBatch();
    return copy;
}

}  // namespace

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return CopyAndWake(original, parent, [](GameObject&) {});
}

GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent) {
    return CopyAndWake(original, parent, [&](GameObject& copy) {
        // Replaces the position and rotation taken from the original; the copied local scale
        // stays.
        copy.transform()->SetPositionAndRotation(position, rotation);
    });
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    // The assertion's result is used as a condition, so a missing root returns null before it can
    // be dereferenced.
    if (!BR_ASSERT(prefab.root() != nullptr, "a prefab without a root")) return nullptr;
    return Instantiate(*prefab.root(), parent);
}

GameObject* Instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation,
                        Transform* parent) {
    if (!BR_ASSERT(prefab.root() != nullptr, "a prefab without a root")) return nullptr;
    return Instantiate(*prefab.root(), position, rotation, parent);
}

void Destroy(GameObject* object, float delay) {
    if (object) Lifecycle::Get().Destroy(*object, delay);
}
void Destroy(Component* component, float delay) {
    if (component) Lifecycle::Get().Destroy(*component, delay);
}
void DestroyImmediate(GameObject* object) {
    if (object) Lifecycle::Get().DestroyImmediate(*object);
}
void DestroyImmediate(Component* component) {
    if (component) Lifecycle::Get().DestroyImmediate(*component);
}

}  // namespace br
