#pragma once
// The path follower of an enemy: it asks the navigation mesh for a path and turns the path
// into the enemy's steering direction (Enemy::moveDirection), corner by corner. The agent only
// computes paths; it never moves or turns the enemy, which always walks along its own forward
// direction while the AI turns it.
//
// After a path ends the last corner stays the point steered to, so a runner that drifts off it
// is steered back.

#include <glm/glm.hpp>

#include "enemies/IAIBehaviour.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class Enemy;
class NavMeshAgent;

class SmartAI final : public Component, public IAIBehaviour {
    BR_TYPE(SmartAI)
public:
    Ref<Enemy> host;
    Ref<NavMeshAgent> agent;
    bool pathIsRunning = false;
    bool needNewPath = false;  // cleared whenever a path is requested
    NavMeshPath agentPath;
    glm::vec3 pathCurrentPoint{0};
    int pathCurrentStep = 0;

    // Enables this follower and leaves the agent's transform alone.
    void InitializeAI() override;
    // A new path from where the host stands; an unreachable destination or a path of fewer than
    // two corners leaves no path running.
    void CalculatePathToDestination(glm::vec3 destination);
    // Every frame: steer towards the current corner, or move on to the next one once there.
    void MoveAlongPath();
    void NextStepOnPath();
    void StopPath();

private:
    void PlaceAgent();
    glm::vec3 HostPosition() const;

    bool hasPath_ = false;  // a path has been asked for at least once
};

}  // namespace br
