#pragma once
// What a ray or sphere cast met: where, facing which way, how far along the cast, and whose
// collider it was. The pointers are valid while their objects live, which is at least until
// the end of the frame (destruction is deferred); keep a Ref<T> to hold on longer.

#include <glm/glm.hpp>

namespace br {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the body the collider moves with, if any
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    int triangleIndex = -1;  // the triangle of a MeshCollider that was hit, else -1
};

}  // namespace br
