#pragma once
// A thrown object: it grows out of the hand, flies off spinning with the thrower's impulse,
// records its path, and goes out on the first thing in the hit mask that it touches (its trail
// is left to fade where it was). It deals no damage. It destroys itself 7 s after the throw.

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "combat/IShell.h"
#include "platform/content/FieldCodec.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/util/Color.h"

namespace br {

class ParticleSystem;
class Rigidbody;
class WeaponHandler;

class Shell final : public Component, public IShell {
    BR_TYPE(Shell)
public:
    using TriggerType = ShellTriggerType;
    struct HitInfo {
        int countVoxels = 0;
        int index = 0;
        glm::vec3 position{0};
    };

    Ref<GameObject> graphic;
    Ref<Rigidbody> rg;
    Ref<ParticleSystem> trailFX;
    bool oneShot = false;
    float damage = 1;
    Color trailColor = Color::white();
    bool changeShellColor = false;
    Color shellColor = Color::white();
    bool isCollision = false;
    bool isBounced = false;
    glm::vec3 shellDirection{0};
    std::vector<glm::vec3> rayCastPoint;
    std::vector<glm::vec3> positionPoints;
    Tween deathTween;

    // Who threw it, for the impulse; set by the thrower before the launch.
    Ref<WeaponHandler> thrower;

    static constexpr int kBounceLayer = 9;
    static constexpr float kLifetime = 7;
    static constexpr float kLookAhead = 1;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void LaunchShell(glm::vec3 positionToWorld) override;
    void Hit(GameObject* target, glm::vec3 point, TriggerType triggerType,
             Collider* collider) override;
    void DisableShell();
    void DestroyShellOnTimer(float seconds);

private:
    static bool InHitMask(const GameObject& other);
    glm::vec3 LastPosition() const;
    float ThrowImpulse() const;
};

}  // namespace br
