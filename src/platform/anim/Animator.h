#pragma once
// Plays an AnimatorController on the object's hierarchy: each frame (after Update, before
// LateUpdate) it advances the states and cross-fades of every layer, samples their clips onto
// the bones (the transforms under this object, found by the node names of the clip) and the
// blend-shape weights of the skinned meshes below it, then runs the inverse-kinematics pass:
// components on this object that implement IAnimatorIK get OnAnimatorIK(layer) and may set
// look-at and limb goals, which the animator then solves (look-at on the head and spine, two-bone
// chains for hands and feet).
//
// Game code drives it through parameters and states:
//     anim->SetTrigger("jump");  anim->SetInteger("Movement", 2);
//     anim->CrossFade("Fire", 0.1f, 0, 0.05f);  anim->speed = 0;  // freeze
// Sampling allocates nothing per frame.
//
// The engine runs it as the first LateUpdate of the frame (its execution order is the lowest),
// which is after Update, routines and tweens and before any other LateUpdate: the camera rig
// that follows a bone sees this frame's pose. The clips bind to the hierarchy on the first
// frame (every Awake below has run by then) and again when the controller changes or a bound
// bone is destroyed; call Rebind after building a new model under the object.
//
// The base layer plays at full weight whatever its authored weight; the layers above override
// what their clips animate, by their weight. A cross-fade that interrupts another blends from
// the pose of the moment it started. IK goal weights last one frame: set them every frame (in
// OnAnimatorIK or in Update); goal positions and rotations stay until changed.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/content/FieldCodec.h"
#include "platform/object/Component.h"

namespace br {

class AnimatorController;
class Transform;
struct AnimatorPlayback;  // the running state, kept in Animator.cpp

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
template <>
struct EnumNames<AvatarIKGoal> {
    static constexpr std::array names{"LeftFoot", "RightFoot", "LeftHand", "RightHand"};
};

// The bones the IK pass works on, by node name; authored on the Animator ("ikBones"):
//     {"head": "Head", "spine": "Spine", "upper": {"LeftHand": "UpperArm.L"},
//      "lower": {"LeftHand": "Forearm.L"}, "end": {"LeftHand": "Hand.L"}}
// (upper, lower and end may also be arrays of four names in goal order).
struct AnimatorIKBones {
    std::string head, spine;
    std::array<std::string, 4> upper, lower,
        end;  // per AvatarIKGoal: e.g. upper arm, forearm, hand
    static const FieldTable& Fields();
};

// A component that sets IK goals each frame, on the same object as its Animator.
class IAnimatorIK {
public:
    virtual ~IAnimatorIK() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

struct AnimatorStateInfo {
    std::string_view name;     // empty when the layer has no state
    float normalizedTime = 0;  // 0 to 1 over one play; past 1 when a looping state repeats
    float length = 0;          // seconds of the state's clip
    float speed = 1;
    bool loop = true;
    bool IsName(std::string_view n) const { return name == n; }
};

class Animator final : public Component {
    BR_TYPE(Animator)
public:
    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    float speed = 1;  // 0 freezes every layer where it is
    AnimatorIKBones ikBones;

    // Swapping the controller starts its default states afresh.
    void SetController(std::shared_ptr<AnimatorController> controller);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;

    // layer -1: the first layer that has the state. normalizedTime: where the state starts.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    // A blend from the current pose into `state` over a share of the current state's length.
    void CrossFade(std::string_view state, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0);
    // The same, with the blend and the start given in seconds.
    void CrossFadeInFixedTime(std::string_view state, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The state being faded into; an empty name when the layer is not in a transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, std::string_view state) const;
    int layerCount() const;
    int GetLayerIndex(std::string_view layerName) const;  // -1 when there is none
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    bool HasParameter(std::string_view name) const;

    // IK goals, read by the pass right after the OnAnimatorIK calls of this frame.
    void SetLookAtPosition(glm::vec3 position);
    void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1);
    void SetIKPosition(AvatarIKGoal goal, glm::vec3 position);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotation(AvatarIKGoal goal, glm::quat rotation);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    glm::vec3 GetIKPosition(AvatarIKGoal goal) const;
    Transform* GetBoneTransform(std::string_view nodeName) const;

    // Advances and samples by `deltaTime` seconds; the engine calls it once a frame, tests may
    // call it directly.
    void Evaluate(float deltaTime);
    // Binds the clips to the hierarchy again on the next evaluation.
    void Rebind();

    Animator();
    ~Animator() override;
    void LateUpdate() override;

private:
    std::unique_ptr<AnimatorPlayback> play_;
};

}  // namespace br
