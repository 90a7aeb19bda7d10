/*
 * Builds physics bodies on named bones and later releases them to the simulation. Start and
 * EnableRagdoll both go through Prepare, so the bodies exist whichever is called first, and
 * ragdollParts is the list EnableRagdoll releases, apart from the bodies in held_.
 */
#include "combat/Ragdoll.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/util/Log.h"

namespace br {

const FieldTable& Ragdoll::Bone::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<Bone>()
            .Add("name", &Bone::name)
            .Add("radius", &Bone::radius)
            .Add("mass", &Bone::mass)
            .Add("held", &Bone::held)
            .Check("radius",
                   [](const Bone& b) {
                       return b.radius > 0 ? std::nullopt
                                           : std::optional<std::string>("a radius above 0");
                   })
            .Check("mass", [](const Bone& b) {
                return b.mass > 0 ? std::nullopt : std::optional<std::string>("a mass above 0");
            });
    return *table;
}

BR_REGISTER_COMPONENT(Ragdoll, .fields = FieldTable::Of<Ragdoll>()
                                             .Optional("graphicRender", &Ragdoll::graphicRender)
                                             .Add("ragdollParts", &Ragdoll::ragdollParts)
                                             .Add("bones", &Ragdoll::bones)
                                             .Add("drag", &Ragdoll::drag)
                                             .Add("enableOnStart", &Ragdoll::enableOnStart))

void Ragdoll::Start() {
    Prepare();
    if (enableOnStart) EnableRagdoll();
}

void Ragdoll::EnableRagdoll() {
    Prepare();
    // Bodies that content listed in ragdollParts are released too, not just those Prepare built.
    for (const Ref<Rigidbody>& part : ragdollParts)
        if (part && !held_.contains(part.get())) part->isKinematic = false;
}

void Ragdoll::Prepare() {
    if (prepared_) return;
    // Set before the loop and whatever it finds, so a bone missing now is not looked for again by
    // a later call.
    prepared_ = true;
    for (const Bone& bone : bones) {
        Transform* t = FindBone(*transform(), bone.name);
        if (!t) {
            Log::Warning("ragdoll of \"{}\": no bone \"{}\"", gameObject()->name, bone.name);
            continue;
        }
        GameObject* object = t->gameObject();
        // The bones take the character's layer so that the beam and the traps see them.
        object->SetLayer(gameObject()->layer());
        auto* body = object->AddComponent<Rigidbody>();
        // Kinematic from the start, so that the animation goes on moving the bone until
        // EnableRagdoll.
        body->isKinematic = true;
        body->mass = bone.mass;
        body->drag = drag;
        // A bone the character already gave a collider (so the beam finds it) keeps that one.
        if (!object->GetComponent<Collider>())
            object->AddComponent<SphereCollider>()->radius = bone.radius;
        // The character's own body walks with the animation and is no bone: the search for the
        // bone to hang from stops there.
        for (Transform* up = t->parent(); up && up != transform(); up = up->parent()) {
            // Only bodies that exist by now can be found, so list bones from the top down. For
            // hips, spine, head, the head hangs from the spine; listed as hips, head, spine, it
            // would hang from the hips. A bone with no body above it gets no joint.
            if (auto* above = up->gameObject()->GetComponent<Rigidbody>()) {
                object->AddComponent<CharacterJoint>()->connectedBody = above;
                break;
            }
        }
        ragdollParts.push_back(body);
        if (bone.held) held_.insert(body);
    }
}

// Searches depth first and compares names exactly. The root itself is not tested, and of several
// transforms with one name the first met wins.
Transform* Ragdoll::FindBone(Transform& root, const std::string& name) {
    for (Transform* child : root.children()) {
        if (child->gameObject()->name == name) return child;
        if (Transform* found = FindBone(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace br
