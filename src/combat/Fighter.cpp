/*
 * Drives the player from events and a frame update. InitializeFighter must run before Start: it
 * sets the flag without which Start subscribes to nothing and Update does nothing. From then on a
 * waypoint raised by the route starts a Move routine, which clears the route's onMove on arrival;
 * drags go to the weapon handler; and Update picks a point of interest and turns the camera to it.
 * A strike goes from TakeHit through GetKilled and the revive offer to DeathSequence and OnFail,
 * and the dead, Cutscene and gameHasEnded flags decide what the other methods still do.
 */
#include "combat/Fighter.h"

#include "progression/Booster.h"

#include <fmt/format.h>
#include <cmath>

#include "combat/WeaponHandler.h"
#include "core/AudioHandler.h"
#include "core/NotYetBuilt.h"
#include "core/User.h"
#include "core/UserInput.h"
#include "core/Utilities.h"
#include "enemies/Enemy.h"
#include "enemies/Helicopter.h"
#include "enemies/Hostage.h"
#include "level/FinishCarousel.h"
#include "level/Follow.h"
#include "level/Level.h"
#include "level/Waypoint.h"
#include "level/WaypointsManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Log.h"
#include "platform/util/Rotation.h"
#include "progression/ISkin.h"
#include "progression/UIShop.h"
#include "ui/UIGame.h"
#include "ui/UIManager.h"

namespace br {

namespace {

constexpr float kFinishLookScale = 10;  // a creative stage without a platform looks far ahead

Follow* UserCamera() {
    UIManager* ui = UIManager::instance;
    return ui && ui->userCamera ? ui->userCamera.get() : nullptr;
}

// The flag counts only on a Creative level. On another level, or with no level, the answer is
// false whatever the setting holds, so a negated call such as !CreativeWith(disableFinishPlatform)
// is true there.
bool CreativeWith(bool Level::CreativeLevelSettings::*flag) {
    const Level* level = Level::instance;
    return level && level->levelType == Level::LevelType::Creative &&
           level->creativeLevelSettings.*flag;
}

// Every wave of the route is over; a route without enemy waypoints has none to wait for.
bool AllWavesOver(const WaypointsManager& route) {
    if (route.waypointsEnemies.empty()) return true;
    const Waypoint* last = route.waypointsEnemies.back().get();
    return !last || last->endWaves;
}

}  // namespace

BR_REGISTER_COMPONENT(Fighter, .fields = FieldTable::Of<Fighter>()
                                             .Inherit<Player>()
                                             .Optional("weaponHandler", &Fighter::weaponHandler)
                                             .Add("defaultSkinWeapon", &Fighter::defaultSkinWeapon))

// ---- set-up ----------------------------------------------------------------------------------

void Fighter::InitializeFighter() {
    initialized_ = true;
    additionalTargets.clear();
    if (UIManager* ui = UIManager::instance; ui && ui->shop)
        ui->shop->onItemSelected.SubscribeFor(this, [this](Ref<ISkin> skin, int categoryIndex) {
            EquipSelectedSkin(skin, categoryIndex);
        });
    if (defaultSkinWeapon && weaponHandler)
        weaponHandler->ChangeWeaponMode(*defaultSkinWeapon, false);
    if (User* user = User::instance) {
        user->onGamePaused.SubscribeFor(this, [this] {
            if (Animator* hands = Hands()) hands->speed = 0;
        });
        user->onGameResume.SubscribeFor(this, [this] {
            if (Animator* hands = Hands()) hands->speed = 1;
        });
    }
    RunIdle();
}

void Fighter::RunIdle() {
    // RunIdle can be called again, so the old loop is killed first; otherwise two loops would each
    // fire the Idle trigger.
    if (IdleLoop.IsActive()) IdleLoop.Kill();
    IdleLoop = {};
    if (Animator* hands = Hands()) hands->SetTrigger("Idle");
    // The first Idle trigger goes out at once and the next ones every 15 seconds. Hands() is
    // looked up at each firing, so the loop follows a change of animator.
    IdleLoop = Tweens::DelayedCall(kIdleRepeatSeconds,
                                   [this] {
                                       if (Animator* hands = Hands()) hands->SetTrigger("Idle");
                                   })
                   .SetLoops(-1, LoopType::Restart)
                   .SetLink(this);
    // The subscription is made once however often RunIdle runs. With no User yet the flag stays
    // false, so a later call can still subscribe.
    if (idleCallbackAdded || !User::instance) return;
    idleCallbackAdded = true;
    // When play begins, a trigger not yet consumed is cleared as well as the loop, or the hands
    // could still drop into Idle after the start.
    User::instance->onGameRunned.SubscribeFor(this, [this] {
        if (Animator* hands = Hands()) hands->ResetTrigger("Idle");
        IdleLoop.Kill();
    });
}

void Fighter::Start() {
    // The game manager hands the fighter its game; one it never initialised (a body placed
    // for a test of the route, say) has no level to walk and stays where it is.
    if (!initialized_) {
        Log::Line("{}: no game manager initialised this fighter; it stays idle",
                  gameObject()->name);
        return;
    }
    if (!weaponHandler)
        Log::Line("{}: the fighter has no weaponHandler; it can walk but not aim or fire",
                  gameObject()->name);
    if (!CreativeWith(&Level::CreativeLevelSettings::disableStartCursor)) SetCameraSettings();
    if (weaponHandler) weaponHandler->SetShellSettings();
    User* user = User::instance;
    if (user && user->userInput)
        user->userInput->onDrag.SubscribeFor(
            this, [this](bool isHold, glm::vec2 delta) { OnDrag(isHold, delta); });
    else
        Log::Line("{}: the game has no input component; the player cannot aim", gameObject()->name);
    if (user) user->onGameFinished.SubscribeFor(this, [this] { FadeCrosshair(); });
    WaypointsManager* route = WaypointsManager::instance;
    if (!route) {
        Log::Line("{}: the stage has no route; the fighter stays where it is", gameObject()->name);
        return;
    }
    // Subscribing comes before GetNextWaypoint, so a waypoint raised during that call already
    // finds its listener. Wrapping the pointer in a Ref lets Move notice a waypoint destroyed
    // while it waits.
    route->OnWaypointTrigger.SubscribeFor(
        this, [this](Waypoint* waypoint) { StartRoutine(Move(Ref<Waypoint>(waypoint))); });
    route->GetNextWaypoint();
}

void Fighter::OnDisable() {
    Tweens::KillAll(false);
}

// ---- every frame -----------------------------------------------------------------------------

void Fighter::Update() {
    const User* user = User::instance;
    if (!initialized_ || !user || !user->gameIsRunning || Cutscene) return;
    SearchTarget();
    if (user->gameHasEnded && weaponHandler) weaponHandler->LocalRotateHands(false, glm::vec3(0));
}

void Fighter::OnDrag(bool isHold, glm::vec2 delta) {
    if (!weaponHandler) return;
    const User* user = User::instance;
    // Drags can still arrive after death or the end of the game, so each one switches the laser
    // off instead of aiming. With no User the game counts as not ended.
    if ((user && user->gameHasEnded) || dead) {
        weaponHandler->LaserStart(false, glm::vec3(0));
        return;
    }
    weaponHandler->LocalRotateHands(isHold, glm::vec3(delta, 0));
    weaponHandler->LaserStart(isHold, glm::vec3(delta, 0));
}

// ---- the camera ------------------------------------------------------------------------------

void Fighter::SearchTarget() {
    const WaypointsManager* route = WaypointsManager::instance;
    // Past the last waypoint the search stops and sets no new camera rotation: with 5 waypoints,
    // indexes 0 to 4 search and 5 does not.
    if (!route || route->numberWaypoint >= int(route->waypoints.size())) return;
    Follow* camera = UserCamera();
    if (!camera) return;
    const std::optional<glm::vec3> point = PointOfInterest();
    if (!point) return;
    const glm::vec3 toPoint = *point - camera->transform()->position();
    // Standing on the point gives no direction to look in; keep the last one.
    if (glm::dot(toPoint, toPoint) < 1e-8f) return;
    SetCameraLookAt(glm::normalize(toPoint));
}

// Picks by priority: the carousel on a bonus stage, then the current waypoint's spawn point, alone
// or centred with its hostages, then PointWithoutSpawnPoint. It needs a live route manager, which
// SearchTarget tests before calling.
std::optional<glm::vec3> Fighter::PointOfInterest() {
    if (CreativeWith(&Level::CreativeLevelSettings::isBonusStage)) return FinishCarouselPosition();
    const Waypoint* current = WaypointsManager::instance->currentWaypoint.get();
    if (!current || !current->spawnPoint) return PointWithoutSpawnPoint();
    const glm::vec3 spawn = current->spawnPoint->transform()->position();
    if (!current->findCenterBetweenHostagesAndEnemies) return spawn;
    std::vector<glm::vec3> points;
    for (const Ref<Hostage>& hostage : current->hostages)
        if (hostage) points.push_back(hostage->transform()->position());
    // The spawn point is always added, so the list is never empty even when every hostage ref is
    // gone.
    points.push_back(spawn);
    return Utilities::CenterOfVectors(points);
}

// Falls through in a fixed order: the finish once the waves are over, then a centre of the level's
// targets while additionalTargets has entries, then the centre of the targets nearby, then the
// fight's lookTarget. When none applies nothing is returned, and SearchTarget then leaves the
// camera alone.
std::optional<glm::vec3> Fighter::PointWithoutSpawnPoint() {
    std::erase_if(additionalTargets,
                  [](const Ref<ITargetable>& t) { return !t || !t->CanTakeTarget(); });

    // With no level there are no enemies to look at: an empty registry.
    static const std::vector<Ref<ITargetable>> kNoTargets;
    const std::vector<Ref<ITargetable>>& allTargets =
        Level::instance ? Level::instance->allEnemies : kNoTargets;
    const glm::vec3 from = transform()->position();
    std::vector<Ref<ITargetable>> nearTargets;
    // The distance limit is exclusive: a target 19.9 units away is kept, one at exactly 20 is not.
    for (const Ref<ITargetable>& t : allTargets)
        if (t && t->CanTakeTarget() &&
            glm::distance(t->GetTargetPosition(), from) < kNearTargetDistance)
            nearTargets.push_back(t);

    const WaypointsManager& route = *WaypointsManager::instance;
    if (AllWavesOver(route)) {
        // This holds on every non-creative level too, so those look at the helicopter; without one
        // there is no point and the camera target stays as it is.
        if (!CreativeWith(&Level::CreativeLevelSettings::disableFinishPlatform))
            return HelicopterPosition();
        if (CreativeWith(&Level::CreativeLevelSettings::isBonusStage))
            return FinishCarouselPosition();
        const Waypoint* last = route.waypoints.empty() ? nullptr : route.waypoints.back().get();
        if (!last) return std::nullopt;
        // The scaling is from the world origin: a last waypoint at (0, 0, 30) gives (0, 0, 300),
        // so the view direction changes little as the fighter walks towards it.
        return last->transform()->position() * kFinishLookScale;
    }
    if (!additionalTargets.empty()) return CalculateCenterPoint(allTargets);
    if (!nearTargets.empty()) return CalculateCenterPoint(nearTargets);
    if (const Waypoint* fight = route.GetCurrentEnemyWaypoint()) return fight->lookTarget;
    return std::nullopt;
}

std::optional<glm::vec3> Fighter::FinishCarouselPosition() {
    if (FinishCarousel::instance) return FinishCarousel::instance->transform()->position();
    if (!reportedNoCarousel_) Log::Line("Fighter: no finish carousel to look at on this stage");
    reportedNoCarousel_ = true;
    return std::nullopt;
}

std::optional<glm::vec3> Fighter::HelicopterPosition() {
    const Helicopter* helicopter = Helicopter::instance;
    if (!helicopter) return std::nullopt;
    return helicopter->body ? helicopter->body->transform()->position()
                            : helicopter->transform()->position();
}

std::optional<glm::vec3> Fighter::CalculateCenterPoint(
    const std::vector<Ref<ITargetable>>& targets) {
    glm::vec3 sum(0);
    int count = 0;
    for (const Ref<ITargetable>& t : targets) {
        // Empty refs add to neither sum nor count, so they do not pull the mean towards the
        // origin: x values of 2 and 6 plus one empty ref give 8 / 2 = 4.
        if (!t) continue;
        sum += t->GetTargetPosition();
        ++count;
    }
    if (count == 0) return std::nullopt;
    return sum / float(count);
}

void Fighter::SetCameraLookAt(glm::vec3 direction) {
    const WaypointsManager* route = WaypointsManager::instance;
    Follow* camera = UserCamera();
    if (!route || !camera) return;
    const Waypoint* look = route->lookWaypoint.get();
    // Without a look waypoint the height is Standart. For a direction with angles (-30, 90, 0), Up
    // passes all three, Standart passes (0, 90, 0) and so drops the pitch, and Down leaves the
    // camera's target untouched.
    const Waypoint::HeightLevel height = look ? look->heightLevel : Waypoint::HeightLevel::Standart;
    if (height == Waypoint::HeightLevel::Down) return;
    const glm::vec3 euler = EulerAngles(LookRotation(direction, glm::vec3(0, 1, 0)));
    if (!std::isfinite(euler.x) || !std::isfinite(euler.y) || !std::isfinite(euler.z)) return;
    camera->targetEulerRotation =
        height == Waypoint::HeightLevel::Up ? euler : glm::vec3(0, euler.y, euler.z);
}

void Fighter::SetCameraSettings() {
    const WaypointsManager* route = WaypointsManager::instance;
    const Waypoint* current = route ? route->currentWaypoint.get() : nullptr;
    if (!current || current->enemiesList.empty() || !current->enemiesList.front()) return;
    // The first look goes to the first enemy's "Spine" part of its blob body.
    NotYetBuilt::Report("BlobBody part \"Spine\" for the first camera direction");
}

// ---- walking ---------------------------------------------------------------------------------

Routine Fighter::Move(Ref<Waypoint> waypoint) {
    moveAnimationNumber = 1;
    // The wait comes before the walk: the fighter starts no walk to this waypoint until its waves
    // are over and its hostages free.
    if (waypoint && waypoint->waypointType == Waypoint::Type::Enemy) {
        if (Animator* hands = Hands()) hands->SetInteger("Movement", 1);
        // The ref is copied into the condition and an empty one ends the wait; otherwise a
        // destroyed waypoint would hold the routine forever. That case is then handled below.
        co_await Wait::Until([waypoint] { return !waypoint || waypoint->endWaves; });
        co_await Wait::Until([waypoint] { return !waypoint || waypoint->isHostagesFree; });
    }
    WaypointsManager* route = WaypointsManager::instance;
    if (!waypoint) {
        Log::Line("{}: the waypoint to walk to is gone; the route goes on", gameObject()->name);
        if (route) route->onMove = false;
        co_return;
    }
    Ref<WaypointsManager> routeRef(route);
    auto arrive = [routeRef] {
        if (routeRef) routeRef->onMove = false;
    };
    const glm::vec3 to = waypoint->transform()->position();
    AudioHandler* audio = AudioHandler::instance;
    if (waypoint->isJump) {
        moveAnimationNumber = 3;
        if (Animator* hands = Hands()) hands->SetTrigger("jump");
        if (audio) audio->PlayClip("jump");
        Tweens::Jump(*transform(), to, waypoint->jumpPower, 1, waypoint->delayJump)
            .SetEase(Ease::Linear)
            .OnComplete(arrive);
    } else {
        moveAnimationNumber = 2;
        if (audio) audio->PlayClipLoop("run");
        const Settings* settings = User::instance ? User::instance->settings.get() : nullptr;
        const float speed = settings ? settings->playerMoveSpeed : 0;
        Ref<AudioSource> loop = audio ? audio->soundLoopSource : Ref<AudioSource>();
        auto stopRunning = [arrive, loop] {
            arrive();
            if (loop) loop->Pause();
        };
        if (speed > 0) {
            // As the tween is speed based, the last argument is units per second, not a duration:
            // at speed 4 a walk of 12 units takes 3 seconds.
            Tweens::Move(*transform(), to, speed)
                .SetSpeedBased()
                .SetEase(Ease::Linear)
                .OnComplete(stopRunning);
        } else {
            // A speed of zero would never arrive and hold the route for good.
            Log::Line(
                "Settings: playerMoveSpeed is {} (expected above 0); the fighter steps "
                "straight to {}",
                speed, waypoint->gameObject()->name);
            // No tween runs here to call stopRunning, so it is called by hand; without it the run
            // sound would go on and onMove would stay set.
            transform()->SetPosition(to);
            stopRunning();
        }
    }
    if (Animator* hands = Hands()) hands->SetInteger("Movement", moveAnimationNumber);
}

// ---- being hit -------------------------------------------------------------------------------

void Fighter::TakeHit(Transform* targetHit, Laser* laser, glm::vec3 pointHit, Collider* collider,
                      float damage) {
    (void)targetHit, (void)pointHit, (void)collider, (void)damage;
    // A null laser is what marks an enemy's strike. The damage is ignored: a single strike is
    // enough to reach GetKilled.
    if (!laser) GetKilled();
}

void Fighter::GetKilled() {
    if (dead || Cutscene) return;
    if (weaponHandler) weaponHandler->LaserStart(false, glm::vec3(0));
    if (!User::instance) {
        Log::Line("{}: hit with no game manager to offer a revive", gameObject()->name);
        return;
    }
    Ref<Fighter> self(this);
    // The answer may come after the fighter is gone, hence the Ref. The dead flag is set only when
    // this callback runs, not at the strike.
    User::instance->ShowRevive([self] {
        if (self) self->DeathSequence();
    });
}

void Fighter::DeathSequence() {
    target = nullptr;
    dead = true;
    // The hands keep their world pose when detached. Hands() still finds them through the weapon
    // handler, so OnFail can set its trigger on them.
    if (Animator* hands = Hands()) hands->transform()->SetParent(nullptr, true);
    if (Follow* camera = UserCamera()) {
        camera->Shake(0.3f, 1, 10, 0);
        camera->rotationSmoothDamp = 0.3f;
        Ref<Follow> cameraRef(camera);
        Tweens::DelayedCall(0.2f, [cameraRef] {
            if (cameraRef) cameraRef->eulerOffset.x = -65;
        });
    }
    OnFail();
}

void Fighter::OnFail() {
    FadeCrosshair();
    if (Animator* hands = Hands()) hands->SetTrigger("fail");
    // From here on OnDrag only switches the laser off, and Update feeds the hands a released, zero
    // drag.
    if (User::instance) User::instance->gameHasEnded = true;
}

void Fighter::SetPause(bool state) {
    // Cutscene stops the camera search and makes GetKilled ignore strikes. Move does not read it,
    // so this flag alone does not halt a walk under way.
    Cutscene = state;
    if (!state && weaponHandler) weaponHandler->canThrow = true;
}

// ---- helpers ---------------------------------------------------------------------------------

Animator* Fighter::Hands() const {
    return weaponHandler && weaponHandler->handAnim ? weaponHandler->handAnim.get() : nullptr;
}

// A selected weapon skin (category 0) puts the weapon its item carries (a Booster at additional
// data 1) in the hands, with the take animation; a shell skin (category 1) becomes the thrown
// shell. Until the shop announces a selection the fighter keeps defaultSkinWeapon.
void Fighter::EquipSelectedSkin(Ref<ISkin> skin, int categoryIndex) {
    if (!skin || !weaponHandler) return;
    // Categories other than 0 and 1 fall through and change nothing.
    if (categoryIndex == 0) {
        if (std::shared_ptr<Booster> weapon = skin->GetAdditionalData<Booster>(1))
            weaponHandler->ChangeWeaponMode(*weapon, true);
        else
            Log::Line(
                fmt::format("Fighter: the weapon skin \"{}\" carries no Booster at "
                            "additional data 1; the hands keep their weapon",
                            skin->GetName()));
    } else if (categoryIndex == 1) {
        weaponHandler->SetShellPrefab(skin->GetPrefab());
    }
}

void Fighter::FadeCrosshair() {
    if (UIManager::instance && UIManager::instance->gameModule)
        UIManager::instance->gameModule->FadeCrosshair();
}

}  // namespace br
