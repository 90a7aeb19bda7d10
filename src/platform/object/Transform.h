#pragma once
// Position, rotation and scale of a game object, relative to its parent, and the hierarchy
// itself: the parent and the ordered children. World values are derived from the chain of
// parents and cached until something in that chain moves.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "platform/object/Component.h"

namespace br {

enum class Space { World, Self };

class Transform final : public Component {
    BR_TYPE(Transform)

public:
    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    glm::vec3 localEulerAngles() const;
    void SetLocalPosition(glm::vec3 p);
    void SetLocalRotation(glm::quat r);
    void SetLocalEulerAngles(glm::vec3 degrees);
    void SetLocalScale(glm::vec3 s);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void SetPosition(glm::vec3 p);
    void SetRotation(glm::quat r);
    void SetEulerAngles(glm::vec3 degrees);
    void SetPositionAndRotation(glm::vec3 p, glm::quat r);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    void SetForward(glm::vec3 forward);

    const glm::mat4& localToWorldMatrix() const;
    // A number that changes whenever the world matrix may have: systems that mirror
    // transforms (physics) compare it to skip what has not moved since they last looked.
    uint64_t worldVersion() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }
    glm::vec3 InverseTransformDirection(glm::vec3 world) const;
    glm::vec3 TransformVector(glm::vec3 local) const;

    void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = glm::vec3(0, 1, 0));
    void LookAt(const Transform& target, glm::vec3 worldUp = glm::vec3(0, 1, 0));
    void Translate(glm::vec3 offset, Space space = Space::Self);
    void Rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);

    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(int(SiblingList().size()) - 1); }
    bool IsChildOf(const Transform& ancestor) const;
    // A child by name, or a path of names separated by '/'; searches below this transform.
    Transform* Find(std::string_view path) const;

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Scene;
    void Invalidate();
    std::vector<Transform*>& SiblingList() const;

    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    void UpdateWorld() const;
    mutable glm::mat4 world_{1};
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable glm::vec3 worldScale_{1};
    mutable bool dirty_ = true;
    mutable uint64_t worldVersion_ = 0;
};

}  // namespace br
