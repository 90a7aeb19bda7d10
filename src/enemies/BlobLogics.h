#pragma once
// The soft body of an enemy: a list of parts, each tied to a bone and to blend shapes of the
// enemy's skinned mesh. The beam swells the part it rests on; a full part passes the swelling on
// to its neighbours, so the body fills from where it was hit outwards. Once the enemy judges the
// body inflated enough it calls EnableRagdoll, and from then on every physics step lifts each
// part in proportion to its swelling. While the enemy walks, the body leaves footprints in its
// colours on the floor.
//
// The enemy owns the rules of when: it forwards beam hits to HitPart and switches the ragdoll on
// once TotalSwelling passes its threshold. This class owns the how.
//
// Parts of a body that comes from a model file name their bones (`bone`, `connectedChildBones`,
// `connectedParentBones`): the bones exist only once the model wakes, so they are bound at Start
// (or at the first call that needs them), and a part's body is the one its Ragdoll prepared.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Tween.h"

namespace br {

class Enemy;
class FieldTable;
class Rigidbody;
class Transform;

class BlobLogics final : public Component {
    BR_TYPE(BlobLogics)
public:
    struct BlobPart {
        std::string Name;  // "Head" also drives the neck shape; "Spine" is the camera's aim
        Ref<Transform> part;
        Ref<Rigidbody> rg;
        bool notScale = false;
        std::vector<Ref<Transform>> connectedChildParts;
        std::vector<Ref<Transform>> connectedParentParts;
        std::string bone;
        std::vector<std::string> connectedChildBones;
        std::vector<std::string> connectedParentBones;
        std::vector<int> keyBlendShape;
        float blendShapeValue = 0;
        float maxBlendShapeValue = 100;
        float maxHP = 3;
        float currentHP = 3;
        bool full = false;
        static const FieldTable& Fields();
    };

    Event<> onHitPart;
    Event<> onBrokenPart;
    Event<> onRagdollEnabled;
    Ref<Enemy> host;
    std::vector<BlobPart> blobParts;
    AnimationCurve scaleCurve;
    Tween idleBounce;
    bool ragdollEnabled = false;
    bool footStepSideRight = false;

    // The head's swelling thins the neck: this shape is set to 100 minus the head's value.
    static constexpr int kNeckBlendShape = 10;
    static constexpr float kBuoyancy = 0.23f;
    static constexpr float kFootstepInterval = 0.5f;

    void Start() override;
    void FixedUpdate() override;

    // Swells the part of `target` by `blendShapeAddValue` per second of physics step. The
    // hierarchy lists the parts this wave of spreading has already passed through; callers
    // start a wave with none.
    void HitPart(Transform* target, float blendShapeAddValue,
                 std::vector<Transform*>* blendingPartsHierarchy = nullptr);
    void SetBlendShape(BlobPart& part, float value);
    void EnableRagdoll();
    void GravityParts();
    void CreateFootsteps();
    void TakeDamagePart(BlobPart& part, float damage);
    void IdleBounce();
    void ScalePart(BlobPart& part, float scaleValue, float time);
    void ScalingPart(BlobPart& part, glm::vec3 scale, float time);

    BlobPart* FindPart(const Transform* bone);
    BlobPart* FindPart(const std::string& name);
    float TotalSwelling() const;

    // Resolves the parts named by bone; later calls do nothing.
    void Bind();

private:
    Routine Footsteps();
    void PlaceFootstep();

    bool bound_ = false;
    bool footstepsStarted_ = false;
};

}  // namespace br
