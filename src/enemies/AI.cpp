#include "enemies/AI.h"

#include <glm/gtc/quaternion.hpp>

#include "combat/Fighter.h"
#include "core/Settings.h"
#include "core/User.h"
#include "core/Utilities.h"
#include "enemies/Enemy.h"
#include "enemies/SmartAI.h"
#include "level/Waypoint.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/util/Log.h"
#include "platform/util/Rotation.h"

namespace br {

BR_REGISTER_COMPONENT(AI, .fields = FieldTable::Of<AI>()
                                        .Optional("host", &AI::host)
                                        .Add("chaoticRun", &AI::chaoticRun)
                                        .Add("rangeChaoticMove", &AI::rangeChaoticMove)
                                        .Add("findHostage", &AI::findHostage)
                                        .Add("isStatic", &AI::isStatic)
                                        .Add("distanceFindPlayer", &AI::distanceFindPlayer))

namespace {
constexpr float kChaoticRange = 4;

Fighter* TheFighter() {
    return User::instance ? User::instance->fighter.get() : nullptr;
}
}  // namespace

void AI::Start() {
    // An AI sits on its enemy; content that leaves the host out means that one.
    if (!host) host = GetComponent<Enemy>();
    if (!host) {
        Log::Warning("{}: AI has no enemy to drive", name());
        SetEnabled(false);
        return;
    }
    home_ = host->transform()->position();
    if (host->smartAI) host->smartAI->InitializeAI();
    if (User::instance && User::instance->settings && User::instance->settings->disableHostage)
        findHostage = false;

    if (chaoticRun) {
        StartChaoticRun();
    } else if (!findHostage) {
        // A hostage hunter is given its hostage and its distance when it activates.
        if (Fighter* fighter = TheFighter()) host->target = fighter->gameObject();
        host->distanceNearTarget = kFighterStopDistance;
    }

    if (Fighter* fighter = TheFighter()) {
        const glm::vec3 at = fighter->transform()->position();
        host->transform()->LookAt({at.x, transform()->position().y, at.z});
    }
}

void AI::StartChaoticRun() {
    if (host->navMeshAgent) host->navMeshAgent->SetEnabled(true);
    rangeChaoticMove = kChaoticRange;
    if (!User::instance) {
        Log::Warning("{}: a chaotic runner with no game manager to start it", name());
        return;
    }
    // Runners set off when the level runs, before the fighter comes near.
    User::instance->onGameRunned.SubscribeFor(this, [this] {
        if (!host || host->dead) return;
        if (host->navMeshAgent) host->navMeshAgent->SetEnabled(true);
        host->StartRoutine(host->ChangeMoveDirection(NextChaoticPoint()));
    });
}

glm::vec3 AI::NextChaoticPoint() const {
    glm::vec3 centre = home_;
    if (host && host->connectedWaypoint) {
        const Waypoint& waypoint = *host->connectedWaypoint;
        centre = waypoint.spawnPoint ? waypoint.spawnPoint->transform()->position()
                                     : waypoint.transform()->position();
    }
    return Enemy::GetRandomPositionInCircle(rangeChaoticMove, centre);
}

void AI::Update() {
    if (isStatic || !host || host->dead) return;
    if (chaoticRun) {
        if (!host->rotateCor) host->rotateCor = StartRoutine(host->RotationToTarget());
    } else {
        // A destroyed hostage or marker reads as no target at all.
        if (!host->target) return;
        TurnTowardsTarget();
    }
    host->RotateHealthBar();
    if (host->smartAI) host->smartAI->MoveAlongPath();
}

void AI::TurnTowardsTarget() {
    Rigidbody* body = host->rg.get();
    if (!body) return;
    const glm::vec3 to = host->target->transform()->position() - transform()->position();
    const glm::vec3 flat(to.x, 0, to.z);
    // Straight above or below there is no heading to turn to.
    if (glm::dot(flat, flat) < 1e-8f) return;
    // The rate starts from rest every frame, so each frame closes a share of the remaining
    // angle that depends on the frame time alone.
    glm::vec4 rate(0);
    Transform* turned = body->transform();
    turned->SetRotation(Utilities::QuaternionSmoothDamp(
        turned->rotation(), LookRotation(glm::normalize(flat)), rate, kTurnSmoothTime));
}

void AI::FixedUpdate() {
    Behaviour();
}

void AI::Behaviour() {
    if (isStatic || !host || host->dead) return;
    host->CheckFly();
    if (!chaoticRun && host->target && host->GetDistanceToTarget() <= host->distanceNearTarget)
        StartRoutine(host->Attack(kAttackDelay));  // lets only the first strike through
    if (User::instance && User::instance->gameIsRunning && host->canMove) host->Move();
}

void AI::OnDisable() {
    // The turn ran on this component and has stopped with it; the next one starts afresh.
    if (host) host->rotateCor = {};
}

}  // namespace br
