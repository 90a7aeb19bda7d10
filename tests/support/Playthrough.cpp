#include "support/Playthrough.h"

#include <vector>

#include "enemies/Enemy.h"
#include "core/User.h"
#include "level/StageManager.h"
#include "level/Waypoint.h"
#include "level/WaypointsManager.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(TestEnemyKiller)

void TestEnemyKiller::Update() {
    WaypointsManager* route = WaypointsManager::instance;
    if (!route || !route->currentWaypoint) return;
    Waypoint& next = *route->currentWaypoint;
    if (next.waypointType != Waypoint::Type::Enemy || next.endWaves) return;
    for (Ref<Enemy>& enemy : std::vector<Ref<Enemy>>(next.enemiesList))
        if (enemy && !enemy->dead) enemy->Dead();
}

void ForgetStageChoices() {
    User::temporalGameStartedCount = 0;
    User::temporalGameFinishedCount = 0;
    StageManager::savedLastLevelPassed = -1;
    StageManager::temporalLastLevelPassed = -1;
    StageManager::temporalLastStagePath.clear();
}

}  // namespace br
