#pragma once
// The player's character. It walks the route (running or jumping from waypoint to waypoint,
// waiting at an enemy waypoint until its waves are over and its hostages free), keeps the
// follow camera turned towards what matters (the enemies near it, the hostages, the helicopter
// or the finish), hands the player's drag to its weapon handler, which aims the hands and
// fires the laser, and dies when anything but the laser hits it, after the game manager's
// revive offer was refused.
//
// Callers: the game manager runs InitializeFighter while it sets the game up; the route raises
// the waypoints the fighter walks to; the level pauses it with everyone; enemies strike it and
// list the hostages they run for in additionalTargets; the weapon handler restarts the idle
// loop after a weapon change.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "combat/IDamageable.h"
#include "combat/ITargetable.h"
#include "combat/Player.h"
#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

namespace br {

class GameObject;
class ISkin;
class Booster;
class WeaponHandler;
class Waypoint;

class Fighter final : public Player, public IDamageable {
    BR_TYPE(Fighter)
public:
    Ref<WeaponHandler> weaponHandler;  // authored; its handAnim is "the hands"
    // The weapon of the shop's default weapon skin, put in the hands at start while the shop
    // that hands over the player's own selection is still to come.
    std::shared_ptr<Booster> defaultSkinWeapon;
    std::vector<Ref<ITargetable>> additionalTargets;  // hostages enemies run for
    Ref<GameObject> target;  // what the camera is locked on; cleared when that enemy dies
    Tween IdleLoop;
    bool idleCallbackAdded = false;
    int moveAnimationNumber = 1;  // the hands' "Movement": 1 standing, 2 running, 3 jumping

    static constexpr float kIdleRepeatSeconds = 15;
    static constexpr float kNearTargetDistance = 20;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void InitializeFighter();
    void RunIdle();

    // The camera.
    void SearchTarget();
    void SetCameraLookAt(glm::vec3 direction);
    void SetCameraSettings();
    // The mean target position; nothing when no live target is left to average.
    static std::optional<glm::vec3> CalculateCenterPoint(
        const std::vector<Ref<ITargetable>>& targets);

    Routine Move(Ref<Waypoint> waypoint);

    void TakeHit(Transform* targetHit, Laser* laser, glm::vec3 pointHit, Collider* collider,
                 float damage) override;
    void GetKilled();
    void OnFail();
    void SetPause(bool state) override;

private:
    Animator* Hands() const;
    void EquipSelectedSkin(Ref<ISkin> skin, int categoryIndex);
    void OnDrag(bool isHold, glm::vec2 delta);
    void DeathSequence();
    void FadeCrosshair();
    std::optional<glm::vec3> PointOfInterest();
    std::optional<glm::vec3> PointWithoutSpawnPoint();
    std::optional<glm::vec3> FinishCarouselPosition();
    std::optional<glm::vec3> HelicopterPosition();

    bool initialized_ = false;  // the game manager has handed the fighter its game
    bool reportedNoCarousel_ = false;
};

}  // namespace br
