#pragma once
// An explosive charge, such as the ball of an explosive cannon: it goes off on its own
// `explosionDelay` seconds after it is created, kills the enemies around it, shakes the camera,
// slows time a moment, sounds and is gone. It pushes nothing and breaks nothing.

#include <cstdint>
#include <memory>

#include "platform/object/Component.h"
#include "platform/routine/Routine.h"

namespace br {

class Prefab;

class ExplosionShell final : public Component {
    BR_TYPE(ExplosionShell)
public:
    std::shared_ptr<Prefab> explosionEff;
    uint32_t enemyMask = 0;
    float explosionRadius = 3;
    float explosionForce = 0;  // authored beside the barrel's, though a charge pushes nothing
    float explosionDelay = 1;

    void Start() override;
    void OnExplosionItem();

private:
    Routine GoOffLater();
};

}  // namespace br
