#include "support/Playthrough.h"

#include <vector>

#include "enemies/Enemy.h"
#include "level/Level.h"
#include "level/Waypoint.h"
#include "level/WaypointsManager.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(TestEnemyKiller)

void TestEnemyKiller::Update() {
    // Whatever has started walking at the fighter goes first, then the waves of the waypoint
    // the fighter waits at.
    if (Level* level = Level::instance)
        for (const Ref<ITargetable>& listed : std::vector<Ref<ITargetable>>(level->allEnemies))
            if (auto* enemy = dynamic_cast<Enemy*>(listed.get()))
                if ((enemy->canMove || enemy->movementStarted) && !enemy->dead) enemy->Dead();
    WaypointsManager* route = WaypointsManager::instance;
    if (!route || !route->currentWaypoint) return;
    Waypoint& next = *route->currentWaypoint;
    if (next.waypointType != Waypoint::Type::Enemy || next.endWaves) return;
    for (Ref<Enemy>& enemy : std::vector<Ref<Enemy>>(next.enemiesList))
        if (enemy && !enemy->dead) enemy->Dead();
}

}  // namespace br
