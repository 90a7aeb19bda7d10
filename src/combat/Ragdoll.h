#pragma once
// A character's physics bones. They stay kinematic (carried by the animation) until
// EnableRagdoll hands them to the simulation; the switch is one way.
//
// A character that comes from a model file has its bones built when its model wakes, after the
// content file is read, so its bones are described by name in `bones` and prepared here: each
// named bone gets a kinematic body, a ball and a limited joint to the nearest prepared bone above
// it, and joins `ragdollParts`. Prepare runs at Start, or earlier when someone asks for a bone.
//
// A prop that is a ragdoll from the first frame (a training dummy on its post) sets
// `enableOnStart`; its `held` bone is the one fixed to the post: that body stays kinematic when
// the ragdoll is enabled, and the bones below hang from it.

#include <string>
#include <unordered_set>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class FieldTable;
class Rigidbody;
class SkinnedMeshRenderer;
class Transform;

class Ragdoll final : public Component {
    BR_TYPE(Ragdoll)
public:
    struct Bone {
        std::string name;  // a bone anywhere below this object
        float radius = 0.1f;
        float mass = 1;
        bool held = false;  // stays where it is when the ragdoll is enabled
        static const FieldTable& Fields();
    };

    Ref<SkinnedMeshRenderer> graphicRender;
    std::vector<Ref<Rigidbody>> ragdollParts;
    std::vector<Bone> bones;
    float drag = 1;  // keeps a floating body from swinging for ever
    bool enableOnStart = false;

    void Start() override;

    void EnableRagdoll();
    // Builds the bodies of `bones` once; later calls do nothing.
    void Prepare();
    bool prepared() const { return prepared_; }

    // A transform named `name` at any depth below `root`, or nullptr.
    static Transform* FindBone(Transform& root, const std::string& name);

private:
    bool prepared_ = false;
    std::unordered_set<const Rigidbody*> held_;
};

}  // namespace br
