/*
 * Resolves the bodies of an active ragdoll once at Start, then pushes them upwards on each physics
 * step while balance is set. FindBodies turns bone names into rigid bodies by way of the Ragdoll
 * on the same object, and Balance skips whatever stayed unresolved. The hip is not pushed as such;
 * its speed is what tells a knock and starts the wait kept in resetBalanceTime.
 */
#include "combat/ProceduralRagdoll.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "combat/Ragdoll.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/util/Log.h"

#include "platform/object/Register.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/time/Time.h"

namespace br {
namespace {

// A body is given either directly or by the name of the ragdoll's bone that carries it.
std::optional<std::string> BodyNamed(const Ref<Rigidbody>& body, const std::string& bone) {
    // One of the two is enough; with both given, FindBodies keeps the direct reference and ignores
    // the name.
    if (body || !bone.empty()) return std::nullopt;
    return std::string("a rigid body, or the name of a ragdoll bone beside it");
}

}  // namespace

const FieldTable& ProceduralRagdoll::BodyPart::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<BodyPart>()
            .Optional("rg", &BodyPart::rg)
            .Add("force", &BodyPart::force)
            .Add("bone", &BodyPart::bone)
            .Check("rg", [](const BodyPart& part) { return BodyNamed(part.rg, part.bone); });
    return *table;
}

BR_REGISTER_COMPONENT(ProceduralRagdoll,
                      .fields = FieldTable::Of<ProceduralRagdoll>()
                                    .Optional("render", &ProceduralRagdoll::render)
                                    .Optional("ragdoll", &ProceduralRagdoll::ragdoll)
                                    .Optional("ragdollHip", &ProceduralRagdoll::ragdollHip)
                                    .Add("partsForBalance", &ProceduralRagdoll::partsForBalance)
                                    .Optional("hip", &ProceduralRagdoll::hip)
                                    .Add("hipBone", &ProceduralRagdoll::hipBone)
                                    .Add("tryToStand", &ProceduralRagdoll::tryToStand)
                                    .Add("breakBalanceMagnitude",
                                         &ProceduralRagdoll::breakBalanceMagnitude)
                                    .Add("balance", &ProceduralRagdoll::balance)
                                    .Add("destoroyed", &ProceduralRagdoll::destoroyed)
                                    .Check("hip", [](const ProceduralRagdoll& p) {
                                        return BodyNamed(p.hip, p.hipBone);
                                    }))

void ProceduralRagdoll::Start() {
    FindBodies();
}

void ProceduralRagdoll::FindBodies() {
    const bool named =
        !hipBone.empty() || std::any_of(partsForBalance.begin(), partsForBalance.end(),
                                        [](const BodyPart& p) { return !p.bone.empty(); });
    // Bodies that are all given directly need no Ragdoll, so its absence is worth a warning only
    // when a name has to be looked up.
    if (!named) return;
    auto* ragdoll = GetComponent<Ragdoll>();
    if (!ragdoll) {
        Log::Warning("{}: ProceduralRagdoll names its bodies by bone but has no Ragdoll",
                     gameObject()->name);
        return;
    }
    // This Start may run before the Ragdoll's own, when the bodies do not exist yet. Prepare works
    // once, so asking early does no harm.
    ragdoll->Prepare();
    auto body = [&](const std::string& bone, const char* field) -> Rigidbody* {
        Transform* t = Ragdoll::FindBone(*transform(), bone);
        Rigidbody* found = t ? t->gameObject()->GetComponent<Rigidbody>() : nullptr;
        // Finding a Rigidbody on the bone is not enough: it must be listed in ragdollParts, or a
        // body that is not part of the ragdoll could be pushed.
        const bool ofRagdoll =
            found && std::any_of(ragdoll->ragdollParts.begin(), ragdoll->ragdollParts.end(),
                                 [&](const Ref<Rigidbody>& part) { return part.get() == found; });
        if (!ofRagdoll) {
            Log::Warning("{}: ProceduralRagdoll {}: no ragdoll body on a bone \"{}\"",
                         gameObject()->name, field, bone);
            return nullptr;
        }
        return found;
    };
    if (!hip && !hipBone.empty()) hip = body(hipBone, "hipBone");
    for (BodyPart& part : partsForBalance)
        if (!part.rg && !part.bone.empty()) part.rg = body(part.bone, "partsForBalance/bone");
}

void ProceduralRagdoll::Balance() {
    // Stops the countdown as well as the pushes, so a wait in progress freezes.
    if (destoroyed) return;
    if (balance)
        for (const BodyPart& part : partsForBalance)
            if (part.rg) part.rg->AddForce(glm::vec3(0, 1, 0) * part.force);
    if (hip) {
        const glm::vec3 v = hip->velocity();
        // The threshold is compared with the squared speed, which saves a square root: to react
        // above 3 units a second, set it to 9. At 0 the slightest movement of the hip restarts the
        // wait.
        if (glm::dot(v, v) > breakBalanceMagnitude) resetBalanceTime = kStandUpSeconds;
    }
    // Without tryToStand the wait is set but does not run down. With it, 3 s at 0.02 s steps takes
    // about 150 steps without a knock; once at or below zero, the timer rests until the next one.
    if (tryToStand && resetBalanceTime > 0) {
        resetBalanceTime -= Time::fixedDeltaTime;
        if (resetBalanceTime <= 0) balance = true;
    }
}

}  // namespace br
