/*
 * Keeps a local pose as the truth and derives the world pose from it when asked. Changes run down
 * the tree as dirty marks; reads run up it, as UpdateWorld asks the parent for its world values
 * first. World-space setters turn their input into local values through the parent and end in the
 * local setters, which invalidate. The hierarchy is held twice, as parent_ and as a place in a
 * sibling list; SetParent changes both together, moves objects between scenes if needed, and then
 * has Lifecycle match their activity.
 */
#include "platform/object/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/content/FieldTable.h"
#include "platform/object/GameObject.h"
#include "platform/object/Lifecycle.h"
#include "platform/object/Register.h"
#include "platform/scene/Scene.h"
#include "platform/util/Rotation.h"

namespace br {

// The pose is read by the loader from the object's "transform" entry, not as fields.
BR_REGISTER_COMPONENT(Transform)

void Transform::Invalidate() {
    // A clean transform has clean ancestors, so a dirty one has dirty descendants already.
    if (dirty_) return;
    dirty_ = true;
    for (Transform* c : children_)
        c->Invalidate();
}

// The world matrix, rotation and scale are worked out together, from the parent's, when
// something in the chain has moved; until then every read is a copy.
void Transform::UpdateWorld() const {
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (5, 0, 0), the local point (1, 0, 0) comes out at (7, 0, 0).
    const glm::mat4 local = glm::translate(glm::mat4(1), localPosition_) *
                            glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1), localScale_);
    if (parent_) {
        // This call leaves the parent clean, so the two reads below are copies. It also means a
        // clean transform has no dirty ancestor, which Invalidate relies on.
        world_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        worldScale_ = parent_->lossyScale() * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    dirty_ = false;
    // Shared by every transform, so a version is never seen twice, even across objects.
    static uint64_t lastVersion = 0;
    worldVersion_ = ++lastVersion;
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) UpdateWorld();
    return world_;
}

uint64_t Transform::worldVersion() const {
    if (dirty_) UpdateWorld();
    return worldVersion_;
}

glm::vec3 Transform::localEulerAngles() const {
    return EulerAngles(localRotation_);
}
void Transform::SetLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    Invalidate();
}
void Transform::SetLocalRotation(glm::quat r) {
    localRotation_ = glm::normalize(r);
    Invalidate();
}
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(Euler(degrees));
}
void Transform::SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    Invalidate();
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}
glm::quat Transform::rotation() const {
    if (dirty_) UpdateWorld();
    return worldRotation_;
}
glm::vec3 Transform::eulerAngles() const {
    return EulerAngles(rotation());
}
glm::vec3 Transform::lossyScale() const {
    if (dirty_) UpdateWorld();
    return worldScale_;
}

// Under an unrotated parent at (10, 0, 0) with scale 2, the world point (14, 0, 0) becomes local
// (2, 0, 0).
void Transform::SetPosition(glm::vec3 p) {
    SetLocalPosition(
        parent_ ? glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(p, 1)) : p);
}
void Transform::SetRotation(glm::quat r) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}
void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(Euler(degrees));
}
void Transform::SetPositionAndRotation(glm::vec3 p, glm::quat r) {
    SetRotation(r);
    SetPosition(p);
}
void Transform::SetForward(glm::vec3 forward) {
    SetRotation(LookRotation(forward));
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1));
}
glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1));
}
glm::vec3 Transform::InverseTransformDirection(glm::vec3 world) const {
    return glm::inverse(rotation()) * world;
}
glm::vec3 Transform::TransformVector(glm::vec3 local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 0));
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
    glm::vec3 d = worldTarget - position();
    // A target at this very position gives no direction; below a distance of about 1e-6 the
    // rotation is left as it is.
    if (glm::dot(d, d) > 1e-12f) SetRotation(LookRotation(d, worldUp));
}
void Transform::LookAt(const Transform& target, glm::vec3 worldUp) {
    LookAt(target.position(), worldUp);
}

void Transform::Translate(glm::vec3 offset, Space space) {
    // The offset is turned but not scaled: under a parent of scale 2, an offset of one unit moves
    // one world unit and changes localPosition_ by 0.5.
    SetPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
    glm::quat q = Euler(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    glm::quat q = AngleAxis(degrees, axis);
    // From (3, 0, 0), a turn of 180 degrees about the y axis through (1, 0, 0) leads to (-1, 0,
    // 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

std::vector<Transform*>& Transform::SiblingList() const {
    return parent_ ? parent_->children_ : gameObject()->scene()->roots_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf counts the transform itself, so parenting to itself is refused too. A loop would
    // keep root() from ending.
    if (!BR_ASSERT(!newParent || !newParent->IsChildOf(*this), "a transform parented under itself"))
        return;
    GameObject* o = gameObject();
    glm::vec3 p = position();
    glm::quat r = rotation();
    glm::vec3 s = lossyScale();

    // SiblingList looks at parent_ and the scene, so the old list must be fetched before either
    // changes and the new one after both have.
    auto& oldList = SiblingList();
    oldList.erase(std::find(oldList.begin(), oldList.end(), this));
    Scene* fromScene = o->scene();
    Scene* toScene = newParent ? newParent->gameObject()->scene() : fromScene;
    parent_ = newParent;
    if (toScene != fromScene) {
        o->VisitHierarchy([&](GameObject* g) {
            toScene->Adopt(fromScene->Release(*g));
            return true;
        });
    }
    SiblingList().push_back(this);

    if (worldPositionStays) {
        glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1);
        // A world scale of 6 under a parent of scale 2 needs a local 3. It is written directly,
        // since SetRotation and SetPosition below invalidate.
        localScale_ = s / parentScale;
        SetRotation(r);
        SetPosition(p);
    } else {
        Invalidate();
    }

    // Comes last, so that the callbacks run with the hierarchy, scene and pose settled.
    bool shouldBeActive = o->activeSelf() && (parent_ ? parent_->gameObject()->activeInHierarchy()
                                                      : toScene->isLive());
    if (shouldBeActive && !o->activeInHierarchy())
        Lifecycle::Get().Activate(*o);
    else if (!shouldBeActive && o->activeInHierarchy())
        Lifecycle::Get().Deactivate(*o);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (!BR_ASSERT(index >= 0 && index < childCount(), "child index out of range")) return nullptr;
    return children_[size_t(index)];
}

int Transform::GetSiblingIndex() const {
    auto& list = SiblingList();
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    list.erase(std::find(list.begin(), list.end(), this));
    // The transform is out of the list here, so in a list of four the last slot is 3, and larger
    // values land there.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, const_cast<Transform*>(this));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Takes the first child with a matching name at each step and does not go back to try later
// namesakes. An empty path gives this transform, and "arm/" the same as "arm".
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

}  // namespace br
