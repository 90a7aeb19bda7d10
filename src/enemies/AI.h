#pragma once
// How an enemy picks its way. Three kinds, by the flags the level sets:
//   - fighter chasers (no flag): turn towards the fighter and strike within 2 units;
//   - hostage hunters (findHostage): the same towards the hostage the enemy picks when it
//     activates;
//   - chaotic runners (chaoticRun): wander between random points round their waypoint's spawn
//     point along navigation-mesh paths, turning towards the path over a second at a time;
//     they never stop and never strike.
// The AI only turns the enemy; the enemy walks along its own forward direction (Enemy::Move),
// which the AI calls every physics step.

#include <glm/glm.hpp>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class Enemy;

class AI final : public Component {
    BR_TYPE(AI)
public:
    Ref<Enemy> host;
    bool chaoticRun = false;     // run about between random points and never strike
    float rangeChaoticMove = 3;  // radius of the wandering circle; 4 once a runner starts
    bool findHostage = false;    // walk at the nearest hostage instead of the fighter
    bool isStatic = false;       // does nothing at all
    float distanceFindPlayer = 15;

    static constexpr float kFighterStopDistance = 2;
    static constexpr float kTurnSmoothTime = 0.14f;
    static constexpr float kAttackDelay = 0.75f;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;

    // The physics step: in-air check, the strike when close, the walk.
    void Behaviour();
    // Where a runner heads next: a random point round its waypoint's spawn point (the
    // waypoint itself without one, where the enemy started without a waypoint).
    glm::vec3 NextChaoticPoint() const;

private:
    void StartChaoticRun();
    void TurnTowardsTarget();

    glm::vec3 home_{0};  // where the enemy stood at start: the centre without a waypoint
};

}  // namespace br
