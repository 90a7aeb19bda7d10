#pragma once
// The helicopter of the finish platform. The level reads its landing points; landing,
// flying off and the door come with the helicopter's own behaviour.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class Transform;

class Helicopter final : public Component {
    BR_TYPE(Helicopter)
public:
    static inline Helicopter* instance = nullptr;

    Ref<Transform> parentTpPoints;  // children: where saved hostages appear
    Ref<Transform> parentHsPoints;  // children: where they run; the last two lead inside

    void Awake() override;
    void OnDestroy() override;

    void Land();
    void Fly();
    void MoveDoor(bool open);
};

}  // namespace br
