#pragma once
// Anything the laser or an enemy's strike can hit: enemies, their armour and blob parts,
// hostages and their prisons, trap buttons, explosive props, breakables and the fighter.
// The laser hands over itself, the hit point, the collider it touched and its damage; an
// enemy's strike hands over no laser, its own position, no collider and damage 1.

#include <glm/glm.hpp>

namespace br {

class Collider;
class Laser;
class Transform;

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void TakeHit(Transform* targetHit, Laser* laser, glm::vec3 pointHit, Collider* collider,
                         float damage) = 0;
};

}  // namespace br
