/*
 * Swells the parts of a blob enemy as they are hit, turns the body into a ragdoll that its
 * swelling lifts, and leaves coloured footprints while it walks. Bind resolves bone names once,
 * and the lookups and EnableRagdoll call it themselves, so they work before Start. HitPart adds to
 * a part's blendShapeValue and passes the hit on to its neighbours once the part is full;
 * GravityParts later reads the same value as lift. The mesh, the walking state and the footprint
 * colours come from host.
 */
#include "enemies/BlobLogics.h"

#include <algorithm>

#include "combat/Ragdoll.h"
#include "core/Settings.h"
#include "core/User.h"
#include "enemies/Enemy.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Instantiate.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"

namespace br {

const FieldTable& BlobLogics::BlobPart::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<BlobPart>()
            .Add("Name", &BlobPart::Name)
            .Optional("part", &BlobPart::part)
            .Optional("rg", &BlobPart::rg)
            .Add("notScale", &BlobPart::notScale)
            .Add("connectedChildParts", &BlobPart::connectedChildParts)
            .Add("connectedParentParts", &BlobPart::connectedParentParts)
            .Add("bone", &BlobPart::bone)
            .Add("connectedChildBones", &BlobPart::connectedChildBones)
            .Add("connectedParentBones", &BlobPart::connectedParentBones)
            .Add("keyBlendShape", &BlobPart::keyBlendShape)
            .Add("blendShapeValue", &BlobPart::blendShapeValue)
            .Add("maxBlendShapeValue", &BlobPart::maxBlendShapeValue)
            .Add("maxHP", &BlobPart::maxHP)
            .Add("currentHP", &BlobPart::currentHP)
            .Add("full", &BlobPart::full)
            .Check("maxBlendShapeValue", [](const BlobPart& p) {
                // With a maximum of 0 an untouched part would already count as full in HitPart,
                // since 0 >= 0.
                return p.maxBlendShapeValue > 0
                           ? std::nullopt
                           : std::optional<std::string>("a full swelling above 0");
            });
    return *table;
}

BR_REGISTER_COMPONENT(BlobLogics,
                      .fields = FieldTable::Of<BlobLogics>()
                                    .Optional("host", &BlobLogics::host)
                                    .Add("blobParts", &BlobLogics::blobParts)
                                    .Add("scaleCurve", &BlobLogics::scaleCurve)
                                    .Add("ragdollEnabled", &BlobLogics::ragdollEnabled)
                                    .Add("footStepSideRight", &BlobLogics::footStepSideRight))

void BlobLogics::Start() {
    Bind();
}

void BlobLogics::Bind() {
    if (bound_) return;
    // Set before the work and never cleared: a second run would append every connected bone to the
    // lists again.
    bound_ = true;
    Transform& root = host ? *host->transform() : *transform();
    if (auto* ragdoll = root.gameObject()->GetComponent<Ragdoll>()) ragdoll->Prepare();
    auto find = [&](const std::string& name) -> Transform* {
        Transform* t = Ragdoll::FindBone(root, name);
        if (!t) Log::Warning("blob of \"{}\": no bone \"{}\"", root.gameObject()->name, name);
        return t;
    };
    for (BlobPart& p : blobParts) {
        // A part already set by the content wins over its bone name. Names that match no bone are
        // logged and left out.
        if (!p.part && !p.bone.empty()) p.part = find(p.bone);
        for (const std::string& name : p.connectedChildBones)
            if (Transform* t = find(name)) p.connectedChildParts.push_back(t);
        for (const std::string& name : p.connectedParentBones)
            if (Transform* t = find(name)) p.connectedParentParts.push_back(t);
        if (!p.rg && p.part) p.rg = p.part->gameObject()->GetComponent<Rigidbody>();
    }
}

BlobLogics::BlobPart* BlobLogics::FindPart(const Transform* bone) {
    Bind();
    // The first test keeps a null bone from matching an entry whose part is unset. The pointer
    // returned leads into blobParts and is good only while that vector keeps its size.
    for (BlobPart& p : blobParts)
        if (p.part && p.part.get() == bone) return &p;
    return nullptr;
}

BlobLogics::BlobPart* BlobLogics::FindPart(const std::string& name) {
    Bind();
    for (BlobPart& p : blobParts)
        if (p.Name == name) return &p;
    return nullptr;
}

float BlobLogics::TotalSwelling() const {
    float total = 0;
    for (const BlobPart& p : blobParts)
        total += p.blendShapeValue;
    return total;
}

// Swells one part and, when it is full, hands the same undivided value to each neighbour not yet
// visited. If A and B are full neighbours, a hit on A visits A, then B, and B skips A. The
// outermost call passes no list and uses its own.
void BlobLogics::HitPart(Transform* target, float blendShapeAddValue,
                         std::vector<Transform*>* blendingPartsHierarchy) {
    BlobPart* found = FindPart(target);
    if (!found) {
        Log::Warning("part null");
        return;
    }
    BlobPart& part = *found;
    SetBlendShape(part, blendShapeAddValue);
    SkinnedMeshRenderer* mesh = host ? host->mesh.get() : nullptr;
    // The neck shape gives way as the head swells: a head at 30 sets the neck weight to 70.
    if (part.Name == "Head" && part.blendShapeValue < part.maxBlendShapeValue && mesh)
        mesh->SetBlendShapeWeight(kNeckBlendShape, 100 - part.blendShapeValue);

    if (part.blendShapeValue >= part.maxBlendShapeValue) {
        // Every part this wave passes through is recorded, not only the one it started from: two
        // full neighbours would otherwise hand the wave back and forth for ever.
        std::vector<Transform*> started;
        std::vector<Transform*>& visited =
            blendingPartsHierarchy ? *blendingPartsHierarchy : started;
        if (std::find(visited.begin(), visited.end(), target) == visited.end())
            visited.push_back(target);
        std::vector<Transform*> neighbours;
        for (const Ref<Transform>& t : part.connectedParentParts)
            if (t) neighbours.push_back(t.get());
        for (const Ref<Transform>& t : part.connectedChildParts)
            if (t) neighbours.push_back(t.get());
        for (Transform* next : neighbours) {
            if (std::find(visited.begin(), visited.end(), next) != visited.end()) continue;
            visited.push_back(next);
            HitPart(next, blendShapeAddValue, &visited);
        }
    }
    // Raised once for each part reached, the deepest first, so one hit can raise it several times.
    onHitPart.Raise();
}

void BlobLogics::SetBlendShape(BlobPart& part, float value) {
    if (part.keyBlendShape.empty() || part.full) return;
    // The value is a rate per second: 50 with a step of 0.02 s adds 1 per call.
    part.blendShapeValue += Time::fixedDeltaTime * value;
    // Nothing is clamped: from 99.5 with a maximum of 100, adding 1 stores 100.5, while the mesh
    // keeps the weight 99.5. After that the part gains no more.
    if (part.blendShapeValue >= part.maxBlendShapeValue) {
        part.full = true;
        return;
    }
    SkinnedMeshRenderer* mesh = host ? host->mesh.get() : nullptr;
    if (!mesh) return;
    for (int index : part.keyBlendShape)
        mesh->SetBlendShapeWeight(index, part.blendShapeValue);
}

void BlobLogics::EnableRagdoll() {
    if (ragdollEnabled) return;
    Bind();
    ragdollEnabled = true;
    for (BlobPart& p : blobParts) {
        if (!p.rg) continue;
        p.rg->isKinematic = false;
        p.rg->useGravity = true;
    }
    onRagdollEnabled.Raise();
}

void BlobLogics::FixedUpdate() {
    if (ragdollEnabled) GravityParts();
}

void BlobLogics::GravityParts() {
    // Acceleration mode leaves mass out, so the lift depends on swelling alone; a part at 0 gets
    // none and simply falls.
    for (BlobPart& p : blobParts)
        if (p.rg)
            p.rg->AddForce(glm::vec3(0, 1, 0) * p.blendShapeValue * kBuoyancy,
                           ForceMode::Acceleration);
}

void BlobLogics::CreateFootsteps() {
    // The flag is never cleared here, and Footsteps ends at the first check that finds the blob
    // not walking. Call this once the host can move and the game is running.
    if (footstepsStarted_) return;
    footstepsStarted_ = true;
    StartRoutine(Footsteps());
}

Routine BlobLogics::Footsteps() {
    auto walking = [this] {
        return host && host->canMove && !ragdollEnabled && User::instance &&
               User::instance->gameIsRunning;
    };
    while (walking()) {
        PlaceFootstep();
        co_await Wait::Seconds(kFootstepInterval);
    }
}

void BlobLogics::PlaceFootstep() {
    const Settings& settings = Settings::GetSettings();
    if (settings.footstepsSprites.empty()) return;
    const int floor = Layers::NameToLayer("Floor");
    if (floor < 0) return;
    RaycastHit hit;
    // The ray starts 1 above the blob and is 2 long, so it finds a floor down to 1 below it.
    const glm::vec3 origin = transform()->position() + glm::vec3(0, 1, 0);
    if (!Physics::Raycast(origin, glm::vec3(0, -1, 0), hit, 2, 1u << floor)) return;
    if (!hit.gameObject || hit.gameObject->CompareTag("Glass")) return;

    const auto& prefab =
        settings.footstepsSprites[size_t(Random::Range(0, int(settings.footstepsSprites.size())))];
    if (!prefab) return;
    const float side = footStepSideRight ? 0.2f : -0.2f;
    // The side changes only when a print is about to be placed, so a step over glass or a gap does
    // not upset the left-right order.
    footStepSideRight = !footStepSideRight;
    const glm::vec3 at = hit.point + transform()->right() * side + glm::vec3(0, 0.05f, 0);
    GameObject* print = Instantiate(*prefab, at, glm::quat(1, 0, 0, 0));
    print->transform()->SetLocalScale(glm::vec3(Random::Range(0.2f, 0.4f)));
    print->transform()->SetEulerAngles({90, 0, 0});
    auto* sprite = print->GetComponentInChildren<SpriteRenderer>();
    if (!sprite) return;
    // host is used without a test because Footsteps has checked it just before.
    const Color a = host->enemyMaterialSettings.particlesColor;
    const Color b = host->enemyMaterialSettings.particlesSecondColor;
    // Either colour may be the larger in a channel, so the ends are put in order first: 0.8 and
    // 0.2 draw from 0.2 to 0.8.
    auto between = [](float x, float y) { return Random::Range(std::min(x, y), std::max(x, y)); };
    sprite->SetColor(Color(between(a.r, b.r), between(a.g, b.g), between(a.b, b.b), 1));
    Ref<GameObject> kept = print;
    Ref<SpriteRenderer> faded = sprite;
    // The print stays for 3 s, fades over 1 s and is then switched off, not destroyed.
    Tweens::To([faded] { return faded ? faded->color.a : 0.f; },
               [faded](float a) {
                   if (faded) faded->color.a = a;
               },
               0, 1)
        .SetDelay(3)
        .SetTarget(print)
        .OnComplete([kept] {
            if (kept) kept->SetActive(false);
        });
}

void BlobLogics::TakeDamagePart(BlobPart& part, float damage) {
    part.currentHP -= damage;
    // Each further hit on a part at or below 0 raises the event again.
    if (part.currentHP <= 0) onBrokenPart.Raise();
}

void BlobLogics::IdleBounce() {
    if (!host || !host->graphic) return;
    Transform& graphic = *host->graphic->transform();
    // The random delay keeps blobs that start together from bouncing in step.
    idleBounce = Tweens::ScaleY(graphic, 0.2f, 0.2f)
                     .SetRelative()
                     .SetDelay(Random::Range(0.f, 0.5f))
                     .SetLoops(-1, LoopType::Yoyo)
                     .SetEase(Ease::InOutSine);
}

void BlobLogics::ScalePart(BlobPart& part, float scaleValue, float time) {
    if (part.full || !part.part) return;
    // The step is added in the scale the part shows against the outer parents (all but the
    // nearest), then brought back into the part's own local scale.
    float parents = 1;
    // Runs from the last parent down to index 1. With parent scales 1.5 and 2 only the 2 counts,
    // so a part at 1 with a step of 0.5 goes to (1 * 2 + 0.5) / 2 = 1.25. Only x is read, so
    // scales are taken as uniform, and the outer ones must not be 0.
    for (size_t i = part.connectedParentParts.size(); i-- > 1;)
        if (part.connectedParentParts[i]) parents *= part.connectedParentParts[i]->localScale().x;
    const float s = (part.part->localScale().x * parents + scaleValue) / parents;
    ScalingPart(part, glm::vec3(s), time);
}

void BlobLogics::ScalingPart(BlobPart& part, glm::vec3 scale, float time) {
    if (!part.part) return;
    // Stops the tween still running on this bone, so that two do not pull its scale towards
    // different ends.
    Tweens::Kill(*part.part);
    Tweens::Scale(*part.part, scale, time).SetEase(scaleCurve);
}

}  // namespace br
