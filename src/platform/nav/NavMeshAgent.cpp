/*
 * Moves an agent along a Detour path corridor, a strip of polygons from its position to its goal.
 * Each Update first makes sure the agent has a place on a current mesh and takes in outside
 * changes to the transform; then Steer finds the next corner and the wanted velocity, Move
 * advances the simulated position, and Apply writes it to the transform. Place and Plan set up the
 * corridor: Place shrinks it to the polygon under the agent, Plan fills it with a path. wantsPath_
 * outlives hasPath_, so a destination can be planned again after the mesh changes.
 */
#include "platform/nav/NavMeshAgent.h"

#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/content/FieldTable.h"
#include "platform/nav/NavMeshData.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/time/Time.h"
#include "platform/util/Log.h"
#include "platform/util/Mathf.h"
#include "platform/util/Rotation.h"

namespace br {

BR_REGISTER_COMPONENT(NavMeshAgent,
                      .fields = FieldTable::Of<NavMeshAgent>()
                                    .Add("speed", &NavMeshAgent::speed)
                                    .Add("angularSpeed", &NavMeshAgent::angularSpeed)
                                    .Add("acceleration", &NavMeshAgent::acceleration)
                                    .Add("stoppingDistance", &NavMeshAgent::stoppingDistance)
                                    .Add("autoBraking", &NavMeshAgent::autoBraking)
                                    .Add("updatePosition", &NavMeshAgent::updatePosition)
                                    .Add("updateRotation", &NavMeshAgent::updateRotation)
                                    .Add("areaMask", &NavMeshAgent::areaMask))

namespace {
// Sizes both the corridor and the buffer Plan fills, so a path that fits one fits the other.
constexpr int kMaxPathPolygons = 512;
// Corners looked ahead each frame; a stage's paths have a handful, and past this many the rest
// of the way counts as a straight line to the end.
constexpr int kMaxCorners = 16;
// Closer than this to where it stops, an agent has arrived.
constexpr float kArrived = 1e-3f;
// A transform further than this from where the agent put it was moved by something else.
constexpr float kMovedSquared = 1e-6f;

dtQueryFilter FilterFor(int areaMask) {
    dtQueryFilter filter;
    NavMeshData::FillFilter(areaMask, filter);
    return filter;
}
}  // namespace

NavMeshAgent::NavMeshAgent() : corridor_(std::make_unique<dtPathCorridor>()) {
    corridor_->init(kMaxPathPolygons);
}

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    // written_ starts at the transform's position, so the first Update does not take the spawn
    // position for a push.
    position_ = written_ = steeringTarget_ = transform()->position();
    FollowMesh();
}

void NavMeshAgent::OnDisable() {
    data_.reset();
    // Clearing wantsPath_ forgets the destination: enabling the agent again does not resume the
    // old path.
    wantsPath_ = pathPending_ = hasPath_ = false;
    pathStatus_ = NavMeshPathStatus::PathInvalid;
    velocity_ = desiredVelocity_ = glm::vec3(0);
    speedNow_ = 0;
}

bool NavMeshAgent::SetDestination(glm::vec3 target) {
    if (!isActiveAndEnabled()) {
        Log::Warning("{}: SetDestination on an agent that is not active and enabled", name());
        return false;
    }
    // Brings data_ up to date first, as the checks below tell "no mesh anywhere" from "meshes
    // exist, but none within reach".
    FollowMesh();
    if (!data_ && !NavMesh::hasData()) {
        destination_ = target;
        wantsPath_ = pathPending_ = true;
        hasPath_ = false;
        return true;
    }
    if (!data_) {
        // Warns once, until Place succeeds again and rearms the warning.
        if (!warnedOffMesh_)
            Log::Warning("{}: SetDestination on an agent that is not on the navigation mesh",
                         name());
        warnedOffMesh_ = true;
        return false;
    }
    // Plan changes the corridor and destination_ only after its search succeeded, so a failure
    // here leaves the old path in use.
    if (!Plan(target)) return false;
    wantsPath_ = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    wantsPath_ = pathPending_ = hasPath_ = false;
    pathStatus_ = NavMeshPathStatus::PathInvalid;
    if (data_) corridor_->reset(corridor_->getFirstPoly(), glm::value_ptr(position_));
    Steer();
}

bool NavMeshAgent::Warp(glm::vec3 position) {
    if (!isActiveAndEnabled()) return false;
    FollowMesh();
    if (!Place(position)) return false;
    // Place has cut the corridor down to one polygon, so the old path no longer exists, whether or
    // not a new one can be planned.
    hasPath_ = false;
    velocity_ = glm::vec3(0);
    speedNow_ = 0;
    if (wantsPath_ && !Plan(destination_)) ResetPath();
    Steer();
    return true;
}

void NavMeshAgent::SetNextPosition(glm::vec3 position) {
    if (!data_) return;
    dtQueryFilter filter = FilterFor(areaMask);
    // The corridor slides towards the point along the mesh surface, so the position reached is
    // read back and may fall short of the one asked for.
    corridor_->movePosition(glm::value_ptr(position), data_->query(), &filter);
    position_ = glm::make_vec3(corridor_->getPos());
    if (updatePosition) {
        transform()->SetPosition(position_);
        written_ = position_;
    }
    Steer();
}

float NavMeshAgent::remainingDistance() const {
    if (pathPending_) return Mathf::Infinity;
    return hasPath_ ? remaining_ : 0;
}

void NavMeshAgent::Update() {
    FollowMesh();
    if (!data_) return StepOff();
    // Something else moved the body. A push is followed along the mesh, so it cannot carry the
    // agent through a wall; a move further than the mesh's reach is a teleport (a spawn point,
    // a respawn), and the agent is put where the body now is.
    const glm::vec3 body = transform()->position(), moved = body - written_;
    const float reach = data_->queryExtents().x;
    // Squared lengths are compared. With a reach of 2, a shift of 1.5 (2.25 against 4) is a push
    // and a shift of 3 (9 against 4) a teleport.
    if (updatePosition && glm::dot(moved, moved) > reach * reach) {
        if (!Warp(body)) return StepOff();  // until the body is back within reach of a mesh
    } else if (updatePosition && glm::dot(moved, moved) > kMovedSquared) {
        SetNextPosition(body);
    }
    Steer();
    Move(Time::deltaTime);
    Apply(Time::deltaTime);
}

// Leaves wantsPath_ and destination_ alone. With data_ empty, FollowMesh tries to place the agent
// again every Update and then plans the way anew.
void NavMeshAgent::StepOff() {
    data_.reset();
    hasPath_ = false;
    velocity_ = desiredVelocity_ = glm::vec3(0);
    speedNow_ = 0;
}

// Polygon references belong to one mesh: when meshes come or go the agent finds its place
// again, and plans its path again on the mesh it lands on.
void NavMeshAgent::FollowMesh() {
    if (meshVersion_ != NavMesh::version()) {
        meshVersion_ = NavMesh::version();
        data_.reset();
        hasPath_ = false;
    }
    if (data_) return;
    if (!Place(transform()->position())) {
        // Pending only while there is no mesh at all; with a mesh loaded but out of reach, the
        // path does not count as pending.
        pathPending_ = wantsPath_ && !NavMesh::hasData();
        return;
    }
    if (wantsPath_ && !Plan(destination_)) ResetPath();
}

bool NavMeshAgent::Place(glm::vec3 near) {
    auto data = NavMesh::FindDataNear(near, areaMask);
    if (!data) return false;
    // FindDataNear names only the mesh, so the point is located once more to get its polygon and
    // the exact position on it.
    auto at = data->Locate(near, data->queryExtents(), areaMask);
    if (!at) return false;
    data_ = std::move(data);
    // Any path in the corridor is lost here, so callers must have hasPath_ cleared or plan again.
    corridor_->reset(at->polygon, glm::value_ptr(at->position));
    position_ = at->position;
    warnedOffMesh_ = false;
    if (updatePosition) {
        transform()->SetPosition(position_);
        written_ = position_;
    }
    return true;
}

bool NavMeshAgent::Plan(glm::vec3 target) {
    auto end = data_->Locate(target, data_->queryExtents(), areaMask);
    if (!end) return false;
    dtQueryFilter filter = FilterFor(areaMask);
    std::array<dtPolyRef, kMaxPathPolygons> polygons;
    int count = 0;
    dtStatus status = data_->query()->findPath(corridor_->getFirstPoly(), end->polygon,
                                               corridor_->getPos(), glm::value_ptr(end->position),
                                               &filter, polygons.data(), &count, kMaxPathPolygons);
    if (dtStatusFailed(status) || count == 0) return false;

    // When the goal cannot be reached, findPath still succeeds with a way to the polygon nearest
    // to it. The last polygon then differs from the goal's, and the path ends at that polygon's
    // closest point to the target.
    bool complete = polygons[size_t(count - 1)] == end->polygon;
    glm::vec3 goal = end->position;
    if (!complete)
        data_->query()->closestPointOnPoly(polygons[size_t(count - 1)], glm::value_ptr(target),
                                           glm::value_ptr(goal), nullptr);
    corridor_->setCorridor(glm::value_ptr(goal), polygons.data(), count);
    // Keeps the point asked for, not the goal on the mesh, so a later plan on another mesh may get
    // closer to it.
    destination_ = target;
    hasPath_ = true;
    pathPending_ = false;
    pathStatus_ = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    Steer();
    return true;
}

// Works out the heading, the remaining distance and the wanted velocity from the corridor, without
// moving the agent. It has to run after every change to the position or path, since Move relies on
// steeringTarget_ and remaining_.
void NavMeshAgent::Steer() {
    desiredVelocity_ = glm::vec3(0);
    if (!hasPath_ || !data_) {
        steeringTarget_ = position_;
        remaining_ = 0;
        return;
    }
    std::array<float, kMaxCorners * 3> corners;
    std::array<unsigned char, kMaxCorners> flags;
    std::array<dtPolyRef, kMaxCorners> polygons;
    dtQueryFilter filter = FilterFor(areaMask);
    int count = corridor_->findCorners(corners.data(), flags.data(), polygons.data(), kMaxCorners,
                                       data_->query(), &filter);
    const glm::vec3 end = glm::make_vec3(corridor_->getTarget());
    // No corners at all means the agent is practically at the end of its corridor, so the target
    // itself serves as the corner.
    bool endInSight = count == 0 || (flags[size_t(count - 1)] & DT_STRAIGHTPATH_END);
    steeringTarget_ = count == 0 ? end : glm::make_vec3(&corners[0]);
    remaining_ = 0;
    glm::vec3 from = position_;
    for (int i = 0; i < count; ++i) {
        glm::vec3 corner = glm::make_vec3(&corners[size_t(i) * 3]);
        // Adds up the legs: from (0,0,0) by (3,0,0) to (3,0,4) is 3 + 4 = 7.
        remaining_ += glm::distance(from, corner);
        from = corner;
    }
    if (count == 0 || !endInSight) remaining_ += glm::distance(from, end);

    const float left = remaining_ - stoppingDistance;
    const glm::vec3 toward = steeringTarget_ - position_;
    const float length = glm::length(toward);
    // The wanted velocity stays zero here, but Move still brings speedNow_ down at `acceleration`,
    // so a stopped agent rolls out instead of freezing.
    if (isStopped || left <= kArrived || length < 1e-6f) return;
    float wanted = speed;
    // The speed from which braking at `acceleration` stops exactly where the agent should.
    if (autoBraking && endInSight) wanted = std::min(speed, std::sqrt(2 * acceleration * left));
    desiredVelocity_ = toward / length * wanted;
}

void NavMeshAgent::Move(float dt) {
    velocity_ = glm::vec3(0);
    if (dt <= 0 || !hasPath_) return;
    // Changes by at most acceleration * dt: at 8 and a frame of 0.1 seconds, by 0.8.
    speedNow_ = Mathf::MoveTowards(speedNow_, glm::length(desiredVelocity_), acceleration * dt);
    const glm::vec3 toward = steeringTarget_ - position_;
    const float length = glm::length(toward);
    const float left = std::max(0.0f, remaining_ - stoppingDistance);
    float step = speedNow_ * dt;
    // At speed 3.5 and dt 0.1 the step is 0.35; with 0.05 left it is cut to 0.05 and the speed
    // drops to zero.
    if (step >= left) {  // arriving: stop on the spot instead of passing it
        step = left;
        speedNow_ = 0;
    }
    if (step <= 0 || length < 1e-6f) return;

    const glm::vec3 from = position_;
    dtQueryFilter filter = FilterFor(areaMask);
    const glm::vec3 to = from + toward / length * step;
    corridor_->movePosition(glm::value_ptr(to), data_->query(), &filter);
    position_ = glm::make_vec3(corridor_->getPos());
    // Measured from the distance really covered, so an agent held back by a wall reports a lower
    // velocity than it wanted. dt is above zero here because of the early return.
    velocity_ = (position_ - from) / dt;
}

void NavMeshAgent::Apply(float dt) {
    if (updatePosition) {
        transform()->SetPosition(position_);
        written_ = position_;
    }
    // Height is dropped so the body turns about the vertical and does not tilt on slopes. The
    // threshold skips near-zero velocities, which give no direction to look in. At 120 degrees per
    // second, a frame of 0.1 seconds turns it by up to 12 degrees.
    const glm::vec3 flat(velocity_.x, 0, velocity_.z);
    if (updateRotation && glm::dot(flat, flat) > 1e-8f)
        transform()->SetRotation(
            RotateTowards(transform()->rotation(), LookRotation(flat), angularSpeed * dt));
}

}  // namespace br
