/*
 * Runs an explosive barrel from its fade-in to its blast. Until it goes off, physics steps pull it
 * down with extra weight; the first hit sets off a single blast that kills enemies, breaks objects
 * and pushes bodies within one radius, each group picked by its own mask. The sound, effect, splat
 * and slow motion follow, and the barrel is destroyed last. The splat outlives it, since its
 * tweens hold only the splat and its material.
 */
#include "combat/ExplosionItem.h"

#include <algorithm>
#include <vector>

#include "combat/Blast.h"
#include "core/Settings.h"
#include "enemies/Enemy.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Projector.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Instantiate.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Log.h"
#include "traps/BreakObject.h"

namespace br {

BR_REGISTER_COMPONENT(ExplosionItem,
                      .fields = FieldTable::Of<ExplosionItem>()
                                    .Add("explosionEff", &ExplosionItem::explosionEff)
                                    .Add("enemyMask", &ExplosionItem::enemyMask)
                                    .Add("breakObjectMask", &ExplosionItem::breakObjectMask)
                                    .Add("physicObjectMask", &ExplosionItem::physicObjectMask)
                                    .Add("explosionRadius", &ExplosionItem::explosionRadius)
                                    .Add("explosionForce", &ExplosionItem::explosionForce))

namespace {
const Color kSplatColor{0.869f, 0, 1, 1};
// Added to the blast's height: a blast at y 0.5 puts the splat at y 4.5.
constexpr float kSplatHeight = 4;
constexpr float kSplatFadeInSeconds = 0.15f;
constexpr float kUpwardsModifier = 0.1f;
}  // namespace

// ---- life ----------------------------------------------------------------------------------

void ExplosionItem::Start() {
    DissolveSpawn();
    rg = GetComponent<Rigidbody>();
}

void ExplosionItem::FixedUpdate() {
    // Scaled by mass, so a heavy and a light barrel gain the same extra downward acceleration.
    if (rg) rg->AddForce(glm::vec3(0, -kExtraWeight * rg->mass, 0));
}

void ExplosionItem::OnDestroy() {
    // The tween holds its materials through shared pointers, so it would not end by itself just
    // because the barrel is gone.
    if (dissolveTween.IsActive()) dissolveTween.Kill();
}

void ExplosionItem::DissolveSpawn() {
    // Each barrel fades in on copies of its own, so barrels that appear at different times
    // never share one dissolve.
    std::vector<std::shared_ptr<Material>> copies;
    for (Renderer* renderer : gameObject()->GetComponentsInChildren<Renderer>(true))
        for (auto& material : renderer->materials) {
            if (!material) continue;
            // The loop variable is a reference into the renderer's list, so this assignment makes
            // the renderer draw with the copy.
            material = std::make_shared<Material>(*material);
            material->SetFloat("_Amount", kHiddenAmount);
            copies.push_back(material);
        }
    // The getter below reads the first copy, so an empty list must not get past here.
    if (copies.empty()) return;
    // One copy can speak for all: they start at the same amount and the setter writes the same
    // value to each.
    auto amount = [copies] { return copies.front()->GetFloat("_Amount"); };
    auto setAmount = [copies](float value) {
        for (const auto& material : copies)
            material->SetFloat("_Amount", value);
    };
    dissolveTween = Tweens::To(amount, setAmount, 0.f, kFadeInSeconds).SetTarget(gameObject());
}

void ExplosionItem::GetFloorPosition() {
    RaycastHit hit;
    if (Physics::Raycast(transform()->position(), glm::vec3(0, -1, 0), hit, kFloorSearch,
                         Layers::GetMask({"Floor"})))
        transform()->SetPosition(hit.point);
}

// ---- the blast -----------------------------------------------------------------------------

void ExplosionItem::TakeHit(Transform*, Laser*, glm::vec3, Collider*, float) {
    // Checked here as well as in OnExplosionItem, so that a later hit gives no haptic pulse
    // either.
    if (exploded_) return;
    OnExplosionItem(transform()->position());
    Haptics::MediumImpact();
}

void ExplosionItem::OnExplosionItem(glm::vec3 ExplosionPosition) {
    if (exploded_) return;
    // Set before any of the work, so a call that comes back here during the blast, or before the
    // destroyed object is really gone at the end of the frame, does nothing.
    exploded_ = true;
    KillEnemies(ExplosionPosition);
    BreakObjects(ExplosionPosition);
    PushBodies(ExplosionPosition);
    Blast::PlaySoundAndShake();
    Blast::ShowEffect(explosionEff, ExplosionPosition);
    Splat(ExplosionPosition);
    Blast::SlowTime();
    Destroy(gameObject());
}

void ExplosionItem::KillEnemies(glm::vec3 at) {
    // The references are tested again because one enemy's death may remove another later in the
    // list.
    for (const Ref<Enemy>& enemy : Blast::EnemiesAround(at, explosionRadius, enemyMask))
        if (enemy) enemy->Dead();
}

void ExplosionItem::BreakObjects(glm::vec3 at) {
    // Collected first and broken afterwards, so an object with several colliders breaks once and
    // Break never runs while the overlap results are being walked.
    std::vector<Ref<BreakObject>> found;
    for (Collider* collider : Physics::OverlapSphere(at, explosionRadius, breakObjectMask)) {
        BreakObject* glass = collider->gameObject()->GetComponentInParent<BreakObject>(true);
        if (glass && std::find(found.begin(), found.end(), glass) == found.end())
            found.emplace_back(glass);
    }
    for (const Ref<BreakObject>& glass : found)
        if (glass) glass->Break();
}

void ExplosionItem::PushBodies(glm::vec3 at) {
    for (Collider* collider : Physics::OverlapSphere(at, explosionRadius, physicObjectMask)) {
        Rigidbody* body = collider->attachedRigidbody();
        // Colliders without a body cannot be pushed, and the barrel's own body is left out.
        if (!body || body == rg.get()) continue;
        body->AddExplosionForce(explosionForce, at, explosionRadius, kUpwardsModifier,
                                ForceMode::Impulse);
    }
}

// The splat's fades are tied to the splat, so they run to the end with the barrel long gone.
void ExplosionItem::Splat(glm::vec3 position) {
    Haptics::MediumImpact();
    const Settings& settings = Settings::GetSettings();
    if (!settings.deathSplat) {
        Log::Line("explosion: Settings deathSplat is not set");
        return;
    }
    // The quarter turn about x points the splat's local z axis straight down, from its place above
    // the blast towards the ground.
    GameObject* splat = Instantiate(*settings.deathSplat, position + glm::vec3(0, kSplatHeight, 0),
                                    glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0)));
    // The callback runs seconds later, when the splat may already have been destroyed, so it holds
    // a Ref and tests it.
    Ref<GameObject> kept = splat;
    auto deactivate = [kept] {
        if (kept) kept->SetActive(false);
    };
    auto* projector = splat->GetComponentInChildren<Projector>();
    if (!projector) {
        // With no projector there is nothing to fade, but the splat still goes inactive after the
        // same total time as a fading one.
        Tweens::DelayedCall(kSplatSeconds + kSplatFadeOutSeconds, deactivate, false)
            .SetTarget(splat);
        return;
    }
    // A material of its own keeps this splat's fade from changing the alpha of others made from
    // the same prefab.
    auto material = projector->material ? std::make_shared<Material>(*projector->material)
                                        : std::make_shared<Material>(Projector::DefaultShadow());
    // Starts fully transparent; the tweens below change only the alpha, so the colour stays as set
    // here.
    material->color = kSplatColor.WithAlpha(0);
    projector->material = material;
    projector->orthographicSize *= 2;
    auto alpha = [material] { return material->color.a; };
    auto setAlpha = [material](float a) { material->color.a = a; };
    Tweens::To(alpha, setAlpha, 1.f, kSplatFadeInSeconds).SetTarget(splat);
    // Both tweens write the same alpha, so kSplatSeconds must not be shorter than
    // kSplatFadeInSeconds or they would overlap. The delay counts from now, not from the end of
    // the fade-in: full strength is reached at 0.15 s and held until kSplatSeconds.
    Tweens::To(alpha, setAlpha, 0.f, kSplatFadeOutSeconds)
        .SetDelay(kSplatSeconds)
        .SetTarget(splat)
        .OnComplete(deactivate);
}

}  // namespace br
