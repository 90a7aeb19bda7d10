#pragma once
// An explosive charge, such as the ball of an explosive cannon: it goes off on its own
// `explosionDelay` seconds after it is created. The blast itself (the enemies around it
// killed, the shake, the slow motion, the sound) comes with the explosions.

#include "platform/object/Component.h"
#include "platform/routine/Routine.h"

namespace br {

class ExplosionShell final : public Component {
    BR_TYPE(ExplosionShell)
public:
    float explosionRadius = 3;
    float explosionDelay = 1;

    void Start() override;
    void OnExplosionItem();

private:
    Routine GoOffLater();
};

}  // namespace br
