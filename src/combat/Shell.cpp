/*
 * Launches a thrown object and ends its flight at the first contact that passes the hit mask.
 * LaunchShell detaches it, gives it an impulse and starts the lifetime timer; Update and
 * FixedUpdate then record the path and the points just ahead. The collision and trigger callbacks
 * all lead through Hit to DisableShell, which sets isCollision, the flag that makes later
 * callbacks and recording stop. The switched-off object stays until the timer destroys it.
 */
#include "combat/Shell.h"

#include <cmath>

#include "combat/Fighter.h"
#include "combat/WeaponHandler.h"
#include "core/AudioHandler.h"
#include "core/Settings.h"
#include "core/User.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Random.h"
#include "platform/util/Rotation.h"

namespace br {

BR_REGISTER_COMPONENT(Shell, .fields = FieldTable::Of<Shell>()
                                           .Optional("graphic", &Shell::graphic)
                                           .Optional("rg", &Shell::rg)
                                           .Optional("trailFX", &Shell::trailFX)
                                           .Add("oneShot", &Shell::oneShot)
                                           .Add("damage", &Shell::damage)
                                           .Add("trailColor", &Shell::trailColor)
                                           .Add("changeShellColor", &Shell::changeShellColor)
                                           .Add("shellColor", &Shell::shellColor))

void Shell::Start() {
    if (trailFX) trailFX->startColor = trailColor;
    if (changeShellColor && graphic)
        if (auto* renderer = graphic->GetComponentInChildren<Renderer>())
            if (Material* material = renderer->material()) material->color = shellColor;
}

void Shell::LaunchShell(glm::vec3 positionToWorld) {
    const float size = Settings::GetSettings().shellSize;
    transform()->SetLocalScale(glm::vec3(0.1f));
    Tweens::Scale(*transform(), size, 0.1f).SetLink(this);
    if (AudioHandler::instance)
        AudioHandler::instance->PlayClip("knife_throw_" + std::to_string(Random::Range(1, 3)));
    // Detached with its world pose kept, so the hand's further movement does not carry the shell
    // along.
    transform()->SetParent(nullptr, true);

    // A target at the shell's own position gives no direction; it then only spins.
    const glm::vec3 offset = positionToWorld - transform()->position();
    const float length = glm::length(offset);
    const glm::vec3 direction = length > 1e-6f ? offset / length : glm::vec3(0);
    if (length > 1e-6f) transform()->SetRotation(LookRotation(direction));
    if (rg) {
        // An impulse is divided by the body's mass: 20 on a mass of 2 adds 10 units a second.
        rg->AddForce(direction * ThrowImpulse(), ForceMode::Impulse);
        rg->AddTorque(
            glm::vec3(Random::Range(0, 360), Random::Range(0, 360), Random::Range(0, 360)));
    }
    // Stays zero before a launch and for a target at the shell's own position; FixedUpdate then
    // skips its cast, which needs a direction.
    shellDirection = direction;
    DestroyShellOnTimer(kLifetime);
}

void Shell::Update() {
    if (!isCollision) positionPoints.push_back(transform()->position());
}

void Shell::FixedUpdate() {
    if (isCollision || shellDirection == glm::vec3(0)) return;
    for (const RaycastHit& hit : Physics::RaycastAll(transform()->position(), shellDirection,
                                                     kLookAhead, Settings::GetSettings().hitMask))
        rayCastPoint.push_back(hit.point);
}

void Shell::OnCollisionEnter(const Collision& collision) {
    if (isCollision || !collision.gameObject) return;
    // Noted before the mask test, so touching the bounce layer counts even when that layer is
    // outside the mask and the shell flies on.
    if (collision.gameObject->layer() == kBounceLayer) isBounced = true;
    if (!InHitMask(*collision.gameObject)) return;
    // Falls back to the shell's own position when the collision reports no contact point.
    const glm::vec3 point =
        collision.contacts.empty() ? transform()->position() : collision.contacts[0].point;
    Hit(collision.gameObject, point, TriggerType::Enter, collision.collider);
}

void Shell::OnTriggerEnter(Collider& other) {
    if (isCollision || !InHitMask(*other.gameObject())) return;
    // Update last recorded a point on the previous frame or earlier, so the present position is
    // added for LastPosition to return.
    positionPoints.push_back(transform()->position());
    Hit(other.gameObject(), LastPosition(), TriggerType::Enter, &other);
}

void Shell::OnTriggerStay(Collider& other) {
    if (isCollision || !InHitMask(*other.gameObject())) return;
    Hit(other.gameObject(), LastPosition(), TriggerType::Stay, &other);
}

void Shell::OnTriggerExit(Collider& other) {
    if (isCollision || !InHitMask(*other.gameObject())) return;
    // The shell has already left the collider, so the nearest point on it stands for the point of
    // contact.
    Hit(other.gameObject(), other.ClosestPoint(transform()->position()), TriggerType::Exit, &other);
}

void Shell::Hit(GameObject* target, glm::vec3 point, TriggerType triggerType, Collider* collider) {
    (void)target, (void)point, (void)triggerType, (void)collider;
    DisableShell();
}

void Shell::DisableShell() {
    // The trail is detached before the object goes inactive; as a child it would vanish along with
    // the shell.
    if (trailFX) {
        trailFX->Stop();
        // The trail fades where it is; it goes once its last particle has lived out.
        trailFX->transform()->SetParent(nullptr, true);
        Destroy(trailFX->gameObject(), trailFX->startLifetime.y);
    }
    gameObject()->SetActive(false);
    isCollision = true;
}

void Shell::DestroyShellOnTimer(float seconds) {
    // A second call replaces the first timer, so the lifetime counts from the latest call. The
    // timer is tied to destruction, not to deactivation, because a shell that has hit something is
    // inactive and still has to be removed.
    deathTween.Kill();
    deathTween = Tweens::DelayedCall(
                     seconds, [this] { Destroy(gameObject()); }, false)
                     .SetLink(this, LinkBehaviour::KillOnDestroy);
}

void Shell::OnDestroy() {
    // Tweens on this transform or object must not run on after both are gone.
    Tweens::Kill(*transform());
    Tweens::Kill(*gameObject());
    deathTween.Kill();
}

bool Shell::InHitMask(const GameObject& other) {
    // Bit n of the mask stands for layer n. For layer 9, a mask of 512 shifts to 1 and passes,
    // while 256 shifts to 0 and does not.
    return (Settings::GetSettings().hitMask >> other.layer()) & 1u;
}

glm::vec3 Shell::LastPosition() const {
    return positionPoints.empty() ? transform()->position() : positionPoints.back();
}

float Shell::ThrowImpulse() const {
    // The actual thrower comes first, then the user's fighter, then the tuning asset, so a shell
    // launched without a thrower still gets an impulse.
    if (thrower) return thrower->speedShell;
    User* user = User::instance;
    if (user && user->fighter && user->fighter->weaponHandler)
        return user->fighter->weaponHandler->speedShell;
    return Settings::GetSettings().shellSpeed;
}

}  // namespace br
