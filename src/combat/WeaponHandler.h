#pragma once
// The fighter's hands and what they hold. A Booster describes each weapon: its mode, its
// model, its shell and its hand animations; a weapon skin or an active booster hands one over
// through ChangeWeaponMode, and SetDefaultWeapon goes back to the plain throwing hands. The
// drag turns the hands (LocalRotateHands); holding the finger down switches the gun's laser
// on (LaserStart); StartShoot throws a shell at a point.
//
// Callers: the fighter every frame (LocalRotateHands, LaserStart), at start (SetShellSettings)
// and on skin selection (SetShellPrefab, ChangeWeaponMode); boosters (ChangeWeaponMode,
// SetDefaultWeapon). The laser reads the muzzle, weaponBulletStart.

#include <array>
#include <memory>

#include <glm/glm.hpp>

#include "platform/content/FieldCodec.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

namespace br {

class Animator;
class AnimatorController;
class Booster;
class Fighter;
class GameObject;
class Laser;
class Prefab;
class Transform;

class WeaponHandler final : public Component {
    BR_TYPE(WeaponHandler)
public:
    enum class WeaponMode {
        default_throw,
        weapon_shot,
        weapon_throw,
        calculated_throw,
        hands_shot
    };

    float speedShell = 0;
    float delayThrow = 0;
    bool canThrow = true;  // throwing and the laser are allowed
    Ref<Fighter> player;
    Ref<Animator> handAnim;  // the hands in use: the default ones or a weapon's own
    std::shared_ptr<AnimatorController> defaultAnimationsSet;
    Ref<Animator> defaultHands;
    Ref<Transform> weaponsHolder;  // parent of held weapons and booster objects
    Ref<Transform> shellHolder;    // the default shell in the hand; hidden while a weapon is held
    Ref<Transform> handsAnchor;    // the pivot the drag turns
    std::shared_ptr<Prefab> LaserPrefab;
    Ref<GameObject> currentShell;
    Ref<GameObject> currentShellBooster;
    WeaponMode currentWeaponMode = WeaponMode::default_throw;
    Ref<GameObject> currentWeapon;
    std::shared_ptr<Prefab> currentBoosterShell;
    Ref<Transform> weaponBulletStart;  // the muzzle: shells start and the laser sits here
    std::shared_ptr<Prefab> shellPrefab;
    Ref<Laser> laser;
    glm::vec2 lookPoint{0};  // degrees: x pitch, y yaw
    float localRefVelocityX = 0;
    float localRefVelocityY = 0;
    float returnHandsTime = 0;
    Tween resetMovementTween;
    float shotDelay = 0;

    static constexpr glm::vec3 kHandsPosition{0, -2.04f, 0.7f};
    static constexpr float kPitchLimit = 45;
    static constexpr float kYawLimit = 35;

    void Awake() override;
    void OnDisable() override;

    void ChangeWeaponMode(const Booster& booster, bool takeAnimation);
    void SetDefaultWeapon(bool takeAnimation, bool changeWeaponMode);
    void SpawnBoosterShell();
    // The shell skin's template; a skin without one keeps the current shell.
    void SetShellPrefab(std::shared_ptr<Prefab> skinTemplate);
    void SetShellSettings();

    void LocalRotateHands(bool isDrag, glm::vec3 dragDelta);
    void ResetHands();

    void LaserStart(bool isHold, glm::vec3 point);
    void LaserShoot(glm::vec3 point);
    void DisableLaser();
    void DirectHands(glm::vec3 point);

    // "rotation" is the hands' lean towards the aim, as the Fire animation reads it.
    void StartShoot(glm::vec3 point);
    Routine Shoot(glm::vec3 shotTargetPoint);

private:
    void TearDownWeapon();
    void ShowBuiltInGun(bool shown);
    bool Frozen() const;

    Ref<Transform> authoredBulletStart_;  // the muzzle of the default hands
};

template <>
struct EnumNames<WeaponHandler::WeaponMode> {
    static constexpr std::array names{"default_throw", "weapon_shot", "weapon_throw",
                                      "calculated_throw", "hands_shot"};
};

}  // namespace br
