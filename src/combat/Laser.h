#pragma once
// The gun's beam, the game's only live attack. Every physics step it casts a thin sphere along
// its forward direction against the tuning asset's hit mask; while it is on, it hits the first
// IDamageable on what it rests on (or above it in the hierarchy), draws the beam from the muzzle
// to just short of that point with a scrolling texture, and ticks the haptics. On or off, it
// keeps the crosshair where the shot would land.
//
// The weapon handler mounts it on a gun's muzzle and switches it with ChangeLaserState. It owns
// the beam's three visuals (start flare, end flare, line) while it is on; going off, being
// disabled or being destroyed removes them, so no flare outlives its beam.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class Collider;
class GameObject;
class LineRenderer;
class Prefab;
class Transform;

class Laser final : public Component {
    BR_TYPE(Laser)
public:
    bool enableLaser = false;
    float damage = 1;
    std::shared_ptr<Prefab> beamLineRendererPrefab;
    std::shared_ptr<Prefab> beamStartPrefab;
    std::shared_ptr<Prefab> beamEndPrefab;
    Ref<GameObject> beamStart;
    Ref<GameObject> beamEnd;
    Ref<GameObject> beam;
    Ref<LineRenderer> line;
    float beamEndOffset = 1;       // the drawn beam stops this far short of the hit point
    float textureScrollSpeed = 8;  // texture widths per second
    float textureLengthScale = 3;  // world length of one repeat of the texture
    float tapticDelay = 0;         // seconds to the next haptic tick
    std::vector<glm::vec3> positionPoints;

    // Where the shot lands this step, in the world: the in-run screen puts its crosshair here.
    glm::vec3 crossHairPosition{0};

    static constexpr float kRadius = 0.1f;
    static constexpr float kRange = 50;
    static constexpr float kAimDistance = 100;  // how far ahead a shot that hits nothing aims
    static constexpr float kTapticInterval = 0.1f;

    void OnEnable() override;
    void FixedUpdate() override;
    void OnDisable() override;

    void ChangeLaserState(bool enabled);
    void ShootBeamInDir(glm::vec3 start, glm::vec3 dir, glm::vec3 end);
    void Hit(GameObject* target, glm::vec3 point, Collider* collider);

private:
    Transform& Muzzle() const;
    void UpdateCrossHair(glm::vec3 worldPosition);
    void DestroyVisuals();
};

}  // namespace br
