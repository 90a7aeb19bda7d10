#include "enemies/SmartAI.h"

#include "enemies/Enemy.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/util/Log.h"
#include "platform/util/Mathf.h"

namespace br {

BR_REGISTER_COMPONENT(SmartAI, .fields = FieldTable::Of<SmartAI>()
                                             .Optional("host", &SmartAI::host)
                                             .Optional("agent", &SmartAI::agent))

namespace {
// How far off the mesh the host may stand and still be found on it.
constexpr float kSampleDistance = 0.5f;
// Closer than this to a corner, the host has reached it.
constexpr float kCornerReached = 0.25f;

const char* StatusName(NavMeshPathStatus status) {
    switch (status) {
        case NavMeshPathStatus::PathComplete:
            return "PathComplete";
        case NavMeshPathStatus::PathPartial:
            return "PathPartial";
        case NavMeshPathStatus::PathInvalid:
            break;
    }
    return "PathInvalid";
}
}  // namespace

void SmartAI::InitializeAI() {
    if (!host) host = GetComponent<Enemy>();
    SetEnabled(true);
    if (!agent) return;
    agent->updatePosition = false;
    agent->updateRotation = false;
    PlaceAgent();
}

glm::vec3 SmartAI::HostPosition() const {
    return host ? host->transform()->position() : transform()->position();
}

void SmartAI::PlaceAgent() {
    // The agent only simulates; it is put back where the body really is before each use.
    if (agent && agent->isActiveAndEnabled()) agent->Warp(HostPosition());
}

void SmartAI::CalculatePathToDestination(glm::vec3 destination) {
    if (pathIsRunning) StopPath();
    needNewPath = false;

    agentPath = NavMeshPath{};
    PlaceAgent();
    const glm::vec3 from = agent && agent->isOnNavMesh() ? agent->nextPosition() : HostPosition();
    const int areas = agent ? agent->areaMask : NavMesh::AllAreas;
    const bool found = NavMesh::CalculatePath(from, destination, areas, agentPath);
    Log::Verbose("{}: path found = {}, status = {}", name(), found, StatusName(agentPath.status));
    hasPath_ = true;

    if (agentPath.status == NavMeshPathStatus::PathPartial || agentPath.corners.size() < 2) {
        pathIsRunning = false;
        return;
    }
    pathCurrentStep = 0;
    pathCurrentPoint = agentPath.corners[0];
    pathIsRunning = true;
}

void SmartAI::MoveAlongPath() {
    if (!hasPath_ || !host) return;
    const glm::vec3 at = HostPosition();
    NavMeshHit hit;
    NavMesh::SamplePosition(at, hit, kSampleDistance, NavMesh::AllAreas);
    if (glm::distance(pathCurrentPoint, hit.position) > kCornerReached) {
        PlaceAgent();
        const glm::vec3 v = Mathf::ClampMagnitude(pathCurrentPoint - at, 1);
        host->moveDirection = {v.x, v.z};
    } else {
        NextStepOnPath();
    }
}

void SmartAI::NextStepOnPath() {
    pathCurrentStep += 1;
    // The step may already be past the end: the path ended earlier, or a newer path that
    // could not be followed is shorter than the one being walked. Either way there is no
    // further corner, and the last one reached stays the point to hold.
    if (pathCurrentStep >= int(agentPath.corners.size())) {
        pathCurrentStep = int(agentPath.corners.size());
        StopPath();
        return;
    }
    pathCurrentPoint = agentPath.corners[pathCurrentStep];
}

void SmartAI::StopPath() {
    if (host) host->moveDirection = glm::vec2(0);
    pathIsRunning = false;
}

}  // namespace br
