#pragma once
// The inflatable bubble around a hostage. The beam swells it step by step; past full size it
// bursts once, in its own colour (sound, particles, a splat on the ground, a haptic knock),
// tells its hostage through onDestroyed, and removes itself.

#include "combat/IDamageable.h"
#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/util/Color.h"

namespace br {

class SkinnedMeshRenderer;

class BlobPrison final : public Component, public IDamageable {
    BR_TYPE(BlobPrison)
public:
    Event<> onDestroyed;
    Ref<SkinnedMeshRenderer> mesh;  // blend shape 0 is the swelling
    Color fxColor = Color::white();
    bool destroyed = false;
    float shapeValue = 0;

    static constexpr float kFullShape = 100;

    void TakeHit(Transform* targetHit, Laser* laser, glm::vec3 pointHit, Collider* collider,
                 float damage) override;
    void DestroyPrison();
};

}  // namespace br
