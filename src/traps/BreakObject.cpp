/*
 * Swaps an intact model for loose rigid pieces, throws them outwards and later shrinks them.
 * TakeHit is the guarded way in, while Break can be called directly and does not look at isBreak.
 * Break runs the swap, burst, sound and event at once, then leaves the shrinking to a routine that
 * works on the same breakParts list.
 */
#include "traps/BreakObject.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "core/AudioHandler.h"
#include "core/User.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"
#include "platform/util/Random.h"

namespace br {

BR_REGISTER_COMPONENT(BreakObject,
                      .fields = FieldTable::Of<BreakObject>()
                                    .Required("model", &BreakObject::model)
                                    .Required("breakObject", &BreakObject::breakObject)
                                    .Add("breakParts", &BreakObject::breakParts)
                                    .Add("addTorque", &BreakObject::addTorque)
                                    .Add("useSlowmotion", &BreakObject::useSlowmotion)
                                    .Add("breakSoundClips", &BreakObject::breakSoundClips)
                                    .Add("isBreak", &BreakObject::isBreak))

namespace {
constexpr float kPiecesUpwardsModifier = 0.5f;
constexpr float kShrinkTick = 0.01f;  // real seconds between shrink steps
}  // namespace

void BreakObject::TakeHit(Transform*, Laser*, glm::vec3, Collider*, float) {
    // The guard sits here and not in Break, so a prop loaded with isBreak already true ignores
    // hits but can still be broken by a direct call.
    if (!isBreak) Break();
}

void BreakObject::Break() {
    if (model) model->SetActive(false);
    if (breakObject) {
        // Only the position is copied, and before activation, so the pieces appear where the model
        // stood.
        if (model) breakObject->transform()->SetPosition(model->transform()->position());
        breakObject->SetActive(true);
    }
    BurstPieces();
    // Set before onBreak is raised, so listeners already see the prop as broken.
    isBreak = true;
    if (useSlowmotion && User::instance) User::instance->Slowmotion(0.2f, 1.5f, true, 0, false);
    PlayBreakSound();
    onBreak.Raise();
    StartRoutine(ScaleBreakObjects(kShrinkDelay));
}

void BreakObject::BurstPieces() {
    const float strength = Random::Range(2.f, 4.f);
    const float radius = Random::Range(1.f, 3.f);
    const glm::vec3 centre = transform()->position();
    // Rolled once per break, like the strength and radius, so all the pieces get the same torque;
    // 75 gives -75 to 75 on each axis.
    const glm::vec3 spin{Random::Range(-addTorque, addTorque), Random::Range(-addTorque, addTorque),
                         Random::Range(-addTorque, addTorque)};
    for (const Ref<Rigidbody>& piece : breakParts) {
        if (!piece) continue;
        // Detached, a piece moves on its own and is not switched off with its former parent.
        piece->transform()->SetParent(nullptr);
        piece->AddExplosionForce(strength, centre, radius, kPiecesUpwardsModifier,
                                 ForceMode::Impulse);
        piece->AddTorque(spin);
    }
}

void BreakObject::PlayBreakSound() {
    if (breakSoundClips.empty() || !AudioHandler::instance) return;
    AudioHandler::instance->PlayClip(
        breakSoundClips[size_t(Random::Range(0, int(breakSoundClips.size())))]);
}

// Each step blends from the already shrunk scale, so the pieces shrink fast at first; the
// blend advances by scaled frame time but the steps are real time apart.
Routine BreakObject::ScaleBreakObjects(float delay) {
    co_await Wait::RealSeconds(delay);
    float t = 0;
    while (true) {
        t += Time::deltaTime;
        co_await Wait::RealSeconds(kShrinkTick);
        const float blend = std::min(t, 1.f);
        for (const Ref<Rigidbody>& piece : breakParts) {
            if (!piece) continue;
            Transform* tr = piece->transform();
            // At blend 0.5 a scale of 1 becomes 0.505; a next blend of 0.6 starts from that and
            // gives 0.208. The last step sets the target exactly.
            tr->SetLocalScale(blend >= 1
                                  ? glm::vec3(kShrunkScale)
                                  : glm::mix(tr->localScale(), glm::vec3(kShrunkScale), blend));
        }
        if (t >= 1) break;
    }
    gameObject()->SetActive(false);
}

}  // namespace br
