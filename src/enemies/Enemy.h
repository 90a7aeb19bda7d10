#pragma once
// A hostile character of an enemy module. This much of it is what the level and the route
// count on: its kind, the arrangement a waypoint's saved settings give it, its waypoint, and
// the death that counts the kill with the level and tells the route.

#include "combat/ITargetable.h"
#include "combat/Player.h"
#include "enemies/EnemyKinds.h"
#include "platform/event/Event.h"
#include "platform/object/Ref.h"

namespace br {

class GameObject;
class Rigidbody;
class Waypoint;
class AI;

class Enemy final : public Player, public ITargetable {
    BR_TYPE(Enemy)
public:
    using EnemyType = br::EnemyType;
    using AnimationType = EnemyAnimationType;
    using MainHand = EnemyMainHand;

    EnemyType enemyType = EnemyType::classic;
    AnimationType animationType = AnimationType::Run;
    Event<> onDeadEnemy;
    Event<> onActivateEnemy;
    Event<> onMovingStarted;
    bool withBat = false;
    MainHand mainHand = MainHand::Right;
    float animSpeedCoeff = 1;
    float moveSpeedCoeff = 1;
    float maxHP = 100;
    float currentHP = 100;
    Ref<Rigidbody> pelvis;
    Ref<AI> aiScript;
    Ref<Waypoint> connectedWaypoint;
    bool canMove = false;
    Ref<GameObject> target;
    bool movementStarted = false;

    void Awake() override;

    // Once only: the route hears of it, the level counts it, and the body goes.
    void Dead() override;

    bool CanTakeTarget() const override { return !dead; }
    glm::vec3 GetTargetPosition() const override;
    EnemyType GetEnemyType() const override { return enemyType; }
};

}  // namespace br
