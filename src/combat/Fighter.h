#pragma once
// The player's character. For now it is the body the route and the enemies look at: its
// position, its death and the object its camera is locked on; running the route, aiming and
// firing come with the fighter's own controls.

#include "combat/Player.h"
#include "platform/object/Ref.h"

namespace br {

class GameObject;

class Fighter final : public Player {
    BR_TYPE(Fighter)
public:
    Ref<GameObject> target;  // what the camera is locked on; cleared when that enemy dies

    void InitializeFighter();
};

}  // namespace br
