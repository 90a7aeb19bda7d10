/*
 * Ties a PhysicsScene to the engine and makes it reachable through one global pointer. Install
 * hands the world to the engine, publishes the pointer and then sweeps in the components that are
 * already live; a Rigidbody enabled later finds the world through Current() and adds itself.
 * Stepping, debug lines and the step count are passed on to the scene.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/app/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/PhysicsScene.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/util/Log.h"

namespace br {
namespace {
PhysicsWorld* g_world = nullptr;
bool g_reportedMissing = false;
}  // namespace

PhysicsWorld::PhysicsWorld() : scene_(std::make_unique<PhysicsScene>()) {}

PhysicsWorld::~PhysicsWorld() {
    scene_.reset();
    if (g_world == this) g_world = nullptr;
    // Gravity and the layer matrix are static, so without this they would carry over into the next
    // world.
    Physics::ResetSettings();
}

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
    if (PhysicsWorld* existing = engine.FindSystem<PhysicsWorld>()) return *existing;
    auto owned = std::unique_ptr<PhysicsWorld>(new PhysicsWorld());
    // Taken before the move below empties `owned`; the world itself stays at the same address.
    PhysicsWorld& world = *owned;
    engine.AddSystem(std::move(owned));
    g_world = &world;
    world.TakeInLiveComponents();
    return world;
}

PhysicsWorld* PhysicsWorld::Current() {
    return g_world;
}

void PhysicsWorld::ReportMissing() {
    // Nothing clears the flag, so the warning appears once per process, however many components
    // ask.
    if (g_reportedMissing) return;
    g_reportedMissing = true;
    Log::Warning(
        "Physics: colliders or bodies are in use but no physics world is installed; "
        "nothing will collide or fall until PhysicsWorld::Install runs");
}

void PhysicsWorld::TakeInLiveComponents() {
    // Bodies first, so that each collider finds the body it belongs to as it joins.
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Joint*> joints;
    for (Scene* scene : SceneManager::LoadedScenes()) {
        scene->Visit([&](GameObject* o) {
            if (!o->activeInHierarchy()) return false;
            for (auto* b : o->GetComponents<Rigidbody>())
                if (b->isActiveAndEnabled()) bodies.push_back(b);
            for (auto* c : o->GetComponents<Collider>())
                if (c->isActiveAndEnabled()) colliders.push_back(c);
            for (auto* j : o->GetComponents<Joint>())
                if (j->isActiveAndEnabled()) joints.push_back(j);
            return true;
        });
    }
    // Adding starts only after every loaded scene has been walked, so the bodies of all scenes are
    // in before the first collider, and joints follow when both are there.
    for (Rigidbody* b : bodies)
        scene_->AddBody(*b);
    for (Collider* c : colliders)
        scene_->AddCollider(*c);
    for (Joint* j : joints)
        scene_->AddJoint(*j);
}

void PhysicsWorld::FixedStep(float dt) {
    scene_->Step(dt);
}

std::vector<PhysicsDebugLine> PhysicsWorld::DebugLines() {
    std::vector<PhysicsDebugLine> lines;
    scene_->CollectDebugLines(lines);
    return lines;
}

uint64_t PhysicsWorld::stepCount() const {
    return scene_->stepCount();
}

}  // namespace br
