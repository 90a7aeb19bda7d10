/*
 * Runs an enemy from spawn to death. Awake binds the bones of its model, Start applies the tuning
 * in Settings and starts a routine that waits for the game and the fighter before raising
 * onActivateEnemy. Beam hits come in through TakeHit, which drains hit points and feeds
 * BlobLogics; enough swelling turns the body into a ragdoll, and from then on the pelvis, not the
 * root, tells where the enemy is. Death by hits, by leaving the zone or by staying out of sight
 * ends in Dead, which runs once.
 */
#include "enemies/Enemy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "combat/Equipmentizer.h"
#include "combat/Fighter.h"
#include "combat/IKHand.h"
#include "core/AudioHandler.h"
#include "core/User.h"
#include "core/Utilities.h"
#include "enemies/AI.h"
#include "enemies/Armor.h"
#include "enemies/BlobLogics.h"
#include "enemies/SmartAI.h"
#include "level/Level.h"
#include "level/Waypoint.h"
#include "level/WaypointsManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/content/Prefab.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Projector.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Instantiate.h"
#include "platform/services/Haptics.h"
#include "platform/time/Time.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"

namespace br {

BR_REGISTER_COMPONENT(Enemy,
                      .fields = FieldTable::Of<Enemy>()
                                    .Inherit<Player>()
                                    .Add("enemyType", &Enemy::enemyType)
                                    .Add("animationType", &Enemy::animationType)
                                    .Add("withShield", &Enemy::withShield)
                                    .Optional("shield", &Enemy::shield)
                                    .Add("shieldStrenght", &Enemy::shieldStrenght)
                                    .Add("withHelmet", &Enemy::withHelmet)
                                    .Optional("helmet", &Enemy::helmet)
                                    .Add("helmetStrenght", &Enemy::helmetStrenght)
                                    .Add("equipment", &Enemy::equipment)
                                    .Add("withBat", &Enemy::withBat)
                                    .Add("weaponList", &Enemy::weaponList)
                                    .Add("mainHand", &Enemy::mainHand)
                                    .Optional("rightHand", &Enemy::rightHand)
                                    .Optional("leftHand", &Enemy::leftHand)
                                    .Add("animSpeedCoeff", &Enemy::animSpeedCoeff)
                                    .Add("moveSpeedCoeff", &Enemy::moveSpeedCoeff)
                                    .Add("maxHP", &Enemy::maxHP)
                                    .Add("currentHP", &Enemy::currentHP)
                                    .Add("moveSpeedMultiply", &Enemy::moveSpeedMultiply)
                                    .Add("moveSpeed", &Enemy::moveSpeed)
                                    .Add("fullHpColor", &Enemy::fullHpColor)
                                    .Add("halfHpColor", &Enemy::halfHpColor)
                                    .Add("lowHpColor", &Enemy::lowHpColor)
                                    .Optional("checkGround", &Enemy::checkGround)
                                    .Optional("pelvis", &Enemy::pelvis)
                                    .Optional("face", &Enemy::face)
                                    .Optional("graphic", &Enemy::graphic)
                                    .Optional("shadow", &Enemy::shadow)
                                    .Optional("enemyCollider", &Enemy::enemyCollider)
                                    .Add("runAnimators", &Enemy::runAnimators)
                                    .Add("walkAnimators", &Enemy::walkAnimators)
                                    .Add("bonusStageAnimators", &Enemy::bonusStageAnimators)
                                    .Optional("healthBar", &Enemy::healthBar)
                                    .Optional("healthSlider", &Enemy::healthSlider)
                                    .Optional("healthBarCanvasGroup", &Enemy::healthBarCanvasGroup)
                                    .Optional("backgroundColor", &Enemy::backgroundColor)
                                    .Optional("healthBarPosition", &Enemy::healthBarPosition)
                                    .Optional("blobLogics", &Enemy::blobLogics)
                                    .Optional("aiScript", &Enemy::aiScript)
                                    .Optional("navMeshAgent", &Enemy::navMeshAgent)
                                    .Optional("smartAI", &Enemy::smartAI)
                                    .Add("distanceNearTarget", &Enemy::distanceNearTarget)
                                    .Add("decelerationNum", &Enemy::decelerationNum)
                                    .Add("bones", &Enemy::bones))

namespace {

// Gives a borrowed pointer, or null while there is no User or it has no settings. Callers check
// for null and then keep their authored values or skip the effect.
const Settings* GameSettings() {
    return User::instance && User::instance->settings ? User::instance->settings.get() : nullptr;
}

// Without a Level the stage counts as an ordinary one.
bool BonusStage() {
    return Level::instance && Level::instance->creativeLevelSettings.isBonusStage;
}

// Searches depth first and tests the root itself before its children, so with repeated names the
// first one met on the way down wins. A null root gives null.
Transform* FindDeep(Transform* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->gameObject()->name == name) return root;
    for (Transform* child : root->children())
        if (Transform* found = FindDeep(child, name)) return found;
    return nullptr;
}

// The result points into the list, so it holds only as long as the list is left unchanged. An
// empty list gives null and leaves index untouched.
template <class T>
const T* PickRandom(const std::vector<T>& list, int* index = nullptr) {
    if (list.empty()) return nullptr;
    const int i = Random::Range(0, int(list.size()));
    if (index) *index = i;
    return &list[size_t(i)];
}

}  // namespace

// The table is built on the first call and kept by the static pointer, which is what keeps the
// returned reference valid afterwards.
const FieldTable& Enemy::Bones::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<Bones>()
            .Add("pelvis", &Bones::pelvis)
            .Add("rightHand", &Bones::rightHand)
            .Add("leftHand", &Bones::leftHand)
            .Add("mesh", &Bones::mesh)
            .Add("face", &Bones::face)
            .Add("partColliders", &Bones::partColliders)
            .Add("helmet", &Bones::helmet)
            .Add("shield", &Bones::shield);
    return *table;
}

const FieldTable& Enemy::PartCollider::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<PartCollider>()
            .Add("part", &PartCollider::part)
            .Add("bone", &PartCollider::bone)
            .Add("center", &PartCollider::center)
            .Add("radius", &PartCollider::radius);
    return *table;
}

// ---- start-up ------------------------------------------------------------------------------

void Enemy::Awake() {
    connectedWaypoint = GetComponentInParent<Waypoint>(true);
    BindBody();
}

// Fills in what the model's nodes provide: mesh, pelvis, hands, face, colliders, armour mounts and
// blob parts. References that are already set are kept, so authored links win over names. A name
// that finds no node is logged and that piece stays unset. The mesh has to come first, because its
// root bone decides where the other names are looked up.
void Enemy::BindBody() {
    // Without a pelvis name none of the binding below happens, including the colliders, the armour
    // mounts and the neighbours of the blob parts.
    if (bones.pelvis.empty()) return;
    Transform* root = transform();
    auto find = [&](Transform* under, const std::string& name, const char* field) -> Transform* {
        if (name.empty()) return nullptr;
        Transform* found = FindDeep(under, name);
        if (!found)
            Log::Line("{}: Enemy bones/{}: no node named \"{}\"", gameObject()->name, field, name);
        return found;
    };
    if (!mesh)
        if (Transform* m = find(root, bones.mesh, "mesh"))
            mesh = m->gameObject()->GetComponent<SkinnedMeshRenderer>();
    // The bones are looked for in the body's own skeleton only: a piece worn on the body (a
    // chest plate) brings a skeleton of the same bone names.
    Transform* skeleton = mesh && mesh->rootBone ? mesh->rootBone.get() : root;
    auto bone = [&](const std::string& name, const char* field) {
        return find(skeleton, name, field);
    };
    const int enemyLayer = Layers::NameToLayer("Enemy");

    if (!pelvis)
        if (Transform* p = bone(bones.pelvis, "pelvis")) {
            Rigidbody* body = p->gameObject()->GetComponent<Rigidbody>();
            if (!body) {
                // A body added here is kinematic and without gravity, so the pelvis follows the
                // animation instead of falling. A body already on the bone keeps its own setup.
                body = p->gameObject()->AddComponent<Rigidbody>();
                body->isKinematic = true;
                body->useGravity = false;
            }
            pelvis = body;
        }
    if (!rightHand) rightHand = bone(bones.rightHand, "rightHand");
    if (!leftHand) leftHand = bone(bones.leftHand, "leftHand");
    if (!face)
        if (Transform* f = bone(bones.face, "face"))
            face = f->gameObject()->GetComponent<MeshRenderer>();
    for (const PartCollider& pc : bones.partColliders) {
        Transform* b = bone(pc.bone, "partColliders");
        // A bone that already has a collider is skipped whole, so its layer, centre and radius
        // stay as they are.
        if (!b || b->gameObject()->GetComponent<Collider>()) continue;
        if (enemyLayer >= 0) b->gameObject()->SetLayer(enemyLayer);
        auto* sphere = b->gameObject()->AddComponent<SphereCollider>();
        sphere->center = pc.center;
        sphere->radius = pc.radius;
    }
    auto tie = [&](GameObject* piece, const std::string& name, const char* field) {
        if (!piece || name.empty()) return;
        if (Transform* b = bone(name, field)) piece->transform()->SetParent(b, false);
    };
    tie(helmet.get(), bones.helmet, "helmet");
    tie(shield.get(), bones.shield, "shield");

    // The body's parts name their bones; the neighbours follow the skeleton: a part's parent
    // part is the nearest part above it, and its children are the parts right below it.
    if (!blobLogics) return;
    if (!blobLogics->host) blobLogics->host = this;
    auto& parts = blobLogics->blobParts;
    // The part is found through the bone that carries its collider. The plain search is enough
    // here, since a missing bone was already logged when the colliders were made.
    for (const PartCollider& pc : bones.partColliders)
        if (BlobLogics::BlobPart* part = blobLogics->FindPart(pc.part); part && !part->part)
            part->part = FindDeep(skeleton, pc.bone);
    for (auto& part : parts) {
        // Parts that have no collider entry fall back to their own Name as the name of the node.
        if (!part.part) part.part = bone(part.Name, "blobParts");
        if (part.part && !part.rg) part.rg = part.part->gameObject()->GetComponent<Rigidbody>();
    }
    auto partOf = [&](Transform* t) -> BlobLogics::BlobPart* {
        for (auto& part : parts)
            if (part.part.get() == t) return &part;
        return nullptr;
    };
    for (auto& part : parts) {
        // A part with parents already listed keeps them, and so is not linked a second time.
        if (!part.part || !part.connectedParentParts.empty()) continue;
        // The climb stops at the first bone that belongs to a part, or at the enemy's own root. If
        // parts sit on spine and head with a plain neck bone between them, the neck is passed over
        // and head and spine become neighbours. Both directions are recorded together, so the
        // child list mirrors the parent list.
        for (Transform* up = part.part->parent(); up && up != root; up = up->parent())
            if (BlobLogics::BlobPart* above = partOf(up)) {
                part.connectedParentParts.emplace_back(above->part.get());
                above->connectedChildParts.emplace_back(part.part.get());
                break;
            }
    }
}

// Equipment is fitted to the skinned mesh, so this relies on BindBody having run in Awake. Empty
// slots are skipped.
void Enemy::WearEquipment() {
    for (const Ref<Equipmentizer>& piece : equipment) {
        if (!piece) continue;
        if (mesh)
            piece->Equip(*mesh);
        else
            Log::Line("{}: Enemy equipment: no skinned body to wear \"{}\" on", gameObject()->name,
                      piece->gameObject()->name);
    }
}

// The order matters: SetAnimationSettings settles the animation type and the preset speed that
// SetAnimatorController reads, and EnableArmor poses the weapon by the same animation type.
void Enemy::Start() {
    GetHPSettings();
    SetAnimationSettings();
    SetAnimatorController();
    connectedWaypoint = GetComponentInParent<Waypoint>(true);
    // The zone is fixed around the place of spawning and does not follow the enemy.
    availableZoneBounds = Bounds(transform()->position(), kZoneSize);
    EnableArmor();
    WearEquipment();

    const Settings* settings = GameSettings();
    const Settings::EnemyMaterials* custom = nullptr;
    // enemyNum 0 means no override, so entry 0 of the list is never picked here. With three
    // entries, 1 and 2 are valid; any other number is logged, and SetMaterial gets null and falls
    // back to the preset's own materials.
    if (Level::instance && Level::instance->enemyNum != 0 && settings) {
        const auto& list = settings->creativeSettings.creativeEnemySettings;
        const int n = Level::instance->enemyNum;
        if (n > 0 && n < int(list.size()))
            custom = &list[size_t(n)];
        else
            Log::Line("Enemy: Settings creativeSettings/creativeEnemySettings has no entry {}", n);
    }
    SetMaterial(custom);

    StartRoutine(OnEnableInit());

    if (User::instance)
        User::instance->onGameFailed.SubscribeFor(this, [this] {
            if (anim) anim->SetTrigger("_idle");
        });
    onDeadEnemy.SubscribeFor(this, [this] { StopAllRoutines(); });
    // This is the other end of OnEnableInit: until the event is raised the health bar stays
    // transparent and the movement animation is not triggered.
    onActivateEnemy.SubscribeFor(this, [this] {
        SetHealthBarState(true);
        canMove = true;
        if (anim) anim->SetTrigger("_movement");
    });
    if (blobLogics) blobLogics->onRagdollEnabled.SubscribeFor(this, [this] { OnRagdollEnabled(); });

    Ref<Animator> body = anim;
    // A random delay of up to 0.3 seconds keeps a group of enemies from idling in step. The
    // animator may have been removed or switched off by then, so both are checked when the call
    // comes.
    Tweens::DelayedCall(
        Random::Range(0.0f, 0.3f),
        [body] {
            if (body && body->enabled()) body->CrossFadeInFixedTime("idle", 0.15f);
        },
        false)
        .SetLink(this);
    if (healthBarCanvasGroup) healthBarCanvasGroup->SetAlpha(0);
    UpdateHealthBarSlider();
    // Update holds back its checks until this is set, because the zone bounds are not filled in
    // before Start.
    started_ = true;
}

// Replaces the authored hit points with those of the preset for this enemy type, choosing the
// bonus stage figure where it applies. Without a preset the authored values stay.
void Enemy::GetHPSettings() {
    const Settings* settings = GameSettings();
    const auto* preset = settings ? settings->FindEnemyPreset(enemyType) : nullptr;
    if (!preset) {
        if (settings)
            Log::Line("Enemy: Settings enemyPresetSettings has no {} preset",
                      EnumNames<EnemyType>::names[size_t(enemyType)]);
        return;
    }
    maxHP = currentHP = BonusStage() ? preset->HPBonusStage : preset->HP;
}

// Types other than bonus always walk. A bonus enemy keeps its authored animation type only in a
// level that is not of the Default kind; in a Default level, or with no level, it walks and takes
// its speeds from the classic preset.
void Enemy::SetAnimationSettings() {
    const Settings* settings = GameSettings();
    if (!settings) return;
    const auto* preset = settings->FindEnemyPreset(enemyType);
    if (enemyType != EnemyType::bonus) {
        animationType = AnimationType::Walk;
    } else if (!Level::instance || Level::instance->levelType == Level::LevelType::Default) {
        animationType = AnimationType::Walk;
        preset = settings->FindEnemyPreset(EnemyType::classic);
    }
    if (!preset) return;
    presetAnimSpeed_ = preset->animSpeed;
    // moveSpeedMultiply is worked in here, while moveSpeedCoeff is applied in Move at each step. A
    // preset speed of 3 with a multiplier of 1.5 gives a moveSpeed of 4.5.
    moveSpeed = preset->moveSpeed * moveSpeedMultiply;
}

// Picks the controller at random from the list that fits the enemy. A bonus enemy before stage 4
// is tested first, so it walks at a reduced pace even in a bonus stage. If the chosen list is
// empty the animator keeps its controller, but the speed is still set.
void Enemy::SetAnimatorController() {
    const bool early = User::instance && User::instance->currentStage < 4;
    const std::shared_ptr<AnimatorController>* chosen = nullptr;
    if (enemyType == EnemyType::bonus && early) {
        chosen = PickRandom(walkAnimators);
        animSpeedCoeff = 0.7f;
        moveSpeedCoeff = 0.7f;
    } else if (BonusStage()) {
        int index = 0;
        chosen = PickRandom(bonusStageAnimators, &index);
        // The second bonus stage controller is played 0.3 slower than the others.
        if (chosen && index == 1) additionalAnimationSpeed -= 0.3f;
    } else {
        chosen = PickRandom(animationType == AnimationType::Walk ? walkAnimators : runAnimators);
    }
    if (anim && chosen && *chosen) anim->SetController(*chosen);
    // The addition comes before the coefficient: a preset speed of 1.2 with -0.3 added and a
    // coefficient of 1 plays at 0.9.
    SetAnimationSpeed((presetAnimSpeed_ + additionalAnimationSpeed) * animSpeedCoeff);
}

// Helmet, shield and bat are independent of each other, so a missing helmet does not stop the
// rest. The hand is only set up to hold the shield if the shield could really be worn.
void Enemy::EnableArmor() {
    if (withHelmet) WearArmor(helmet.get(), helmetStrenght, "withHelmet", "helmet");
    if (withShield && WearArmor(shield.get(), shieldStrenght, "withShield", "shield")) HoldShield();
    if (!withBat) return;
    int index = 0;
    const auto* weapon = PickRandom(weaponList, &index);
    if (!weapon || !*weapon) {
        Log::Line("{}: Enemy withBat but weaponList is empty", gameObject()->name);
        return;
    }
    // The hand comes from the authored link or from BindBody. Without one the enemy goes unarmed,
    // and bat stays unset for DropWeapon to see.
    Transform* hand = HandFor(mainHand);
    if (!hand) {
        Log::Line("{}: Enemy withBat but it has no hand bone to hold it", gameObject()->name);
        return;
    }
    bat = Instantiate(**weapon, hand);
    if (auto* r = bat->GetComponentInChildren<MeshRenderer>())
        if (Material* m = r->material()) {
            // The value is set to 2 at once and then brought down to 0 over two seconds. Setting
            // it first makes every run start from the same point.
            m->SetFloat("_Amount", 2);
            Tweens::MaterialFloat(*m, "_Amount", 0, 2).SetLink(this);
        }
    PlaceWeapon(index);
}

// Returns whether the piece can be worn. The flag and field names serve the log line only.
bool Enemy::WearArmor(GameObject* piece, int strength, const char* flag, const char* field) {
    Armor* armor = piece ? piece->GetComponent<Armor>() : nullptr;
    if (!armor) {
        Log::Line("{}: Enemy {} but its {} {}", gameObject()->name, flag, field,
                  piece ? "has no Armor" : "is not set");
        return false;
    }
    // The strength is handed over before the piece is switched on, so the armour is never active
    // with a strength other than the enemy's.
    armor->strength = strength;
    piece->SetActive(true);
    return true;
}

// The component goes on the animator's object, which need not be the enemy's root. One that is
// already there is reused, and only its empty links are filled.
void Enemy::HoldShield() {
    if (!anim) return;
    GameObject* body = anim->gameObject();
    IKHand* hand = body->GetComponent<IKHand>();
    if (!hand) hand = body->AddComponent<IKHand>();
    if (!hand->shield) hand->shield = shield;
    if (!hand->anim) hand->anim = anim;
}

// Turns the first child of the weapon rather than the weapon itself, which sits directly under the
// hand. The index is the weapon's place in weaponList, so reordering that list changes which pose
// a weapon gets.
void Enemy::PlaceWeapon(int index) {
    if (!bat || bat->transform()->children().empty()) return;
    Transform* held = bat->transform()->children().front();
    if (animationType == AnimationType::Walk) {
        // Walkers share one grip apart from the yaw, and keep the child's own position.
        const float yaw = index == 0 ? 45.f : index == 1 ? -42.f : 41.f;
        held->SetLocalEulerAngles({0, yaw, 90});
        return;
    }
    if (index == 0) {
        held->SetLocalEulerAngles({-1.7f, -25, 90});
    } else if (index == 1) {
        held->SetLocalEulerAngles({-14, -8, 90});
        held->SetLocalPosition({0, 0.26f, 0.5f});
    } else if (mainHand == MainHand::Left) {
        // From the third weapon on, the pose also depends on which hand holds it.
        held->SetLocalEulerAngles({18, -17, 90});
        held->SetLocalPosition({0, -0.25f, 0.4f});
    } else {
        held->SetLocalEulerAngles({15, -8, 90});
    }
}

Transform* Enemy::HandFor(MainHand hand) const {
    return hand == MainHand::Left ? leftHand.get() : rightHand.get();
}

// A custom preset wins; otherwise the first material set of the enemy's preset that matches the
// level's location is taken, with Classic standing in when there is no level. If nothing matches,
// the body keeps its look and enemyMaterialSettings stays as it was.
void Enemy::SetMaterial(const Settings::EnemyMaterials* customPreset) {
    const Settings::EnemyMaterials* chosen = customPreset;
    if (!chosen) {
        const Settings* settings = GameSettings();
        const auto* preset = settings ? settings->FindEnemyPreset(enemyType) : nullptr;
        const auto location =
            Level::instance ? Level::instance->locationType : Settings::LocationType::Classic;
        if (preset)
            for (const auto& m : preset->enemyMaterials)
                if (m.LocationType == location) {
                    chosen = &m;
                    break;
                }
        if (!chosen) {
            if (preset)
                Log::Line("Enemy: Settings enemyPresetSettings/{} has no enemyMaterials for {}",
                          EnumNames<EnemyType>::names[size_t(enemyType)],
                          EnumNames<Settings::LocationType>::names[size_t(location)]);
            return;
        }
    }
    // Kept as a copy, because the hit and death effects take their colours from it later, even
    // when there is no mesh to paint.
    enemyMaterialSettings = *chosen;
    if (mesh && chosen->enemyMaterial) {
        // Each enemy gets its own material, so a change to one does not show on the others or in
        // the settings. Only the first slot is replaced.
        auto copy = std::make_shared<Material>(*chosen->enemyMaterial);
        if (mesh->materials.empty())
            mesh->materials.push_back(copy);
        else
            mesh->materials.front() = copy;
    }
}

// ---- activation ----------------------------------------------------------------------------

Routine Enemy::OnEnableInit() {
    co_await Wait::Until([] { return User::instance && User::instance->gameIsRunning; });
    const bool chaotic = aiScript && aiScript->chaoticRun;
    // A chaotic runner starts as soon as the game does. The others wait until the fighter is
    // within distanceActivateEnemies of their waypoint; the distance is measured from the
    // waypoint, not from the enemy. With no waypoint, it is enough that a fighter exists.
    if (!chaotic)
        co_await Wait::Until([this] {
            Fighter* fighter = User::instance ? User::instance->fighter.get() : nullptr;
            if (!fighter || !connectedWaypoint) return fighter != nullptr;
            const glm::vec3 at = connectedWaypoint->transform()->position();
            return glm::distance(fighter->transform()->position(), at) <=
                   connectedWaypoint->distanceActivateEnemies;
        });
    if (aiScript && aiScript->findHostage) {
        Fighter* fighter = User::instance ? User::instance->fighter.get() : nullptr;
        GameObject* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        if (Level::instance)
            for (const Ref<GameObject>& h : Level::instance->hostages) {
                // Hostages that are gone or switched off are passed over, so the nearest is chosen
                // among those still in play.
                if (!h || !h->activeInHierarchy()) continue;
                const float d = glm::distance(h->transform()->position(), transform()->position());
                if (d < best) best = d, nearest = h.get();
            }
        if (nearest) {
            target = nearest;
            distanceNearTarget = 1.35f;
            // The hunted hostage also joins the fighter's additional targets, provided it has a
            // targetable component.
            if (fighter)
                if (auto* t = nearest->GetComponent<ITargetable>())
                    fighter->additionalTargets.emplace_back(t);
        } else if (fighter) {
            // No hostage is left to hunt in this stage: go for the fighter like a chaser.
            target = fighter->gameObject();
            distanceNearTarget = AI::kFighterStopDistance;
        }
    }
    if (anim) anim->SetFloat("_velocity", 1);
    onActivateEnemy.Raise();
}

// ---- movement ------------------------------------------------------------------------------

void Enemy::Move() {
    if (!rg || Cutscene) return;
    if (!movementStarted) {
        // Announced once, on the first call that gets past the checks above, even if the enemy is
        // already close enough to stand still.
        movementStarted = true;
        onMovingStarted.Raise();
    }
    const bool chaotic = aiScript && aiScript->chaoticRun;
    // A chaotic runner does not stop near its target. For the others a missing target does not
    // stop them either; they keep going straight ahead.
    if (!chaotic && target && GetDistanceToTarget() <= distanceNearTarget) return;
    rg->MovePosition(rg->position() +
                     transform()->forward() * Time::fixedDeltaTime * moveSpeedCoeff * moveSpeed);
}

void Enemy::CheckFly() {
    if (!anim) return;
    if (!OnGround()) {
        anim->SetBool("_fly", true);
    } else if (anim->GetBool("_fly")) {
        if (rg) rg->AddForce({0, -5, 0});
        anim->SetBool("_fly", false);
    }
}

bool Enemy::OnGround() const {
    const Settings* settings = GameSettings();
    // Without settings or a probe point the enemy counts as standing, so it is not put into the
    // flying state by mistake.
    if (!settings || !checkGround) return true;
    return !Physics::OverlapSphere(checkGround->position(), settings->rangeCheckGround,
                                   settings->groundMask)
                .empty();
}

// Turns from the present heading to moveDirection over about one second. Both ends are read once
// at the start, so a later change of moveDirection does not bend a turn already under way.
Routine Enemy::RotationToTarget() {
    float t = 0;
    const glm::vec3 from = transform()->forward();
    // moveDirection is a flat vector: its y becomes the world's z. A zero direction skips the
    // turning below, while the routine still runs out its second.
    const glm::vec3 to(moveDirection.x, 0, moveDirection.y);
    while (t < 1) {
        if (glm::dot(to, to) > 1e-8f) {
            const glm::vec3 f = glm::normalize(from), s = glm::normalize(to);
            // Rounding can push the dot product just past 1, where acos has no answer, hence the
            // clamp.
            const float cosAngle = std::clamp(glm::dot(f, s), -1.0f, 1.0f);
            const float angle = std::acos(cosAngle);
            glm::vec3 dir = s;
            if (angle > 1e-4f) {
                glm::vec3 axis = glm::cross(f, s);
                // For opposite headings the cross product vanishes and gives no axis, so the turn
                // goes about the vertical one.
                if (glm::dot(axis, axis) < 1e-10f) axis = glm::vec3(0, 1, 0);
                // The part of the angle grows with time: for a turn of 90 degrees, t of 0.5 gives
                // 45.
                dir = glm::angleAxis(angle * t, glm::normalize(axis)) * f;
            }
            transform()->SetForward(dir);
        }
        t += Time::deltaTime;
        co_await Wait::NextFrame();
    }
    rotateCor = {};
}

// Endless wandering: go to a point, wait, take the next one. It ends only when the routine is
// stopped, as Dead does.
Routine Enemy::ChangeMoveDirection(glm::vec3 targetPosition) {
    for (;;) {
        SetTarget(targetPosition, 10);
        if (smartAI) smartAI->CalculatePathToDestination(targetPosition);
        // The wait ends only when both hold: something on layer 4 lies within 2.5 of the enemy,
        // and the point is no more than 0.5 away. Being near the point alone is not enough.
        co_await Wait::While([this, targetPosition] {
            const glm::vec3 at = transform()->position();
            return Physics::OverlapSphere(at, 2.5f, 1u << 4).empty() ||
                   glm::distance(at, targetPosition) > 0.5f;
        });
        Log::Line("change move");
        targetPosition = aiScript ? aiScript->NextChaoticPoint() : transform()->position();
    }
}

// Spreads the point over the horizontal plane only; the height of startPos is kept.
glm::vec3 Enemy::GetRandomPositionInCircle(float radius, glm::vec3 startPos) {
    const glm::vec2 c = Random::insideUnitCircle();
    return startPos + glm::vec3(c.x * radius, 0, c.y * radius);
}

float Enemy::GetDistanceToTarget() const {
    // Infinity makes any test for being near enough fail, so callers need no check of their own
    // for a missing target.
    if (!target) return std::numeric_limits<float>::infinity();
    return glm::distance(transform()->position(), target->transform()->position());
}

void Enemy::SetTarget(Ref<GameObject> selectedTarget) {
    target = std::move(selectedTarget);
}

// Wraps a bare point in a marker object, so that the rest of the code can treat it like any other
// target. A lifeTime of -1 leaves the marker in place; any other value has it destroyed after that
// time.
void Enemy::SetTarget(glm::vec3 spawnPosition, float lifeTime) {
    GameObject* marker = GameObject::Create("Enemy Target");
    marker->transform()->SetPosition(spawnPosition);
    if (lifeTime != -1) Destroy(marker, lifeTime);
    target = marker;
}

void Enemy::SetAnimationSpeed(float speed) {
    if (anim) anim->SetFloat("_animSpeed", speed);
}

// ---- strike --------------------------------------------------------------------------------

Routine Enemy::Attack(float delay) {
    if (!target || isAttacking || Cutscene) co_return;
    isAttacking = true;
    if (pelvis) pelvis->SetVelocity(glm::vec3(0));
    if (anim) anim->SetTrigger("_punch");
    Fighter* fighter = User::instance ? User::instance->fighter.get() : nullptr;
    const bool atFighter = fighter && target.get() == fighter->gameObject();
    // Against anything but the fighter the blow lands sooner: a delay of 0.5 seconds becomes 0.2.
    co_await Wait::Seconds(atFighter ? delay : delay * 0.4f);
    // The enemy may have died or lost its target during the wait, so both are checked again before
    // the blow.
    if (dead || !target) co_return;
    Transform* struck = target->transform();
    // The search goes up through the parents, because the target may be a child of the object that
    // takes damage. No laser and no collider are passed, as the blow is not a beam.
    if (auto* damageable = target->GetComponentInParent<IDamageable>())
        damageable->TakeHit(struck, nullptr, transform()->position(), nullptr, 1);
}

// ---- hits and death ------------------------------------------------------------------------

void Enemy::TakeHit(Transform* targetHit, Laser* laser, glm::vec3 pointHit, Collider* collider,
                    float damage) {
    (void)laser, (void)pointHit, (void)collider, (void)damage;
    Fighter* fighter = User::instance ? User::instance->fighter.get() : nullptr;
    if ((fighter && fighter->Cutscene) || dead || !blobLogics || !targetHit) return;
    if (!blobLogics->FindPart(targetHit)) return;  // armour and weapons answer for themselves
    currentHP -= kHitDamage;
    // The swelling is judged before this hit adds its own, so the hit that crosses the threshold
    // does not start the ragdoll; the next one does. If that next hit is also the last, the
    // ragdoll still comes before Dead.
    if (!blobLogics->ragdollEnabled && blobLogics->TotalSwelling() > kRagdollInflation)
        blobLogics->EnableRagdoll();
    const Settings* settings = GameSettings();
    blobLogics->HitPart(targetHit, settings ? settings->inflationValue : 1.5f);
    // An enemy whose maximum is zero or less dies on its first hit.
    if (currentHP <= 0 || maxHP <= 0) Dead();
}

void Enemy::Update() {
    if (started_ && !dead) CheckDestroy();
}

// Tests the point given by GetTargetPosition, so a ragdoll that floats off is noticed although its
// root stays behind.
void Enemy::CheckDestroy() {
    const glm::vec3 at = GetTargetPosition();
    if (!availableZoneBounds.Contains(at)) {
        Dead();
        return;
    }
    // Set once the ragdoll is on. Before that an enemy may be out of view for any length of time.
    if (!checkIfEnemyInvisible) return;
    Camera* camera = Camera::main();
    // The time counts only unbroken absence, since one frame in view sets it back to 0. With no
    // main camera the enemy counts as unseen.
    if (camera && Utilities::IsInFrustum(at, *camera)) {
        invisibleTime = 0;
        return;
    }
    invisibleTime += Time::deltaTime;
    if (invisibleTime > kInvisibleSecondsToDie) Dead();
}

// Hands the body from animation to physics. The root's body and collider go, so they no longer
// hold or block the parts, and the animator stops, since it would keep writing poses over the
// simulated bones.
void Enemy::OnRagdollEnabled() {
    if (rg) Destroy(rg.get());
    // Cleared at once, so that Move and CheckFly see no body from here on.
    rg = nullptr;
    if (enemyCollider) enemyCollider->SetEnabled(false);
    if (shadow) shadow->SetEnabled(false);
    if (anim) anim->SetEnabled(false);
    canMove = false;
    checkIfEnemyInvisible = true;
    DropWeapon();
}

// The flag is set before anything else, so a listener that causes another call to Dead gets
// nowhere. The weapon is freed first, since it would otherwise shrink and vanish with the body.
void Enemy::Dead() {
    if (dead) return;
    dead = true;
    DropWeapon();
    if (WaypointsManager::instance)
        WaypointsManager::instance->enemyDead.Raise(connectedWaypoint.get(), this);
    if (AudioHandler::instance) AudioHandler::instance->PlayClip("hit_enemy_1");
    // The effects are placed while the pelvis still has its full size and place.
    DeathFX(GetTargetPosition());
    if (Level::instance) {
        Level::instance->CountEnemyKill(enemyType == EnemyType::bonus);
        Level::instance->RemoveEnemyData(*this);
    }
    onDeadEnemy.Raise();
    StopAllRoutines();
    // After a ragdoll the animator is off, so the trigger is sent only to enemies that die while
    // still animated.
    if (anim && anim->enabled()) anim->SetTrigger("_dead");
    SetHealthBarState(false);
    // With a pelvis only the skeleton below it shrinks; the whole object is switched off 0.12
    // seconds later. It is not destroyed here.
    Transform* shrink = pelvis ? pelvis->transform() : transform();
    Ref<GameObject> body = gameObject();
    Tweens::Scale(*shrink, glm::vec3(0), 0.12f).OnComplete([body] {
        if (body) body->SetActive(false);
    });
}

// Cutscene also keeps Move and Attack from starting anything. The animator's overall speed is used
// here, so the speed set through SetAnimationSpeed is still there when the pause ends.
void Enemy::SetPause(bool state) {
    Cutscene = state;
    if (anim) anim->speed = state ? 0.f : 1.f;
    if (state && pelvis && !pelvis->isKinematic) pelvis->SetVelocity(glm::vec3(0));
}

// ---- effects -------------------------------------------------------------------------------

void Enemy::CreateHitFX(int index, glm::vec3 position, glm::vec3 offset, bool setColor) {
    const Settings* settings = GameSettings();
    if (!settings) return;
    if (index < 0 || index >= int(settings->hitParticles.size()) ||
        !settings->hitParticles[size_t(index)]) {
        Log::Line("Enemy: Settings hitParticles has no entry {}", index);
        return;
    }
    GameObject* fx =
        Instantiate(*settings->hitParticles[size_t(index)], position, glm::quat(1, 0, 0, 0));
    if (setColor)
        for (ParticleSystem* ps : fx->GetComponentsInChildren<ParticleSystem>(true)) {
            ps->startColor = enemyMaterialSettings.particlesColor;
            ps->startColor2 = enemyMaterialSettings.particlesSecondColor;
        }
    fx->transform()->SetPosition(position + offset);
    // The effect faces away from the hit point, along the offset. For a position of (0, 1, 0) and
    // an offset of (0, 0, 1) it sits at z 1 and looks at z 2. A zero offset has no direction, so
    // the turn is skipped.
    if (glm::dot(offset, offset) > 0) fx->transform()->LookAt(position + offset * 2.f);
}

// Two effects for one hit: the first keeps its own colours, the second takes those of the enemy.
void Enemy::HitFX(glm::vec3 position, glm::vec3 offset) {
    CreateHitFX(1, position, offset, false);
    CreateHitFX(2, position, offset, true);
}

void Enemy::CriticalHitFX(glm::vec3 position, glm::vec3 offset) {
    const Settings* settings = GameSettings();
    if (!settings || settings->hitParticles.size() < 2 || !settings->hitParticles[1]) {
        Log::Line("Enemy: Settings hitParticles has no entry 1");
        return;
    }
    // Unlike the effects of CreateHitFX this one is a child of the enemy and moves with it. It
    // sits at twice the offset and is three times its usual size.
    GameObject* fx =
        Instantiate(*settings->hitParticles[1], position, glm::quat(1, 0, 0, 0), transform());
    fx->transform()->SetPosition(position + 2.f * offset);
    fx->transform()->SetLocalScale(fx->transform()->localScale() * 3.f);
}

void Enemy::DeathFX(glm::vec3 position) {
    CreateHitFX(3, position, glm::vec3(0), true);
    Haptics::MediumImpact();
    // A bonus enemy gets one more burst, half a unit higher and in its own colours.
    if (enemyType == EnemyType::bonus) CreateHitFX(4, position, {0, 0.5f, 0}, false);

    const Settings* settings = GameSettings();
    if (!settings) return;
    if (!settings->deathSplat) {
        Log::Line("Enemy: Settings deathSplat is not set");
        return;
    }
    GameObject* splat = Instantiate(*settings->deathSplat, position + glm::vec3(0, 4, 0),
                                    glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0)));
    Ref<GameObject> keep = splat;
    if (auto* projector = splat->GetComponentInChildren<Projector>()) {
        // The splat fades by changing its material, so it needs one of its own; otherwise all
        // splats sharing the material would fade together.
        auto copy = projector->material ? std::make_shared<Material>(*projector->material)
                                        : std::make_shared<Material>(Projector::DefaultShadow());
        Color c = enemyMaterialSettings.particlesColor;
        c.a = 0;
        copy->color = c;
        projector->material = copy;
        Ref<Projector> p = projector;
        // The tweens run for about six seconds and hold a reference they test each time, so a
        // projector removed earlier reads as transparent instead of being touched.
        auto alpha = [p] { return p ? p->material->color.a : 0.f; };
        auto setAlpha = [p](float a) {
            if (p) p->material->color.a = a;
        };
        Tweens::To(alpha, setAlpha, 1.f, 0.15f).SetTarget(splat);
        Tweens::To(alpha, setAlpha, 0.f, 1.f).SetDelay(5).SetTarget(splat).OnComplete([keep] {
            if (keep) keep->SetActive(false);
        });
    } else {
        // With no projector there is nothing to fade, so the splat is simply switched off after 6
        // seconds, the same 5 plus 1 the fade takes.
        Tweens::DelayedCall(
            6,
            [keep] {
                if (keep) keep->SetActive(false);
            },
            false)
            .SetTarget(splat);
    }
}

// Called both when the ragdoll starts and at death. weaponDropped lets the first call act and
// turns the second into nothing.
void Enemy::DropWeapon() {
    if (!withBat || weaponDropped || !bat) return;
    weaponDropped = true;
    Transform* hand = HandFor(mainHand);
    const glm::vec3 from = hand ? hand->position() : bat->transform()->position();
    // Freed from the hand before physics takes over, so the weapon no longer follows the arm.
    bat->transform()->SetParent(nullptr, true);
    Rigidbody* body = bat->GetComponent<Rigidbody>();
    if (!body) body = bat->AddComponent<Rigidbody>();
    body->isKinematic = false;
    body->useGravity = true;
    // The push starts from the hand, or from the weapon's own position if there is no hand bone.
    body->AddExplosionForce(30, from, 5);
    body->AddTorque({0, 270, 0});
    Ref<GameObject> weapon = bat;
    // The weapon lies for 7 seconds, shrinks for half a second and is switched off. The scale
    // stops at 0.02 instead of 0.
    Tweens::Scale(*bat->transform(), glm::vec3(0.02f), 0.5f).SetDelay(7).OnComplete([weapon] {
        if (weapon) weapon->SetActive(false);
    });
}

void Enemy::EnableFace(bool state) {
    if (!face) return;
    face->gameObject()->SetActive(state);
    if (!state) return;
    if (Material* m = face->material()) {
        m->SetFloat("_Amount", 2);
        Tweens::MaterialFloat(*m, "_Amount", 0, 2).SetLink(this);
    }
}

// ---- health bar ----------------------------------------------------------------------------

void Enemy::RotateHealthBar() {
    if (!healthBar) return;
    Transform* bar = healthBar->transform();
    if (healthBarPosition) {
        glm::vec3 at = bar->position();
        at.y = healthBarPosition->position().y;
        bar->SetPosition(at);
    }
    Fighter* fighter = User::instance ? User::instance->fighter.get() : nullptr;
    if (fighter) bar->LookAt(fighter->transform()->position());
}

void Enemy::UpdateHealthBarSlider() {
    // A preset with no hit points has nothing to show a share of.
    const float value = maxHP > 0 ? std::clamp(currentHP / maxHP, 0.f, 1.f) : 0.f;
    if (healthSlider) healthSlider->SetValue(value);
    if (!backgroundColor) return;
    // The upper limits belong to the lower colour. With a maximum of 10, 8 points show the full
    // colour, 7 the half colour and 4 the low colour.
    if (value <= 0.4f)
        backgroundColor->SetColor(lowHpColor);
    else if (value <= 0.7f)
        backgroundColor->SetColor(halfHpColor);
    else
        backgroundColor->SetColor(fullHpColor);
}

void Enemy::SetHealthBarState(bool state) {
    if (!healthBarCanvasGroup) return;
    Tweens::Fade(*healthBarCanvasGroup, state ? 1.f : 0.f, 0.35f);
}

// ---- deceleration --------------------------------------------------------------------------

void Enemy::GetDecelerationPreset() {
    const Settings* settings = GameSettings();
    const auto* preset = settings ? settings->FindEnemyPreset(enemyType) : nullptr;
    if (!preset) return;
    // Copied out of the settings, so later changes to the enemy's copy leave them alone. An empty
    // list keeps the present preset.
    if (const auto* chosen = PickRandom(preset->decelerationPresets)) decelerationPreset = *chosen;
}

// Each call takes one share of the hit points off _velocity: with a maximum of 4 it goes from 1 to
// 0.75. Both speeds are replaced outright, so animValue bypasses animSpeedCoeff, while Move still
// applies moveSpeedCoeff.
void Enemy::DecelerationSpeed(float animValue, float moveValue, float value) {
    (void)value;
    if (anim && maxHP > 0) anim->SetFloat("_velocity", anim->GetFloat("_velocity") - 1 / maxHP);
    SetAnimationSpeed(animValue);
    moveSpeed = moveValue;
}

// The pelvis is preferred because it travels with the ragdoll, while the root stops moving once
// its body is gone.
glm::vec3 Enemy::GetTargetPosition() const {
    return pelvis ? pelvis->transform()->position() : transform()->position();
}

}  // namespace br
