#pragma once
// Conversions between our GLM values and Bullet's. Bullet's maths is plain linear algebra, so
// our left-handed space passes through unchanged: only the storage order of quaternions
// differs (GLM keeps w first, Bullet last).
//
// Bullet's headers are included here as system headers would be: their own warnings are not
// ours to fix.

#pragma GCC system_header

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace br {

inline btVector3 ToBt(glm::vec3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline btTransform ToBt(glm::vec3 position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

inline glm::vec3 ToGlm(const btVector3& v) {
    return glm::vec3(float(v.x()), float(v.y()), float(v.z()));
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return glm::quat(float(q.w()), float(q.x()), float(q.y()), float(q.z()));
}

}  // namespace br
