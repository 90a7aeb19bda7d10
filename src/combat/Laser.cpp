/*
 * Casts a thin sphere ahead of the laser on each physics step and uses that one result to place
 * the crosshair, deal damage, pace the haptics and stretch the beam. ChangeLaserState is the
 * switch: it spawns or destroys the visuals, and FixedUpdate reads enableLaser to choose between
 * aiming and firing. The cast starts at the laser's own transform, while the aim for a miss comes
 * from the muzzle the user's weapon handler holds, so the two agree when the laser is mounted on
 * that muzzle.
 */
#include "combat/Laser.h"

#include <cmath>

#include "combat/Fighter.h"
#include "combat/IDamageable.h"
#include "combat/WeaponHandler.h"
#include "core/Settings.h"
#include "core/User.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/physics/Physics.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/scene/Instantiate.h"
#include "platform/services/Haptics.h"
#include "platform/time/Time.h"
#include "ui/UIGame.h"
#include "ui/UIManager.h"

namespace br {

namespace {
std::optional<std::string> ExpectPrefab(const std::shared_ptr<Prefab>& p, const char* what) {
    if (!p) return std::string(what);
    return std::nullopt;
}
}  // namespace

BR_REGISTER_COMPONENT(
    Laser,
    .fields = FieldTable::Of<Laser>()
                  .Add("enableLaser", &Laser::enableLaser)
                  .Add("damage", &Laser::damage)
                  .Add("beamLineRendererPrefab", &Laser::beamLineRendererPrefab)
                  .Add("beamStartPrefab", &Laser::beamStartPrefab)
                  .Add("beamEndPrefab", &Laser::beamEndPrefab)
                  .Add("beamEndOffset", &Laser::beamEndOffset)
                  .Add("textureScrollSpeed", &Laser::textureScrollSpeed)
                  .Add("textureLengthScale", &Laser::textureLengthScale)
                  .Add("tapticDelay", &Laser::tapticDelay)
                  .Check("beamLineRendererPrefab",
                         [](const Laser& l) {
                             return ExpectPrefab(l.beamLineRendererPrefab, "a beam line template");
                         })
                  .Check("beamStartPrefab",
                         [](const Laser& l) {
                             return ExpectPrefab(l.beamStartPrefab, "a start flare template");
                         })
                  .Check("beamEndPrefab",
                         [](const Laser& l) {
                             return ExpectPrefab(l.beamEndPrefab, "an end flare template");
                         })
                  .Check("textureLengthScale", [](const Laser& l) {
                      // ShootBeamInDir divides the beam's length by this value, so zero would
                      // leave the texture scale without a finite value.
                      return l.textureLengthScale > 0
                                 ? std::nullopt
                                 : std::optional<std::string>("a length above 0");
                  }))

void Laser::OnEnable() {
    Transform& muzzle = Muzzle();
    UpdateCrossHair(muzzle.position() + kAimDistance * muzzle.forward());
}

void Laser::FixedUpdate() {
    Transform& muzzle = Muzzle();
    // The aim for a miss. It lies at twice the cast's range, 100 against 50.
    glm::vec3 aim = muzzle.position() + kAimDistance * muzzle.forward();
    const glm::vec3 origin = transform()->position();
    const glm::vec3 forward = transform()->forward();
    std::optional<glm::vec3> hitPoint;

    RaycastHit hit;
    if (Physics::SphereCast(origin, kRadius, forward, hit, kRange,
                            Settings::GetSettings().hitMask)) {
        // Switched off, the laser still aims but must not deal damage, tick or draw, so a hit ends
        // the step here.
        if (!enableLaser) {
            UpdateCrossHair(hit.point);
            return;
        }
        aim = hit.point;
        Hit(hit.gameObject, hit.point, hit.collider);
        // The delay runs down only during contact. With 0.02 s steps, a tick sets it to 0.1 and
        // about five more steps of contact pass before the next tick; off target it keeps its
        // value.
        if (tapticDelay <= 0) {
            tapticDelay = kTapticInterval;
            Haptics::LightImpact();
        } else {
            tapticDelay -= Time::fixedDeltaTime;
        }
        hitPoint = hit.point;
    }
    if (enableLaser) {
        // With beamEndOffset 1, a hit 10 units straight ahead draws the beam to 9. A miss draws it
        // kAimDistance long, further than it can hit.
        const glm::vec3 end =
            hitPoint ? *hitPoint - beamEndOffset * forward : origin + kAimDistance * forward;
        ShootBeamInDir(origin, forward, end);
    }
    UpdateCrossHair(aim);
}

// A laser that goes away while firing takes its beam with it: the end flare hangs free in the
// world and would stay there otherwise.
void Laser::OnDisable() {
    ChangeLaserState(false);
}

// Called once per physics step of contact, so the damage rate follows the step rate: damage 1 at
// 50 steps a second is handed over 50 times. The search goes upwards so that a collider on a limb
// reaches the character that owns it.
void Laser::Hit(GameObject* target, glm::vec3 point, Collider* collider) {
    if (!target) return;
    if (auto* damageable = target->GetComponentInParent<IDamageable>())
        damageable->TakeHit(target->transform(), this, point, collider, damage);
}

// Acts on a change of state alone, so a caller may repeat the same value while firing without
// spawning a second set of visuals.
void Laser::ChangeLaserState(bool enabled) {
    if (enabled == enableLaser) return;
    if (!enabled) {
        enableLaser = false;
        DestroyVisuals();
        return;
    }
    enableLaser = true;
    auto spawn = [](const std::shared_ptr<Prefab>& prefab) -> GameObject* {
        return prefab ? Instantiate(*prefab, glm::vec3(0), glm::quat(1, 0, 0, 0)) : nullptr;
    };
    GameObject* start = spawn(beamStartPrefab);
    GameObject* end = spawn(beamEndPrefab);
    GameObject* ray = spawn(beamLineRendererPrefab);
    beamStart = start;
    beamEnd = end;
    beam = ray;
    // The start flare and the line move with the laser as its children; the end flare gets no
    // parent because it belongs at the hit point.
    if (start) {
        start->transform()->SetParent(transform());
        start->transform()->SetLocalScale(glm::vec3(0.3f));
    }
    if (end) end->transform()->SetLocalScale(glm::vec3(0.4f));
    if (ray) {
        ray->transform()->SetParent(transform());
        ray->transform()->SetLocalPosition(glm::vec3(0));
        line = ray->GetComponent<LineRenderer>();
    }
    // The visuals spawn at the world origin, so they are placed now and not left there until the
    // next physics step.
    const glm::vec3 origin = transform()->position();
    ShootBeamInDir(origin, transform()->forward(), origin + kAimDistance * transform()->forward());
}

void Laser::ShootBeamInDir(glm::vec3 start, glm::vec3 dir, glm::vec3 end) {
    (void)dir;
    if (beamStart) beamStart->transform()->SetPosition(start);
    if (beamEnd) beamEnd->transform()->SetPosition(end);
    if (line && beam) {
        // Point 1 is the far end, stored in the beam object's own space; point 0 stays as the
        // template has it.
        if (line->positionCount() < 2) line->SetPositionCount(2);
        line->SetPosition(1, beam->transform()->InverseTransformPoint(end));
    }
    if (beamStart && beamEnd) {
        beamStart->transform()->LookAt(end);
        beamEnd->transform()->LookAt(start);
    }
    if (!line) return;
    Material* material = line->material();
    if (!material) return;
    // A 9 unit beam with textureLengthScale 3 shows three repeats, so the pattern keeps its size
    // as the beam's length changes.
    material->mainTextureScale = {glm::distance(start, end) / textureLengthScale, 1};
    // The texture repeats, so the offset is kept within one repeat: a beam held for minutes
    // would otherwise lose the precision its scroll needs.
    const float offset = material->mainTextureOffset.x - Time::deltaTime * textureScrollSpeed;
    // Taking off the floor wraps negative values too: 0.1 - 0.016 * 8 = -0.028 becomes 0.972.
    material->mainTextureOffset.x = offset - std::floor(offset);
}

Transform& Laser::Muzzle() const {
    User* user = User::instance;
    if (user && user->fighter && user->fighter->weaponHandler &&
        user->fighter->weaponHandler->weaponBulletStart)
        return *user->fighter->weaponHandler->weaponBulletStart;
    return *transform();
}

void Laser::UpdateCrossHair(glm::vec3 worldPosition) {
    crossHairPosition = worldPosition;
    if (UIManager::instance && UIManager::instance->gameModule)
        UIManager::instance->gameModule->UpdateCrossHair(worldPosition);
}

void Laser::DestroyVisuals() {
    for (Ref<GameObject>* visual : {&beamStart, &beamEnd, &beam}) {
        if (*visual) Destroy(visual->get());
        *visual = nullptr;
    }
    line = nullptr;
}

}  // namespace br
