/*
 * Runs a hostage from captivity to the finish: it is freed when its prison bursts, can be struck
 * down and revived, and then runs, dances and jumps on request. The burst starts Save, which sets
 * isSaved, joins the level's saved list and, after a short wait, reports to the waypoint. TakeHit
 * sets isDead and starts Ragdoll, which lets the body fall and leads to the revive offer; Revive
 * undoes the fall and does the saving itself. Start links the animator, face and body segments
 * that the later steps use.
 */
#include "enemies/Hostage.h"

#include <algorithm>
#include <string>

#include "combat/Player.h"
#include "combat/Shell.h"
#include "core/AudioHandler.h"
#include "core/User.h"
#include "core/Utilities.h"
#include "enemies/BlobPrison.h"
#include "level/Level.h"
#include "level/Waypoint.h"
#include "platform/anim/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Find.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"
#include "progression/UIReviveScreen.h"
#include "ui/UIHome.h"
#include "ui/UIManager.h"

namespace br {

BR_REGISTER_COMPONENT(Hostage, .fields = FieldTable::Of<Hostage>()
                                             .Add("typeHostage", &Hostage::typeHostage)
                                             .Optional("prison", &Hostage::prison)
                                             .Optional("anim", &Hostage::anim)
                                             .Optional("mesh", &Hostage::mesh)
                                             .Add("rgSegments", &Hostage::rgSegments)
                                             .Optional("face", &Hostage::face)
                                             .Optional("rewardUI", &Hostage::rewardUI)
                                             .Optional("helpUI", &Hostage::helpUI)
                                             .Add("faceDefault", &Hostage::faceDefault)
                                             .Add("faceSave", &Hostage::faceSave)
                                             .Add("faceDead", &Hostage::faceDead)
                                             .Optional("waypoint", &Hostage::waypoint))

namespace {

constexpr float kBadgeHide = 0.35f;  // badges shrink away on death and come back on revive

// The bones of the generated hostage that get a physics body, with the shape around each.
struct Segment {
    const char* bone;
    float radius;
    bool ball;  // a ball (head, hips) or a capsule reaching to the bone's first child
};
// Keep a bone after the one it hangs from: BuildSegments works down this table and joins a bone
// only to bodies that already exist, so a bone listed too early would be joined to a higher body
// or to none.
constexpr Segment kSegments[] = {
    {"Hips", 0.14f, true},       {"Chest", 0.15f, false},     {"Head", 0.17f, true},
    {"UpperArmL", 0.05f, false}, {"UpperArmR", 0.05f, false}, {"ForearmL", 0.045f, false},
    {"ForearmR", 0.045f, false}, {"ThighL", 0.065f, false},   {"ThighR", 0.065f, false},
    {"ShinL", 0.055f, false},    {"ShinR", 0.055f, false},
};

// Searches depth first and returns the first match, inactive or not; the starting node itself is
// not tested. With two nodes of one name, the one met first in child order wins.
Transform* FindDeep(Transform* under, std::string_view name) {
    if (!under) return nullptr;
    for (Transform* child : under->children()) {
        if (child->gameObject()->name == name) return child;
        if (Transform* found = FindDeep(child, name)) return found;
    }
    return nullptr;
}

bool PauseScreenOpen() {
    const UIManager* ui = UIManager::instance;
    return ui && ui->homeScreen && ui->homeScreen->gameObject()->activeInHierarchy();
}

// Starts at the parent, so a bone is never joined to its own body. The climb does not stop at the
// model's root: a body on an object further up would be found too.
Rigidbody* BodyAbove(Transform* t) {
    for (Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
        if (auto* rb = p->gameObject()->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

// A model that comes without physics bodies gets them here, each kinematic and joined to
// the body of the bone above it, so that the same segments serve the ragdoll and the revive.
void BuildSegments(Transform& root) {
    for (const Segment& s : kSegments) {
        Transform* bone = FindDeep(&root, s.bone);
        if (!bone) continue;
        GameObject& go = *bone->gameObject();
        auto* rb = go.AddComponent<Rigidbody>();
        rb->isKinematic = true;
        rb->mass = 1;
        rb->drag = 0.3f;
        const Transform* next = bone->childCount() > 0 ? bone->GetChild(0) : nullptr;
        // A bone without a child gives a capsule nothing to reach to, so it gets a ball of the
        // same radius instead.
        if (s.ball || !next) {
            auto* c = go.AddComponent<SphereCollider>();
            c->radius = s.radius;
            c->center = s.ball && std::string_view(s.bone) == "Head" ? glm::vec3(0, 0.14f, 0)
                                                                     : glm::vec3(0);
        } else {
            auto* c = go.AddComponent<CapsuleCollider>();
            // The first child's local position is the bone's length and direction. The capsule
            // lies along its largest component, with ties going to X and then Y. For a reach of
            // (0, -0.4, 0) and a radius of 0.065 it lies along Y, is centred at (0, -0.2, 0) and
            // is 0.4 + 0.13 = 0.53 high, so its round ends extend past both joints.
            const glm::vec3 reach = next->localPosition();
            const glm::vec3 a = glm::abs(reach);
            c->direction = a.x >= a.y && a.x >= a.z   ? CapsuleDirection::X
                           : a.y >= a.x && a.y >= a.z ? CapsuleDirection::Y
                                                      : CapsuleDirection::Z;
            c->center = reach * 0.5f;
            c->radius = s.radius;
            c->height = glm::length(reach) + 2 * s.radius;
        }
        if (Rigidbody* above = BodyAbove(bone)) {
            auto* joint = go.AddComponent<CharacterJoint>();
            joint->connectedBody = above;
        }
    }
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------

void Hostage::Awake() {
    if (!waypoint) waypoint = GetComponentInParent<Waypoint>(true);
    // A hostage already marked saved is not bound, because the waypoint would otherwise wait for
    // one that no burst is going to free.
    if (waypoint && !isSaved) waypoint->BindHostage(*this);
    if (Level::instance) Level::instance->hostages.push_back(gameObject());
    if (!prison) prison = GetComponentInChildren<BlobPrison>(true);
    if (prison) {
        // This is the link from prison to rescue: whatever bursts the bubble, a laser or TakeHit
        // below, the hostage hears of it here.
        prison->onDestroyed.SubscribeFor(this, [this] { StartRoutine(Save()); });
    } else if (!isSaved) {
        Log::Line("Hostage '{}': no prison around it, so nothing can free it", gameObject()->name);
    }
}

void Hostage::Start() {
    // The model's tree is built by its own Awake, after this one; the links come now.
    if (!anim) GetSettingsHostage();
    // The bubble's mesh comes from its model file, so the prison's link is made here too.
    if (prison && !prison->mesh)
        prison->mesh = prison->GetComponentInChildren<SkinnedMeshRenderer>(true);
    if (face && !faceDefault) faceDefault = face->sharedMaterial();
    // The reward badge starts at scale 0 so that Save can grow it to 1.
    if (rewardUI && !isSaved) rewardUI->transform()->SetLocalScale(glm::vec3(0));
}

// Move, Dance and the badge tweens are not linked to this component, so they are ended here by
// their transforms.
void Hostage::OnDisable() {
    Tweens::Kill(*transform());
    if (rewardUI) Tweens::Kill(*rewardUI->transform());
    if (helpUI) Tweens::Kill(*helpUI->transform());
}

void Hostage::GetSettingsHostage() {
    // The links come first: SetRgSettings searches under anim and does nothing without it.
    GetLinks();
    SetRgSettings();
}

void Hostage::SetRgSettings() {
    if (!anim) return;
    GameObject& under = *anim->gameObject();
    // Bodies are built only when the model has none, inactive nodes included, so a second call
    // does not add a second set.
    if (under.GetComponentsInChildren<Rigidbody>(true).empty()) BuildSegments(*under.transform());
    rgSegments.clear();
    for (Rigidbody* rb : under.GetComponentsInChildren<Rigidbody>(true)) {
        if (std::find(rgSegments.begin(), rgSegments.end(), rb) != rgSegments.end()) continue;
        rgSegments.emplace_back(rb);
        // Kinematic bodies follow the animated bones; Ragdoll is what hands them over to physics.
        rb->isKinematic = true;
        rb->gameObject()->SetLayer(kRagdollLayer);
    }
}

void Hostage::GetLinks() {
    mesh = GetComponentInChildren<SkinnedMeshRenderer>(true);
    anim = GetComponentInChildren<Animator>(true);
    auto named = [this](std::string_view name) -> GameObject* {
        Transform* t = FindDeep(transform(), name);
        return t ? t->gameObject() : nullptr;
    };
    // The face keeps its earlier link when no such node is found, while the two badges below are
    // overwritten even with null.
    if (GameObject* f = named("Face (no rename)")) face = f->GetComponent<MeshRenderer>();
    rewardUI = named("Reward (no rename)");
    helpUI = named("Help (no rename)");
}

// ---- freeing ------------------------------------------------------------------------------

Routine Hostage::Save() {
    // Set before the wait, so CanTakeTarget refuses the hostage from this moment and not 0.3
    // seconds later.
    isSaved = true;
    if (anim) anim->SetTrigger("_win_idle" + std::to_string(Random::Range(1, 3)));
    if (Level::instance) {
        auto& saved = Level::instance->hostagesSaved;
        // Revive adds to the same list, so the search keeps a hostage from being entered twice.
        if (std::find(saved.begin(), saved.end(), gameObject()) == saved.end())
            saved.emplace_back(gameObject());
    }
    if (helpUI) {
        Tweens::Kill(*helpUI->transform());
        Tweens::Scale(*helpUI->transform(), 0, 0.5f);
    }
    if (rewardUI) {
        Tweens::Kill(*rewardUI->transform());
        Tweens::Scale(*rewardUI->transform(), 1, 1);
    }

    // A hit during this wait stops the routine through StopAllRoutines, and the face, the sound
    // and the report to the waypoint below do not happen; Revive then makes that report.
    co_await Wait::Seconds(0.3f);

    SetFace(faceSave);
    if (AudioHandler::instance)
        AudioHandler::instance->PlayClip(typeHostage == TypeHostage::Female ? "hostage_save_girl"
                                                                            : "hostage_save");
    // The point counts every hostage bound to it: it lets the fighter on with the last one.
    if (waypoint) waypoint->HostageFreed();
}

// ---- struck and revived -------------------------------------------------------------------

void Hostage::TakeHit(Transform* targetHit, Laser* laser, glm::vec3 pointHit, Collider* collider,
                      float damage) {
    (void)targetHit, (void)collider, (void)damage;
    // The laser does nothing to a hostage, and a second blow on a fallen one is ignored, so one
    // death starts one ragdoll and one offer.
    if (isDead || laser) return;
    Log::Line("yes");
    // A prison that already burst is gone; bursting it again would free nobody.
    if (prison && !prison->destroyed) prison->DestroyPrison();

    isDead = true;
    SetGrayscale(3);
    SetFace(faceDead);
    ScaleBadges(0, 0, kBadgeHide);
    // This must come before Ragdoll is started below, or it would stop that too. It also ends a
    // Save that is still waiting.
    StopAllRoutines();

    const glm::vec3 at = transform()->position();
    // The push runs level from the hit point to the hostage. A hit straight above or at its
    // position gives no direction, so it falls backwards instead, and along -Z if forward is
    // vertical. With the hostage at (2, 0, 5) and the hit at (2, 1, 4), knock_ is (0, 0, 1).
    glm::vec3 away(at.x - pointHit.x, 0, at.z - pointHit.z);
    if (glm::dot(away, away) < 1e-6f) away = -transform()->forward();
    away.y = 0;
    knock_ = glm::dot(away, away) > 1e-6f ? glm::normalize(away) : glm::vec3(0, 0, -1);
    StartRoutine(Ragdoll({}));
}

// Lets the body fall without a hit: the push goes backwards from where the hostage faces, and
// onComplete runs after the revive offer has been asked for.
void Hostage::UnfreezeRg(std::function<void()> onComplete) {
    const glm::vec3 back = -transform()->forward();
    knock_ = glm::length(glm::vec2(back.x, back.z)) > 1e-3f
                 ? glm::normalize(glm::vec3(back.x, 0, back.z))
                 : glm::vec3(0, 0, -1);
    StartRoutine(Ragdoll(std::move(onComplete)));
}

Routine Hostage::Ragdoll(std::function<void()> onComplete) {
    // The animator goes off first, and the bodies are released only at the end of the frame; while
    // enabled it would go on posing the bones that physics is to move.
    if (anim) anim->SetEnabled(false);
    co_await Wait::EndOfFrame();
    for (const Ref<Rigidbody>& rb : rgSegments) {
        if (!rb) continue;
        rb->isKinematic = false;
        // The bodies start from rest, so the fall comes from the knock and gravity and not from
        // motion left over from the animation.
        rb->SetVelocity(glm::vec3(0));
        rb->SetAngularVelocity(glm::vec3(0));
    }
    // The knock throws the body up and away from whoever struck it.
    Rigidbody* head = face ? face->GetComponentInParent<Rigidbody>(true) : nullptr;
    // Without a body above the face, the first segment takes the push.
    if (!head && !rgSegments.empty()) head = rgSegments.front().get();
    // VelocityChange ignores mass. With knock_ (0, 0, 1) the push is (0, 10, 2): five times as
    // much upward as sideways.
    if (head) head->AddForce(2.0f * glm::vec3(knock_.x, 5, knock_.z), ForceMode::VelocityChange);

    const UIManager* ui = UIManager::instance;
    // Time slows only when the revive screen is ready. The handle is kept because this delayed
    // call is a tween, which StopAllRoutines does not reach; Revive kills it separately.
    if (ui && ui->reviveScreen && ui->reviveScreen->isReviveReady())
        slowmotion_ = Tweens::DelayedCall(
                          0.05f,
                          [] {
                              if (User::instance)
                                  User::instance->Slowmotion(0.05f, 1, false, 0, false);
                          },
                          false)
                          .SetLink(this);
    // Real time: the slow motion above must not hold the offer back.
    co_await Wait::RealSeconds(0.8f);
    // The pause screen holds the game (and leaves it running): the offer waits until that
    // screen is gone, so the two never stack.
    co_await Wait::Until([] { return !PauseScreenOpen(); });
    if (User::instance) User::instance->ShowRevive(nullptr);
    if (onComplete) onComplete();
}

void Hostage::Revive() {
    if (!isDead) return;
    // A revive that comes before this death's own offer answers it: the offer must not follow.
    StopAllRoutines();
    slowmotion_.Kill();
    // This switches off the active shells of the whole scene, not just the one that struck, so
    // none still in flight meets the revived hostage.
    for (Shell* shell : FindObjectsOfType<Shell>())
        shell->gameObject()->SetActive(false);

    if (anim) anim->SetEnabled(true);
    if (helpUI) helpUI->SetActive(true);
    SetGrayscale(1);
    SetFace(faceSave);
    // Read before isSaved is set to true below; moved after it, the test would always take the
    // first branch. A hostage already saved gets its reward badge back, another its help badge.
    if (isSaved)
        ScaleBadges(0, 1, kBadgeHide);
    else
        ScaleBadges(1, 0, kBadgeHide);
    for (const Ref<Rigidbody>& rb : rgSegments) {
        if (!rb) continue;
        // Velocities are cleared while the bodies are still dynamic; then they turn kinematic, and
        // the animator enabled above holds the pose again.
        rb->SetVelocity(glm::vec3(0));
        rb->SetAngularVelocity(glm::vec3(0));
        rb->isKinematic = true;
    }

    isSaved = true;
    isDead = false;
    if (Level::instance) {
        auto& saved = Level::instance->hostagesSaved;
        if (std::find(saved.begin(), saved.end(), gameObject()) == saved.end())
            saved.emplace_back(gameObject());
    }
    if (waypoint) waypoint->HostageFreed();
}

// ---- the finish ---------------------------------------------------------------------------

void Hostage::Move(glm::vec3 from, glm::vec3 to, std::function<void()> onArrive) {
    Transform& t = *transform();
    // An earlier tween on this transform would pull against the new position, so it is ended
    // before the jump to the start point.
    Tweens::Kill(t);
    t.SetPosition(from);
    FaceTowards(to);
    if (rewardUI) rewardUI->SetActive(false);
    if (anim) anim->SetTrigger("Freedom");
    // The run takes 1.5 seconds whatever the distance, so speed follows length: 3 units are
    // covered at 2 per second, 6 units at 4.
    Tweens::Move(t, to, 1.5f).SetEase(Ease::Linear).OnComplete([onArrive = std::move(onArrive)] {
        if (onArrive) onArrive();
    });
}

void Hostage::Dance() {
    // Without a fighter the target is one unit straight ahead, so the turn leaves the heading as
    // it is.
    glm::vec3 target = transform()->position() + transform()->forward();
    if (User::instance && User::instance->player) {
        target = User::instance->player->transform()->position();
        target.y = transform()->position().y;  // stand upright, whatever the fighter's height
    }
    Tweens::LookAt(*transform(), target, 0.5f, glm::vec3(0, 1, 0)).SetEase(Ease::InOutSine);
    std::vector<std::string> dances{"_dance1", "_dance2"};
    // Shuffling and taking the front picks one of the two dances at random.
    Utilities::Shuffle(dances);
    if (anim) anim->SetTrigger(dances.front());
}

void Hostage::Jump(glm::vec3 point, std::function<void()> onComplete) {
    if (anim) anim->SetTrigger("Jump");
    FaceTowards(point);
    // The delayed call holds a Ref and tests it, since the hostage may be gone when it runs.
    Ref<Hostage> self = this;
    Tweens::DelayedCall(
        0.01f,
        [self, point] {
            if (self) Tweens::Jump(*self->transform(), point, 0.7f, 1, 0.7f).SetEase(Ease::Linear);
        },
        false)
        .SetLink(this);
    // The level goes on as the jump starts; the hostage is gone once it is inside.
    if (onComplete) onComplete();
    // The leap starts after 0.01 seconds and lasts 0.7, so it ends near 0.71; removal at 1.1
    // leaves it time to finish.
    Destroy(gameObject(), 1.1f);
}

// ---- targeting ----------------------------------------------------------------------------

bool Hostage::CanTakeTarget() const {
    if (isSaved || !waypoint) return false;
    const GameObject* module = waypoint->currentModule.get();
    return module && module->activeInHierarchy();
}

glm::vec3 Hostage::GetTargetPosition() const {
    return transform()->position();
}

EnemyType Hostage::GetEnemyType() const {
    return EnemyType::notEnemy;
}

// ---- looks --------------------------------------------------------------------------------

void Hostage::FaceTowards(glm::vec3 point) {
    glm::vec3 flat = point - transform()->position();
    flat.y = 0;
    // With the height removed, a point straight above or below leaves no direction to look in, so
    // the heading stays. The limit is on the squared length: 1e-8 means 0.0001 units.
    if (glm::dot(flat, flat) < 1e-8f) return;
    transform()->LookAt(transform()->position() + flat, glm::vec3(0, 1, 0));
}

// A look that was not supplied leaves the current face in place.
void Hostage::SetFace(const std::shared_ptr<Material>& look) {
    if (face && look) face->SetSharedMaterial(look);
}

// TakeHit passes 3 for a fallen hostage, and Revive puts back 1.
void Hostage::SetGrayscale(float value) {
    if (!mesh) return;
    if (Material* m = mesh->material()) m->SetFloat("_Grayscale", value);
}

// help and reward are the scales to end at, 0 for hidden and 1 for full size. The old tween is
// killed first, so a revive during the shrinking of a death is not undone by it.
void Hostage::ScaleBadges(float help, float reward, float duration) {
    if (helpUI) {
        Tweens::Kill(*helpUI->transform());
        Tweens::Scale(*helpUI->transform(), help, duration);
    }
    if (rewardUI) {
        Tweens::Kill(*rewardUI->transform());
        Tweens::Scale(*rewardUI->transform(), reward, duration);
    }
}

}  // namespace br
