#pragma once
// The route of one stage: its waypoints in walking order, the pools of enemy modules that
// random waves draw from, and the hand-shake with the fighter (the route raises
// OnWaypointTrigger and sets onMove; the fighter moves, clears onMove, and the route goes on).

#include <memory>
#include <vector>

#include "platform/content/Prefab.h"
#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"

namespace br {

class Enemy;
class Transform;
class Waypoint;

class WaypointsManager final : public Component {
    BR_TYPE(WaypointsManager)
public:
    static inline WaypointsManager* instance = nullptr;

    Transform* parentWaypoints = nullptr;  // the manager's own node
    std::vector<Ref<Waypoint>> waypoints;
    std::vector<Ref<Waypoint>> waypointsEnemies;
    int numberWaypoint = 0;
    int numberEnemyWaypoint = 0;
    Ref<Waypoint> currentWaypoint;
    Ref<Waypoint> lookWaypoint;
    Ref<Waypoint> firstWaypointOnFinishPlatform;
    std::vector<std::shared_ptr<Prefab>> easyEnemyModules;
    std::vector<std::shared_ptr<Prefab>> mediumEnemyModules;
    std::vector<std::shared_ptr<Prefab>> hardEnemyModules;
    bool onMove = false;

    Event<Waypoint*> OnWaypointTrigger;
    Event<Waypoint*> OnWaypointFirstOnFinishPlatform;
    Event<Waypoint*> OnWaypointFinish;
    Event<Waypoint*> WhileOnMovementTrigger;
    Event<Waypoint*> LookWaypointTrigger;
    Event<Waypoint*> onSpawnWave;
    Event<Waypoint*, Enemy*> enemyDead;

    void Awake() override;
    void OnDestroy() override;

    void GetNextWaypoint();
    Routine ProcessWaypoint(Ref<Waypoint> waypoint);
    void UpdateWaypointsStage();
    void StartWaypointsSettings();
    void SetFirstWaypointOnFinishPlatform();
    void GetWaypointsEnemiesStage();
    void GetNameWaypoints();
    // The waypoint being walked to, or nullptr once the walk is over.
    Waypoint* GetCurrentWaypoint() const;
    // The enemy waypoint being fought at, or nullptr once every one is behind the fighter.
    Waypoint* GetCurrentEnemyWaypoint() const;
};

}  // namespace br
