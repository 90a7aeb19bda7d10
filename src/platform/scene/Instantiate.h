#pragma once
// Copies of objects: a prefab's template or any object in a scene, with every saved field of
// every component copied through its field table. References that point inside the copied
// hierarchy are pointed at the copy; references to anything outside stay as they were.
// The copy wakes (Awake, OnEnable) before Instantiate returns, like a newly loaded object.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/content/LoadContext.h"

namespace br {

class GameObject;
class Prefab;
class Scene;
class Transform;

// Keeps the original's local pose under `parent` (or in the active scene's roots).
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);

// The engine's copying step, for loaders that build dormant scenes: copies without waking.
GameObject* CloneHierarchy(const GameObject& original, Scene& scene, Transform* parent,
                           CloneContext& ctx);

// Destroys at the end of this frame, or `delay` seconds of game time later.
void Destroy(GameObject* object, float delay = 0);
void Destroy(class Component* component, float delay = 0);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(class Component* component);

}  // namespace br
