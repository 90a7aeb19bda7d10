#pragma once
// What OnCollisionEnter hears: the other collider, its body and object, and the contacts of
// the first step in which the two touched. Everything is seen from the receiving side: normals
// point from the other collider towards this one, and relativeVelocity is the other's velocity
// less this one's at the contact, as they were when the step began.

#include <glm/glm.hpp>
#include <vector>

namespace br {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0};
    glm::vec3 normal{0};
    float separation = 0;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;  // the other one
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    glm::vec3 relativeVelocity{0};
    glm::vec3 impulse{0};  // the push the solver gave this side in that step
    std::vector<ContactPoint> contacts;
};

}  // namespace br
