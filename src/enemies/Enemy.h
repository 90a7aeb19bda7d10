#pragma once
// A hostile character of an enemy module. Its body is an inflatable blob (BlobLogics); it
// waits until the level runs and the fighter comes near its waypoint, then walks at its target
// (the fighter, or the nearest hostage) under its AI and strikes it once when close enough.
// The laser swells its parts and wears its hit points down; a blob swollen past a threshold
// floats away as a ragdoll and dies when it leaves its zone or stays off-screen. Traps and
// explosions kill it outright through Dead().
//
// Callers: the AI steers it every frame and physics step (Move, CheckFly, Attack,
// RotationToTarget, ChangeMoveDirection, RotateHealthBar); the laser hits it through
// IDamageable; the level counts its kill, recolours it and pauses it with everyone; the route
// hears of its death through its enemy-dead event.
//
// Sections of Enemy.cpp: start-up · activation · movement · strike · hits and death ·
// effects · health bar · setters.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "combat/IDamageable.h"
#include "combat/ITargetable.h"
#include "combat/Player.h"
#include "core/Settings.h"
#include "enemies/EnemyKinds.h"
#include "platform/event/Event.h"
#include "platform/object/Ref.h"
#include "platform/render/Bounds.h"
#include "platform/routine/Routine.h"
#include "platform/util/Color.h"

namespace br {

class AI;
class AnimatorController;
class BlobLogics;
class CanvasGroup;
class Equipmentizer;
class Collider;
class GameObject;
class Image;
class MeshRenderer;
class NavMeshAgent;
class Prefab;
class Projector;
class Rigidbody;
class Slider;
class SmartAI;
class Transform;
class Waypoint;

class Enemy final : public Player, public IDamageable, public ITargetable {
    BR_TYPE(Enemy)
public:
    using EnemyType = br::EnemyType;
    using AnimationType = EnemyAnimationType;
    using MainHand = EnemyMainHand;

    // The blob's summed swelling past which it floats away as a ragdoll.
    static constexpr float kRagdollInflation = 150;
    // Hit points one laser hit takes, whatever damage the beam names.
    static constexpr float kHitDamage = 0.1f;
    static constexpr float kInvisibleSecondsToDie = 1.5f;
    static constexpr glm::vec3 kZoneSize{50, 10, 50};

    // A collider the body gets on one of its model's bones, so the beam can find the part.
    struct PartCollider {
        std::string part;  // the blob part tied to the bone, by its Name
        std::string bone;
        glm::vec3 center{0};
        float radius = 0.2f;
        static const FieldTable& Fields();
    };
    // The nodes of the body's model that the enemy ties itself to when it wakes: the model's
    // tree is built then, so a content file names them instead of pointing at them. A field
    // already pointed at in the file is kept; an empty pelvis name skips the binding. The
    // template's helmet and shield move under the bones named here, their authored pose
    // becoming their place on the bone.
    struct Bones {
        std::string pelvis;
        std::string rightHand;
        std::string leftHand;
        std::string mesh;
        std::string face;
        std::vector<PartCollider> partColliders;
        std::string helmet;
        std::string shield;
        static const FieldTable& Fields();
    };

    EnemyType enemyType = EnemyType::classic;
    AnimationType animationType = AnimationType::Run;
    Event<> onDeadEnemy;
    Event<> onActivateEnemy;
    Event<> onMovingStarted;
    // Armour: each object carries an Armor, which the enemy wakes with its strength.
    bool withShield = false;
    Ref<GameObject> shield;
    int shieldStrenght = 0;
    bool withHelmet = false;
    Ref<GameObject> helmet;
    int helmetStrenght = 0;
    // Skinned pieces worn on the body (a chest plate): bound to the body's bones at start.
    std::vector<Ref<Equipmentizer>> equipment;
    bool withBat = false;
    std::vector<std::shared_ptr<Prefab>> weaponList;
    MainHand mainHand = MainHand::Right;
    Ref<Transform> rightHand;
    Ref<Transform> leftHand;
    Ref<GameObject> bat;
    float animSpeedCoeff = 1;
    float moveSpeedCoeff = 1;
    float maxHP = 100;
    float currentHP = 100;
    float moveSpeedMultiply = 1;
    float moveSpeed = 1.5f;
    Color fullHpColor = Color::white();
    Color halfHpColor = Color::white();
    Color lowHpColor = Color::white();
    glm::vec2 moveDirection{0};
    Ref<Transform> checkGround;
    Ref<Rigidbody> pelvis;
    Ref<MeshRenderer> face;
    Ref<GameObject> graphic;
    Ref<Projector> shadow;
    Ref<Collider> enemyCollider;
    std::vector<std::shared_ptr<AnimatorController>> runAnimators;
    std::vector<std::shared_ptr<AnimatorController>> walkAnimators;
    std::vector<std::shared_ptr<AnimatorController>> bonusStageAnimators;
    Ref<GameObject> healthBar;
    Ref<Slider> healthSlider;
    Ref<CanvasGroup> healthBarCanvasGroup;
    Ref<Image> backgroundColor;
    Ref<Transform> healthBarPosition;
    bool isAttacking = false;  // set by the first strike and never cleared
    Ref<BlobLogics> blobLogics;
    Ref<AI> aiScript;
    Ref<NavMeshAgent> navMeshAgent;
    Ref<SmartAI> smartAI;
    Ref<Waypoint> connectedWaypoint;
    float distanceNearTarget = 2;
    bool canMove = false;
    Ref<GameObject> target;
    Settings::EnemyMaterials enemyMaterialSettings;
    Bounds availableZoneBounds;
    float additionalAnimationSpeed = 0;
    bool movementStarted = false;
    RoutineHandle rotateCor{};  // a chaotic runner's running turn; empty when none
    bool checkIfEnemyInvisible = false;
    float invisibleTime = 0;
    bool weaponDropped = false;
    bool cancelTrigger = false;  // seized by a fan trap
    Settings::DecelerationPresets decelerationPreset;
    int decelerationNum = 0;
    Bones bones;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Start-up steps, in the order Start runs them.
    void GetHPSettings();
    void SetAnimationSettings();
    void SetAnimatorController();
    void EnableArmor();
    void WearEquipment();
    // Copies the material of the preset for this kind and the level's location, or of
    // `customPreset` (the level's creative colours) when one is given.
    void SetMaterial(const Settings::EnemyMaterials* customPreset);
    Routine OnEnableInit();

    // Steering, called by the AI.
    void Move();
    void CheckFly();
    bool OnGround() const;
    Routine RotationToTarget();
    Routine ChangeMoveDirection(glm::vec3 targetPosition);
    static glm::vec3 GetRandomPositionInCircle(float radius, glm::vec3 startPos);
    float GetDistanceToTarget() const;
    void SetTarget(Ref<GameObject> selectedTarget);
    // An empty marker at the point; destroyed after `lifeTime` seconds unless it is -1.
    void SetTarget(glm::vec3 spawnPosition, float lifeTime);
    void SetDistangeNearTarget(float distance) { distanceNearTarget = distance; }
    void SetMoveSpeed(float speed) { moveSpeed = speed; }
    void SetAnimationSpeed(float speed);

    // The single strike; the AI runs it on itself, so the enemy's own routines stopping on
    // death does not cut it short (it checks `dead` after its wind-up).
    Routine Attack(float delay);

    void TakeHit(Transform* targetHit, Laser* laser, glm::vec3 pointHit, Collider* collider,
                 float damage) override;
    void CheckDestroy();
    // Once only: the route hears of it, the level counts it, and the body goes.
    void Dead() override;
    void SetPause(bool state) override;

    void HitFX(glm::vec3 position, glm::vec3 offset);
    void CriticalHitFX(glm::vec3 position, glm::vec3 offset);
    void CreateHitFX(int index, glm::vec3 position, glm::vec3 offset, bool setColor);
    void DeathFX(glm::vec3 position);
    void DropWeapon();
    void EnableFace(bool state);

    void RotateHealthBar();
    void UpdateHealthBarSlider();
    void SetHealthBarState(bool state);

    void GetDecelerationPreset();
    void DecelerationSpeed(float animValue, float moveValue, float value);

    bool CanTakeTarget() const override { return !dead; }
    glm::vec3 GetTargetPosition() const override;
    EnemyType GetEnemyType() const override { return enemyType; }

    // The preset's animation speed chosen at start (a bonus enemy of a default level walks
    // like a classic one).
    float presetAnimSpeed() const { return presetAnimSpeed_; }

private:
    void BindBody();
    void OnRagdollEnabled();
    // Wakes the piece's Armor with its strength; false (with a line) when there is none.
    bool WearArmor(GameObject* piece, int strength, const char* flag, const char* field);
    // A shield is held by the right hand through the animator's IK pass.
    void HoldShield();
    void PlaceWeapon(int index);
    Transform* HandFor(MainHand hand) const;

    float presetAnimSpeed_ = 0;
    bool started_ = false;
};

}  // namespace br
