#pragma once
// Something the weapon handler can throw: it is launched at a world point and reports what it
// touches.

#include <glm/glm.hpp>

namespace br {

class Collider;
class GameObject;

enum class ShellTriggerType { Enter, Stay, Exit };

class IShell {
public:
    virtual ~IShell() = default;
    virtual void LaunchShell(glm::vec3 positionToWorld) = 0;
    virtual void Hit(GameObject* target, glm::vec3 point, ShellTriggerType triggerType,
                     Collider* collider) = 0;
};

}  // namespace br
