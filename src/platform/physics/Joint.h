#pragma once
// Ties this object's Rigidbody to `connectedBody` (or, when that is empty, to a fixed point in
// the world) at `anchor`, a point in this object's local space. The joint is made when both
// bodies are in the world, from the pose they have then: the connected body keeps the offset
// it had. Its settings are read when it is made; switch it off and on to apply new ones.
// Bodies joined together do not collide with each other unless enableCollision says so.

#include <glm/glm.hpp>
#include <memory>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/physics/Rigidbody.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace br {

struct JointState;

class Joint : public Component {
    BR_TYPE(Joint)

public:
    Ref<Rigidbody> connectedBody;
    glm::vec3 anchor{0};
    glm::vec3 axis{1, 0, 0};  // local; each kind of joint says what turns about it
    bool enableCollision = false;

    ~Joint() override;

    // Whether the joint holds its bodies together now.
    bool isConnected() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Joint();
    // The constraint between body a and b (or the world when b is null), given the joint's
    // frame in each body's own frame. The frame's X axis runs along `axis`.
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(
        btRigidBody& a, btRigidBody* b, const btTransform& frameA,
        const btTransform& frameB) const = 0;
    // The second axis of the frame (its Z axis), for joints that need one.
    virtual glm::vec3 secondaryAxis() const;
    // The constraint while the joint is connected.
    btTypedConstraint* constraint() const;

private:
    friend class PhysicsScene;
    std::unique_ptr<JointState> state_;
};

}  // namespace br
