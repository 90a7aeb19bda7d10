#pragma once
// An explosive barrel. It fades in when it appears and sits heavy on the floor; the first hit
// (the beam, or anything else that deals damage) blows it up: the enemies in its radius die,
// the breakables in it break and the loose bodies in it are thrown out, with a sound, a camera
// shake, a blast effect, a paint splat and a moment of slow motion, and the barrel is gone.
//
// Barrels do not set each other off: a barrel in another's radius is pushed like any body.

#include <cstdint>
#include <memory>

#include "combat/IDamageable.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"

namespace br {

class Prefab;
class Rigidbody;

class ExplosionItem final : public Component, public IDamageable {
    BR_TYPE(ExplosionItem)
public:
    // The dissolve shown while it fades in: 2 hidden, 0 whole.
    static constexpr float kHiddenAmount = 2;
    static constexpr float kFadeInSeconds = 2;
    // Pressed down harder than gravity alone, so a push from the beam or a fan never tips it.
    static constexpr float kExtraWeight = 75;
    static constexpr float kFloorSearch = 10;
    static constexpr float kSplatSeconds = 5;
    static constexpr float kSplatFadeOutSeconds = 1;

    std::shared_ptr<Prefab> explosionEff;
    Ref<Rigidbody> rg;
    uint32_t enemyMask = 0;
    uint32_t breakObjectMask = 0;
    uint32_t physicObjectMask = 0;
    float explosionRadius = 5;
    float explosionForce = 10;
    Tween dissolveTween;

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void TakeHit(Transform* targetHit, Laser* laser, glm::vec3 pointHit, Collider* collider,
                 float damage) override;
    void OnExplosionItem(glm::vec3 ExplosionPosition);
    void Splat(glm::vec3 position);
    void DissolveSpawn();
    void GetFloorPosition();

    bool exploded() const { return exploded_; }

private:
    void KillEnemies(glm::vec3 at);
    void BreakObjects(glm::vec3 at);
    void PushBodies(glm::vec3 at);
    void ShowBlast(glm::vec3 at);

    // Its destruction waits for the end of the frame, and a frame may hold two physics steps of
    // beam: without this the second one would blow it up again.
    bool exploded_ = false;
};

}  // namespace br
