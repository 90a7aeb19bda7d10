/*
 * Swaps what the fighter holds and turns input into throws or a beam. ChangeWeaponMode and
 * SetDefaultWeapon both begin with TearDownWeapon, which brings the muzzle and hands back to their
 * defaults, and then set up the new mode. The rest works on what they leave behind:
 * weaponBulletStart is where shots start, currentBoosterShell is what Shoot throws, laser is what
 * LaserStart switches, and handAnim is what gets animated. Throws go through StartShoot into the
 * Shoot routine, which limits their rate and spans a frame.
 */
#include "combat/WeaponHandler.h"

#include <string_view>

#include "combat/Fighter.h"
#include "combat/IShell.h"
#include "combat/Laser.h"
#include "combat/Shell.h"
#include "core/AudioHandler.h"
#include "core/Settings.h"
#include "core/User.h"
#include "core/Utilities.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Instantiate.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Log.h"
#include "platform/util/Mathf.h"
#include "platform/util/Rotation.h"
#include "progression/Booster.h"
#include "progression/Upgrade.h"
#include "progression/UpgradesUI.h"

namespace br {

BR_REGISTER_COMPONENT(
    WeaponHandler,
    .fields = FieldTable::Of<WeaponHandler>()
                  .Add("speedShell", &WeaponHandler::speedShell)
                  .Add("delayThrow", &WeaponHandler::delayThrow)
                  .Add("canThrow", &WeaponHandler::canThrow)
                  .Optional("player", &WeaponHandler::player)
                  .Optional("handAnim", &WeaponHandler::handAnim)
                  .Add("defaultAnimationsSet", &WeaponHandler::defaultAnimationsSet)
                  .Optional("defaultHands", &WeaponHandler::defaultHands)
                  .Optional("weaponsHolder", &WeaponHandler::weaponsHolder)
                  .Optional("shellHolder", &WeaponHandler::shellHolder)
                  .Optional("handsAnchor", &WeaponHandler::handsAnchor)
                  .Add("LaserPrefab", &WeaponHandler::LaserPrefab)
                  .Optional("currentShell", &WeaponHandler::currentShell)
                  .Add("currentWeaponMode", &WeaponHandler::currentWeaponMode)
                  .Add("currentBoosterShell", &WeaponHandler::currentBoosterShell)
                  .Optional("weaponBulletStart", &WeaponHandler::weaponBulletStart)
                  .Add("shellPrefab", &WeaponHandler::shellPrefab)
                  .Check("defaultHands",
                         [](const WeaponHandler& w) -> std::optional<std::string> {
                             if (w.defaultHands) return std::nullopt;
                             return "the default hands' Animator";
                         })
                  .Check("handsAnchor", [](const WeaponHandler& w) -> std::optional<std::string> {
                      if (w.handsAnchor) return std::nullopt;
                      return "the transform the drag turns";
                  }))

namespace {

// Muzzles are found by exact object name inside the weapon's template. Renaming the object there
// makes the lookup fail, and shots then start at the weapon's root.
constexpr std::string_view kGunMuzzle = "Bullet start (no rename)";
constexpr std::string_view kHandsMuzzle = "shellSpawnPoint";
// The toy blaster modelled into the default hands' right fist.
constexpr std::string_view kBuiltInGunMesh = "Blaster Mesh";
constexpr std::string_view kBuiltInGunGlow = "Muzzle Glow";

Transform* FindInside(GameObject& root, std::string_view name) {
    Transform* found = nullptr;
    root.VisitHierarchy([&](GameObject* o) {
        // The test on found keeps the first match, even if the visitor calls again after it.
        if (!found && o->name == name) found = o->transform();
        return found == nullptr;
    });
    return found;
}

// Angles read back in [0, 360); the hands keep theirs signed, so that "down" reads as negative.
float Signed(float degrees) {
    // 350 becomes -10, while 180 stays 180.
    return degrees > 180 ? degrees - 360 : degrees;
}

const char* ModeName(WeaponHandler::WeaponMode mode) {
    // The mode's value is the index, so the names must stand in the order of the enum's values.
    return EnumNames<WeaponHandler::WeaponMode>::names[size_t(mode)];
}

}  // namespace

void WeaponHandler::Awake() {
    // Kept before a weapon replaces the muzzle with its own; TearDownWeapon puts this one back.
    authoredBulletStart_ = weaponBulletStart;
    if (!handAnim) handAnim = defaultHands;
}

void WeaponHandler::OnDisable() {
    resetMovementTween.Kill();
}

void WeaponHandler::ChangeWeaponMode(const Booster& booster, bool takeAnimation) {
    currentWeaponMode = booster.weaponMode;
    const std::shared_ptr<Prefab> weaponTemplate = booster.weaponPrefab;
    const std::shared_ptr<Prefab> shellTemplate = booster.shellPrefab;
    // Comes before the new weapon is set up, since it resets the muzzle, laser and hands that the
    // code below fills in.
    TearDownWeapon();

    // This mode is handled ahead of the switch because it can replace handAnim. The controller,
    // speeds and pose set next must go to the weapon's own hands, not to the default ones.
    if (currentWeaponMode == WeaponMode::hands_shot) {
        if (shellHolder) shellHolder->gameObject()->SetActive(false);
        if (!weaponTemplate) {
            Log::Line("Booster {}: mode hands_shot has no weapon template", booster.boosterName);
        } else {
            Camera* eye = Camera::main();
            GameObject* weapon = Instantiate(*weaponTemplate, eye ? eye->transform() : nullptr);
            currentWeapon = weapon;
            Transform* muzzle = FindInside(*weapon, kHandsMuzzle);
            if (!muzzle)
                Log::Line("Weapon {}: no transform named \"{}\"; shells start at its root",
                          weaponTemplate->path(), kHandsMuzzle);
            // Without a named muzzle the weapon's root serves, so weaponBulletStart points into
            // the new weapon either way.
            weaponBulletStart = muzzle ? muzzle : weapon->transform();
            if (defaultHands) defaultHands->gameObject()->SetActive(false);
            if (Animator* own = weapon->GetComponentInChildren<Animator>(true)) handAnim = own;
            currentBoosterShell = shellTemplate;
        }
    }

    if (handAnim) {
        if (booster.animations)
            handAnim->SetController(booster.animations);
        else
            Log::Line("Booster {}: no hand animations; the hands keep theirs", booster.boosterName);
        handAnim->SetFloat("Attack speed", booster.animationAttackSpeed);
        handAnim->SetFloat("Run speed", booster.animationRunSpeed);
        // A common starting pose; weapon_shot overrides it further down with the booster's
        // position and angles.
        handAnim->transform()->SetLocalPosition(kHandsPosition);
        handAnim->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }

    if (takeAnimation) {
        // Played after the controller is set, so the state is looked up in the new weapon's
        // animations.
        if (handAnim) handAnim->Play("Take Weapon");
        if (player) player->RunIdle();
    }

    switch (currentWeaponMode) {
        case WeaponMode::calculated_throw:
            // Brings back the default hands, speeds and controller in place of the booster's. The
            // second false leaves currentWeaponMode at calculated_throw; the repeated teardown
            // finds no weapon to remove.
            SetDefaultWeapon(false, false);
            break;
        case WeaponMode::weapon_throw:
            if (shellHolder) shellHolder->gameObject()->SetActive(false);
            // Set before SpawnBoosterShell, which reads it. Shoot later throws fresh copies of the
            // same template.
            currentBoosterShell = shellTemplate;
            SpawnBoosterShell();
            break;
        case WeaponMode::weapon_shot:
            if (shellHolder) shellHolder->gameObject()->SetActive(false);
            if (!weaponTemplate) {
                Log::Line("Booster {}: mode weapon_shot has no weapon template",
                          booster.boosterName);
                // The gun is absent, so laser stays null and LaserStart has nothing to switch on.
                break;
            }
            {
                GameObject* weapon = Instantiate(*weaponTemplate, weaponsHolder.get());
                currentWeapon = weapon;
                Transform* muzzle = FindInside(*weapon, kGunMuzzle);
                if (!muzzle)
                    Log::Line("Weapon {}: no transform named \"{}\"; the laser sits at its root",
                              weaponTemplate->path(), kGunMuzzle);
                weaponBulletStart = muzzle ? muzzle : weapon->transform();
                if (LaserPrefab) {
                    // Mounted under the muzzle because the laser casts from its own transform, so
                    // the beam starts there and follows the gun.
                    GameObject* mounted = Instantiate(*LaserPrefab, weaponBulletStart.get());
                    laser = mounted->GetComponentInChildren<Laser>(true);
                } else {
                    Log::Line("WeaponHandler {}: no laser template; the gun cannot fire",
                              gameObject()->name);
                }
                weapon->transform()->SetLocalPosition(glm::vec3(0));
                weapon->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
                weapon->transform()->SetLocalScale(glm::vec3(1));
                // A gun with a model of its own takes the place of the toy blaster in the fist.
                if (weapon->GetComponentInChildren<MeshRenderer>(true)) ShowBuiltInGun(false);
                // Must follow the common pose above, which would otherwise overwrite the gun's
                // placement.
                if (handAnim) {
                    handAnim->transform()->SetLocalPosition(booster.weaponPosition);
                    handAnim->transform()->SetLocalEulerAngles(booster.weaponEuler);
                }
            }
            break;
        // Nothing is left to do here: hands_shot was set up before the switch, and default_throw
        // uses what the teardown restored.
        case WeaponMode::default_throw:
        case WeaponMode::hands_shot:
            break;
    }
    Log::Verbose(fmt::format("weapon mode {}", ModeName(currentWeaponMode)));
}

// Returns to bare hands. Pass changeWeaponMode as false when the caller has already chosen the
// mode. currentBoosterShell is left alone, so Shoot goes on throwing the last template set.
void WeaponHandler::SetDefaultWeapon(bool takeAnimation, bool changeWeaponMode) {
    if (changeWeaponMode) currentWeaponMode = WeaponMode::default_throw;
    TearDownWeapon();
    if (handAnim) {
        handAnim->SetFloat("Attack speed", 2.5f);
        handAnim->SetFloat("Run speed", 1);
        handAnim->transform()->SetLocalPosition(kHandsPosition);
        handAnim->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
        // The controller goes in before the trigger is set, so the trigger reaches the new
        // animations. Without a default set the hands keep the controller they have.
        if (defaultAnimationsSet) handAnim->SetController(defaultAnimationsSet);
        if (takeAnimation) handAnim->SetTrigger("take_weapon");
    }
    if (shellHolder) shellHolder->gameObject()->SetActive(true);
}

// Everything the previous weapon put in the hands goes: the booster object, the gun with its
// laser, a weapon's own hands. The beam is switched off first, and the muzzle goes back to
// the hands' own, so nothing keeps pointing into a gun that is being destroyed.
void WeaponHandler::TearDownWeapon() {
    DisableLaser();
    laser = nullptr;
    if (currentShellBooster) Destroy(currentShellBooster.get());
    currentShellBooster = nullptr;
    // Held in a local because currentWeapon is cleared before the test further down asks whether
    // the hands are inside this weapon.
    GameObject* weapon = currentWeapon.get();
    if (weapon) Destroy(weapon);
    currentWeapon = nullptr;
    weaponBulletStart = authoredBulletStart_;
    ShowBuiltInGun(true);
    // True only after a weapon brought its own hands. They are destroyed separately only if they
    // lie outside the weapon, which has already been destroyed with its children.
    if (handAnim != defaultHands.get()) {
        // A weapon's own hands usually live inside it and go with it.
        if (handAnim && !(weapon && handAnim->transform()->IsChildOf(*weapon->transform())))
            Destroy(handAnim->gameObject());
        handAnim = defaultHands;
        if (defaultHands) defaultHands->gameObject()->SetActive(true);
    }
}

void WeaponHandler::ShowBuiltInGun(bool shown) {
    if (!defaultHands) return;
    defaultHands->gameObject()->VisitHierarchy([shown](GameObject* o) {
        if (o->name == kBuiltInGunMesh || o->name == kBuiltInGunGlow) o->SetActive(shown);
        // Goes on after a match, since the mesh and its glow are separate objects.
        return true;
    });
}

void WeaponHandler::SpawnBoosterShell() {
    if (!currentBoosterShell) {
        Log::Line("WeaponHandler {}: no booster object to hold", gameObject()->name);
        return;
    }
    // The object in the hand is for show; Shoot creates the ones that fly.
    GameObject* held = Instantiate(*currentBoosterShell);
    // Keeping the world pose preserves the object's size under a scaled holder; its position and
    // rotation are then set to the holder's.
    held->transform()->SetParent(weaponsHolder.get(), true);
    held->transform()->SetLocalPosition(glm::vec3(0));
    held->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    currentShellBooster = held;
}

void WeaponHandler::SetShellPrefab(std::shared_ptr<Prefab> skinTemplate) {
    // A null template is ignored, so the object thrown so far remains.
    if (skinTemplate) currentBoosterShell = std::move(skinTemplate);
}

void WeaponHandler::SetShellSettings() {
    const Settings& settings = Settings::GetSettings();
    // Shells thrown by this handler read speedShell as their impulse; delayThrow is the wait that
    // Shoot divides by the attack speed.
    speedShell = settings.shellSpeed;
    delayThrow = settings.delayShoot;
}

// Turns the hands towards lookPoint, which gathers the drag as pitch in x and yaw in y. After a
// release the target holds for about a second, then goes back to zero. Each call moves the anchor
// one smoothed step, so it has to be called each frame, dragging or not.
void WeaponHandler::LocalRotateHands(bool isDrag, glm::vec3 dragDelta) {
    if (isDrag) {
        returnHandsTime = 1;
        const glm::vec3 scaled = dragDelta * Settings::GetSettings().dragSens;
        // A sideways drag gives yaw and an upward one negative pitch: with dragSens 0.1, a delta
        // of (20, 10) adds -1 to x and 2 to y.
        lookPoint += glm::vec2(-scaled.y, scaled.x);
        lookPoint.x = Signed(Utilities::ClampAngle(lookPoint.x, -kPitchLimit, kPitchLimit));
        lookPoint.y = Signed(Utilities::ClampAngle(lookPoint.y, -kYawLimit, kYawLimit));
    } else if (returnHandsTime >= 0) {
        returnHandsTime -= Time::deltaTime;
    } else {
        ResetHands();
    }
    if (!handsAnchor) return;
    const glm::vec3 now = handsAnchor->localEulerAngles();
    // The anchor's angles read back from 0 to 360 while lookPoint is signed. The angle version of
    // the damping takes the short way round, so 350 reaches 5 by turning 15 degrees, not 345 back.
    handsAnchor->SetLocalEulerAngles(
        {Mathf::SmoothDampAngle(now.x, lookPoint.x, localRefVelocityX, 0.1f),
         Mathf::SmoothDampAngle(now.y, lookPoint.y, localRefVelocityY, 0.1f), now.z});
}

void WeaponHandler::ResetHands() {
    // Moves the target alone; the anchor eases there over the following calls of LocalRotateHands.
    lookPoint = glm::vec2(0);
}

// The guards hold back a beam from starting, never from stopping: a beam left on behind a
// revive offer or a fail screen would go on hitting.
void WeaponHandler::LaserStart(bool isHold, glm::vec3 point) {
    if (!isHold) {
        DisableLaser();
        return;
    }
    // These are the guards on starting: canThrow must be set and the player must not be frozen by
    // a pause.
    if (!canThrow || (player && player->Cutscene)) return;
    LaserShoot(point);
}

void WeaponHandler::LaserShoot(glm::vec3 point) {
    (void)point;
    // Can be repeated while the fire is held, because the laser ignores a switch to the state it
    // is already in. Without a gun there is no laser and nothing happens.
    if (laser) laser->ChangeLaserState(true);
}

void WeaponHandler::DisableLaser() {
    if (laser) laser->ChangeLaserState(false);
}

void WeaponHandler::DirectHands(glm::vec3 point) {
    if (!handAnim) return;
    // Measured from where the shot leaves: the laser if there is one, then the muzzle, then this
    // object.
    const glm::vec3 from =
        laser ? laser->transform()->position()
              : (weaponBulletStart ? weaponBulletStart->position() : transform()->position());
    // Points closer than this give no usable direction, so the hands keep their rotation.
    if (glm::length(point - from) < 1e-6f) return;
    handAnim->transform()->SetRotation(LookRotation(point - from));
}

void WeaponHandler::StartShoot(glm::vec3 point) {
    // Tested before the routine starts; the wait between throws is tested inside it.
    if (!canThrow || (player && player->Cutscene)) return;
    if (User::instance && User::instance->gameHasEnded) return;
    StartRoutine(Shoot(point));
}

Routine WeaponHandler::Shoot(glm::vec3 shotTargetPoint) {
    // The attack-speed upgrade shortens the wait between throws; without the upgrade it is 1.
    const std::shared_ptr<Upgrade> upgrade =
        UpgradesUI::instance ? UpgradesUI::instance->GetUpgrade("Attack_speed") : nullptr;
    const float attackSpeed = upgrade ? upgrade->GetUpgradeValue() : 1;
    // shotDelay holds the time of the last throw. With delayThrow 0.5 and an attack speed of 1.25
    // the wait is 0.4 s. Unscaled time keeps it the same when the game is slowed down.
    if (Time::unscaledTime < shotDelay + delayThrow / attackSpeed) co_return;
    if (AudioHandler::instance) AudioHandler::instance->PlayClip("shot");
    // Stamped before the routine waits for a frame, so another call in that gap already meets the
    // delay.
    shotDelay = float(Time::unscaledTime);

    Transform* muzzle = weaponBulletStart ? weaponBulletStart.get() : transform();
    if (handAnim) {
        const glm::vec3 offset = shotTargetPoint - muzzle->position();
        const glm::vec3 direction =
            glm::length(offset) > 1e-6f ? glm::normalize(offset) : glm::vec3(0);
        const float x = handAnim->transform()->InverseTransformDirection(direction).x * 2;
        // Positive sideways aim is doubled once more: a local x of 0.5 gives 1 and then 2, while
        // -0.5 gives -1 and stays. The parameter so runs from -2 to 4.
        handAnim->SetFloat("rotation", x > 0 ? 2 * x : x);
        handAnim->CrossFade("Fire", 0.1f, 0, 0.05f);
        handAnim->SetInteger("Movement", 0);
    }

    co_await Wait::NextFrame();

    // Checked after the wait, as the template may have been set or replaced during that frame.
    if (!currentBoosterShell) {
        Log::Line("WeaponHandler {}: nothing to throw", gameObject()->name);
        co_return;
    }
    // Looked up again because a weapon change during the wait can destroy the muzzle found
    // earlier.
    muzzle = weaponBulletStart ? weaponBulletStart.get() : transform();
    GameObject* thrown =
        Instantiate(*currentBoosterShell, muzzle->position(), glm::quat(1, 0, 0, 0));
    // Both the body and the thrower must be ready before LaunchShell: an impulse does not move a
    // kinematic body, and the shell reads its impulse from the thrower.
    if (auto* body = thrown->GetComponent<Rigidbody>()) body->isKinematic = false;
    if (auto* shell = thrown->GetComponent<Shell>()) shell->thrower = this;
    // Asks for the interface, so objects other than Shell can be thrown as well.
    if (auto* launch = thrown->GetComponent<IShell>())
        launch->LaunchShell(shotTargetPoint);
    else
        Log::Line("Shell {}: nothing on it can be thrown", currentBoosterShell->path());

    // Each throw restarts the 0.45 s before the movement animation returns: throws at 0 and 0.3 s
    // bring it back at 0.75 s, not in the middle of the second.
    resetMovementTween.Kill();
    resetMovementTween =
        Tweens::DelayedCall(
            0.45f,
            [this] {
                // Read when the delay ends, so the hands take up the player's movement of that
                // moment; without a player the value is 1.
                if (handAnim)
                    handAnim->SetInteger("Movement", player ? player->moveAnimationNumber : 1);
            },
            false)
            .SetLink(this);
}

}  // namespace br
