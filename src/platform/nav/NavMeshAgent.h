#pragma once
// A body that walks the navigation mesh: given a destination it keeps a path there and moves
// a simulated position along it at `speed`, speeding up and braking at `acceleration`, stopping
// `stoppingDistance` short of the end. With updatePosition and updateRotation on it moves and
// turns its transform; with them off it only simulates, and its owner reads nextPosition,
// steeringTarget and desiredVelocity to move itself (and may set nextPosition to pull the
// simulation back to where the body really is).
//
// Paths are computed at once when SetDestination is called. Before any navigation mesh is
// ready, a destination is kept and pathPending stays true; when a mesh arrives the agent
// places itself on it (within the mesh's query reach of its transform) and plans the path.
// When the mesh goes, the agent waits off the mesh until another one comes.
//
// With updatePosition on, a transform moved by something else drags the agent along the mesh
// (a push never carries it through a wall); moved further than the mesh's query reach, it is
// a teleport, and the agent is warped there, or steps off the mesh if there is none.

#include <glm/glm.hpp>
#include <memory>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/object/Component.h"

class dtPathCorridor;

namespace br {

class NavMeshData;

class NavMeshAgent final : public Component {
    BR_TYPE(NavMeshAgent)

public:
    float speed = 3.5f;          // units per second
    float angularSpeed = 120;    // degrees per second, when turning the transform
    float acceleration = 8;      // units per second per second, speeding up and braking
    float stoppingDistance = 0;  // the agent stops this far from the end of its path
    bool autoBraking = true;     // slow down to stop at the end, rather than stop dead
    bool updatePosition = true;
    bool updateRotation = true;
    int areaMask = NavMesh::AllAreas;
    bool isStopped = false;  // holds the agent (braking) without dropping its path

    NavMeshAgent();
    ~NavMeshAgent() override;

    // Plans a path to `target`. False, and the old path kept, when the agent is not on a mesh
    // or the target lies off it; true while no mesh is ready yet (the path is pending).
    bool SetDestination(glm::vec3 target);
    void ResetPath();
    // Puts the agent at `position` on the mesh at once; false when it is off the mesh. A
    // destination it had is planned again from there.
    bool Warp(glm::vec3 position);

    glm::vec3 destination() const { return destination_; }
    glm::vec3 nextPosition() const { return position_; }
    // Moves the simulated position towards `position` along the mesh, as far as walls allow.
    void SetNextPosition(glm::vec3 position);
    glm::vec3 velocity() const { return velocity_; }
    glm::vec3 desiredVelocity() const { return desiredVelocity_; }
    // The next corner of the path: where the agent is heading now.
    glm::vec3 steeringTarget() const { return steeringTarget_; }
    // Along the path to its end; infinite while the path is pending, 0 without a path.
    float remainingDistance() const;
    bool pathPending() const { return pathPending_; }
    bool hasPath() const { return hasPath_; }
    bool isOnNavMesh() const { return data_ != nullptr; }
    NavMeshPathStatus pathStatus() const { return pathStatus_; }

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void FollowMesh();
    void StepOff();
    bool Place(glm::vec3 near);
    bool Plan(glm::vec3 target);
    void Steer();
    void Move(float dt);
    void Apply(float dt);

    std::unique_ptr<dtPathCorridor> corridor_;
    std::shared_ptr<NavMeshData> data_;  // the mesh the agent stands on
    uint64_t meshVersion_ = 0;
    glm::vec3 position_{0};
    glm::vec3 destination_{0};
    glm::vec3 velocity_{0};
    glm::vec3 desiredVelocity_{0};
    glm::vec3 steeringTarget_{0};
    glm::vec3 written_{0};  // the transform position this agent last set
    float remaining_ = 0;
    float speedNow_ = 0;
    bool wantsPath_ = false;
    bool pathPending_ = false;
    bool hasPath_ = false;
    bool warnedOffMesh_ = false;
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
};

}  // namespace br
