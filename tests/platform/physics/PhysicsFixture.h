#pragma once
// Tiny physics scenes built in code: an engine with no content, the physics world installed,
// and helpers that make the objects the tests need.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Instantiate.h"
#include "platform/time/Time.h"
#include "support/TestWorld.h"

namespace br {

class PhysicsTest : public ::testing::Test {
protected:
    TestWorld world{{.boot = false}};
    PhysicsWorld& physics = PhysicsWorld::Install(world.engine());

    // Runs frames until `steps` more physics steps have happened.
    void FixedSteps(int steps) {
        const uint64_t until = physics.stepCount() + uint64_t(steps);
        while (physics.stepCount() < until)
            world.Step();
    }
    void Seconds(double seconds) { FixedSteps(int(seconds / Time::fixedDeltaTime + 0.5)); }

    static GameObject* Object(const std::string& name, glm::vec3 position) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(position);
        return o;
    }
    static BoxCollider* Box(const std::string& name, glm::vec3 position,
                            glm::vec3 size = glm::vec3(1)) {
        auto* box = Object(name, position)->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    static SphereCollider* Ball(const std::string& name, glm::vec3 position, float radius = 0.5f) {
        auto* ball = Object(name, position)->AddComponent<SphereCollider>();
        ball->radius = radius;
        return ball;
    }
    // A 20 x 1 x 20 slab whose top is at y = 0.
    static BoxCollider* Floor() { return Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
    template <class C>
    static Rigidbody* Body(C* collider, bool kinematic = false) {
        auto* body = collider->gameObject()->template AddComponent<Rigidbody>();
        body->isKinematic = kinematic;
        return body;
    }
};

}  // namespace br
