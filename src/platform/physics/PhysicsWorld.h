#pragma once
// The physics world of the running engine: an engine system that steps the simulation once
// per fixed step, by exactly that step (0.02 s normally, 0.01 s in slow motion; a time scale
// of 0 runs no fixed steps and so stops physics), right after every FixedUpdate, and then
// calls the trigger and collision hooks. Whoever boots the engine installs it:
//
//     Engine engine(options);
//     PhysicsWorld::Install(engine);
//
// The same inputs in the same order give the same simulation, step for step.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/app/EngineSystem.h"
#include "platform/physics/PhysicsDebugLine.h"

namespace br {

class Engine;
class PhysicsScene;

class PhysicsWorld final : public EngineSystem {
public:
    // Adds the world to the engine (once; a second call returns the first world) and takes in
    // every collider, body and joint that is already live.
    static PhysicsWorld& Install(Engine& engine);
    // The installed world, or null when none is.
    static PhysicsWorld* Current();
    // Writes, once, that physics components are in use with no world to hold them.
    static void ReportMissing();

    ~PhysicsWorld() override;

    const char* name() const override { return "physics"; }
    void FixedStep(float dt) override;

    // The debug view: wireframes of every collider, contact normals, joint frames.
    std::vector<PhysicsDebugLine> DebugLines();
    uint64_t stepCount() const;

    PhysicsScene& scene() { return *scene_; }

private:
    PhysicsWorld();
    void TakeInLiveComponents();

    std::unique_ptr<PhysicsScene> scene_;
};

}  // namespace br
