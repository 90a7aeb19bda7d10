/*
 * Collects a stage's waypoints in hierarchy order and leads the fighter along them one at a time.
 * Awake builds the lists but does not start the walk; that takes a first call to GetNextWaypoint
 * from outside. Each call starts a ProcessWaypoint routine, which announces the point, waits until
 * something else clears onMove, steps numberWaypoint and calls GetNextWaypoint again. Fights are
 * counted apart from the walk, in numberEnemyWaypoint, which the waypoints raise themselves when
 * they end.
 */
#include "level/WaypointsManager.h"

#include <string>

#include "combat/Fighter.h"
#include "core/User.h"
#include "level/Waypoint.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/util/Log.h"

namespace br {

namespace {

constexpr int kFinishPlatformPoints = 3;  // the route's last points stand on the platform
constexpr int kFinishNamedPoints = 4;     // the last points named as the finish's

std::string PathOf(const GameObject& object) {
    std::string path = object.name;
    for (Transform* t = object.transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

}  // namespace

// Before any waypoint: a waypoint's preparation draws from the pools and reports to the route.
BR_REGISTER_COMPONENT(WaypointsManager, .executionOrder = -50,
                      .fields = FieldTable::Of<WaypointsManager>()
                                    .Add("easyEnemyModules", &WaypointsManager::easyEnemyModules)
                                    .Add("mediumEnemyModules",
                                         &WaypointsManager::mediumEnemyModules)
                                    .Add("hardEnemyModules", &WaypointsManager::hardEnemyModules))

void WaypointsManager::Awake() {
    // Set first because waypoints look the route up in their own Awake, which the execution order
    // places after this one.
    instance = this;
    parentWaypoints = transform();
    // The steps after this one all read the list it fills, so it has to run first.
    UpdateWaypointsStage();
    GetWaypointsEnemiesStage();
    GetNameWaypoints();
    StartWaypointsSettings();
    SetFirstWaypointOnFinishPlatform();
    if (int(waypoints.size()) < kFinishPlatformPoints)
        Log::Line("{}: a route needs at least {} waypoints (the finish platform's), found {}",
                  PathOf(*gameObject()), kFinishPlatformPoints, waypoints.size());
}

void WaypointsManager::OnDestroy() {
    // Another manager may have taken the slot since; only its own entry is cleared.
    if (instance == this) instance = nullptr;
}

// ---- building the route ----------------------------------------------------------------------

void WaypointsManager::UpdateWaypointsStage() {
    if (!parentWaypoints) {
        Log::Line("parent waypoints = null !");
        return;
    }
    waypoints.clear();
    // Two levels: a child is a waypoint or a group of them.
    for (Transform* child : parentWaypoints->children()) {
        // A child comes before its grandchildren, and one that is itself a waypoint may hold more
        // of them. Anything deeper is not found.
        if (Waypoint* w = child->gameObject()->GetComponent<Waypoint>()) waypoints.emplace_back(w);
        for (Transform* grandchild : child->children())
            if (Waypoint* w = grandchild->gameObject()->GetComponent<Waypoint>())
                waypoints.emplace_back(w);
    }
}

// Keeps walking order, which numberEnemyWaypoint relies on as an index into this list.
void WaypointsManager::GetWaypointsEnemiesStage() {
    waypointsEnemies.clear();
    for (const Ref<Waypoint>& w : waypoints)
        if (w && w->waypointType == Waypoint::Type::Enemy) waypointsEnemies.push_back(w);
}

void WaypointsManager::GetNameWaypoints() {
    const int count = int(waypoints.size());
    int finish = 1, plain = 1, enemy = 1;
    for (int i = 0; i < count; ++i) {
        Waypoint* w = waypoints[size_t(i)].get();
        if (!w) continue;
        std::string& name = w->gameObject()->name;
        // Position beats type here: of ten points, indices 6 to 9 become "Waypoint Finish 1" to
        // "4" whatever their type. A Finish point earlier in the route keeps its own name.
        if (i >= count - kFinishNamedPoints)
            name = "Waypoint Finish " + std::to_string(finish++);
        else if (w->waypointType == Waypoint::Type::Default)
            name = "Waypoint " + std::to_string(plain++);
        else if (w->waypointType == Waypoint::Type::Enemy)
            name = "Waypoint Enemy " + std::to_string(enemy++);
    }
}

void WaypointsManager::StartWaypointsSettings() {
    if (!waypoints.empty()) currentWaypoint = waypoints[0];
    if (waypoints.size() > 1) lookWaypoint = waypoints[1];
}

void WaypointsManager::SetFirstWaypointOnFinishPlatform() {
    // Ten points give index 7; two give -1, and the reference is left empty.
    const int index = int(waypoints.size()) - kFinishPlatformPoints;
    firstWaypointOnFinishPlatform = index >= 0 ? waypoints[size_t(index)] : Ref<Waypoint>();
}

// ---- walking ---------------------------------------------------------------------------------

void WaypointsManager::GetNextWaypoint() {
    const User* user = User::instance;
    // A dead fighter halts the walk with numberWaypoint unchanged, so a later call takes up the
    // same point.
    if (user && user->fighter && user->fighter->dead) return;
    if (numberWaypoint < int(waypoints.size()))
        StartRoutine(ProcessWaypoint(waypoints[size_t(numberWaypoint)]));
}

// The point is held as a Ref because it may be destroyed while the routine is suspended; it is
// tested only after the first wait.
Routine WaypointsManager::ProcessWaypoint(Ref<Waypoint> waypoint) {
    co_await Wait::Until([] {
        const User* user = User::instance;
        return user && (user->gameIsRunning || user->gameHasEnded);
    });
    const int count = int(waypoints.size());
    if (!waypoint) {
        Log::Line("{}: waypoint {} is gone; the walk goes on past it", PathOf(*gameObject()),
                  numberWaypoint);
    } else {
        // Raised before the events, so a listener that clears it at once ends the move instead of
        // having its answer overwritten.
        onMove = true;
        currentWaypoint = waypoint;
        // At the last point nothing follows, so lookWaypoint keeps the value set one point
        // earlier, which is that last point.
        if (numberWaypoint + 1 < count) lookWaypoint = waypoints[size_t(numberWaypoint + 1)];
        Waypoint* target = waypoint.get();
        OnWaypointTrigger.Raise(target);
        if (target == firstWaypointOnFinishPlatform.get())
            OnWaypointFirstOnFinishPlatform.Raise(target);
        if (numberWaypoint == count - 1) OnWaypointFinish.Raise(target);
        while (onMove) {
            // The reference is read anew each frame, as the point can vanish during the move.
            WhileOnMovementTrigger.Raise(waypoint.get());
            co_await Wait::NextFrame();
        }
        LookWaypointTrigger.Raise(lookWaypoint.get());
    }
    // Also reached for a vanished point, otherwise the route would stay stuck on it.
    ++numberWaypoint;
    GetNextWaypoint();
}

Waypoint* WaypointsManager::GetCurrentWaypoint() const {
    if (numberWaypoint < 0 || numberWaypoint >= int(waypoints.size())) return nullptr;
    return waypoints[size_t(numberWaypoint)].get();
}

// The count of ended points serves as the index, so it names the right point as long as they are
// beaten in walking order.
Waypoint* WaypointsManager::GetCurrentEnemyWaypoint() const {
    if (numberEnemyWaypoint < 0 || numberEnemyWaypoint >= int(waypointsEnemies.size()))
        return nullptr;
    return waypointsEnemies[size_t(numberEnemyWaypoint)].get();
}

}  // namespace br
