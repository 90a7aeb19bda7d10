#pragma once
// The game scene's hub of trap events: a trap raises onActivateTrap when its motion starts,
// and the trap's volumes listen for it to switch themselves on.

#include "platform/event/Event.h"
#include "platform/object/Component.h"

namespace br {

class Trap;

class TrapsManager final : public Component {
    BR_TYPE(TrapsManager)
public:
    static inline TrapsManager* instance = nullptr;

    Event<Trap*> onActivateTrap;
    Event<Trap*> onTriggerTrap;  // declared for authored listeners; nothing raises it

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace br
