#include "enemies/Enemy.h"

#include "core/AudioHandler.h"
#include "core/NotYetBuilt.h"
#include "enemies/AI.h"
#include "level/Level.h"
#include "level/Waypoint.h"
#include "level/WaypointsManager.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

namespace br {

BR_REGISTER_COMPONENT(Enemy, .fields = FieldTable::Of<Enemy>()
                                           .Inherit<Player>()
                                           .Add("enemyType", &Enemy::enemyType)
                                           .Add("animationType", &Enemy::animationType)
                                           .Add("withBat", &Enemy::withBat)
                                           .Add("mainHand", &Enemy::mainHand)
                                           .Add("animSpeedCoeff", &Enemy::animSpeedCoeff)
                                           .Add("moveSpeedCoeff", &Enemy::moveSpeedCoeff)
                                           .Add("maxHP", &Enemy::maxHP)
                                           .Add("currentHP", &Enemy::currentHP)
                                           .Add("pelvis", &Enemy::pelvis)
                                           .Add("aiScript", &Enemy::aiScript))

void Enemy::Awake() {
    connectedWaypoint = GetComponentInParent<Waypoint>(true);
}

glm::vec3 Enemy::GetTargetPosition() const {
    return pelvis ? pelvis->transform()->position() : transform()->position();
}

void Enemy::Dead() {
    if (dead) return;
    dead = true;
    NotYetBuilt("Enemy.DropWeapon");
    if (WaypointsManager::instance)
        WaypointsManager::instance->enemyDead.Raise(connectedWaypoint.get(), this);
    if (AudioHandler::instance) AudioHandler::instance->PlayClip("hit_enemy_1");
    NotYetBuilt("Enemy.DeathFX");
    if (Level::instance) {
        Level::instance->CountEnemyKill(enemyType == EnemyType::bonus);
        Level::instance->RemoveEnemyData(*this);
    }
    onDeadEnemy.Raise();
    StopAllRoutines();
    NotYetBuilt("Enemy body animator trigger _dead");
    Transform* shrink = pelvis ? pelvis->transform() : transform();
    Ref<GameObject> body = gameObject();
    Tweens::Scale(*shrink, glm::vec3(0), 0.12f).OnComplete([body] {
        if (body) body->SetActive(false);
    });
}

}  // namespace br
