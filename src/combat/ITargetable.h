#pragma once
// Something the fighter's camera may turn towards: an enemy, or a hostage an enemy runs at.

#include <glm/glm.hpp>

#include "enemies/EnemyKinds.h"

namespace br {

class ITargetable {
public:
    virtual ~ITargetable() = default;
    virtual bool CanTakeTarget() const = 0;
    virtual glm::vec3 GetTargetPosition() const = 0;
    virtual EnemyType GetEnemyType() const = 0;
};

}  // namespace br
