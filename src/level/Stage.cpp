/*
 * Starts the build of the stage's navigation surface in Awake and waits in Start only if it is
 * still running; without a surface both do nothing.
 */
#include "level/Stage.h"

#include "platform/nav/NavMeshSurface.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"

namespace br {

BR_REGISTER_COMPONENT(Stage)

void Stage::Awake() {
    if (NavMeshSurface* surface = gameObject()->GetComponentInChildren<NavMeshSurface>(true))
        surface->BuildNavMesh();
}

void Stage::Start() {
    if (NavMeshSurface* surface = gameObject()->GetComponentInChildren<NavMeshSurface>(true))
        if (surface->isBuilding()) surface->WaitForBuild();
}

}  // namespace br
