#pragma once
// A kill volume of a trap: a collider on a child of the trap's moving part that is live only
// while its trap moves. It switches its collider off when it starts, on when the hub says its
// trap's motion has begun, and off again when the trap's motion ends; what enters it while live
// is handed to the trap's TriggerEffect.
//
// It subscribes in its start step, so a reloaded stage binds to the hub of its own scene. With
// no Trap above it, it says so once and stays inert.

#include <cstdint>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class Collider;
class Trap;

class TrapTrigger final : public Component {
    BR_TYPE(TrapTrigger)
public:
    // Objects on this layer reach the trap's effect whatever `layerTrigger` says.
    static constexpr int kAlwaysTriggerLayer = 28;
    static constexpr int kGlassLayer = 15;

    Ref<Trap> currentTrap;      // the nearest Trap on this object or its parents
    uint32_t layerTrigger = 0;  // the layers whose objects the volume hands to the trap

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    void SetVolume(bool live);
    bool InLayerTrigger(int layer) const { return (layerTrigger >> layer) & 1u; }
};

}  // namespace br
