#pragma once
// The shapes the stage's rules measure with, shared by the trap rules and the rules of the
// props: world boxes of colliders, whether a collider touches a walk, and what a beam from the
// fighter's gun meets first.

#include <glm/glm.hpp>
#include <limits>
#include <string>

#include "Fight.h"

namespace br {
class Collider;
class IDamageable;
}  // namespace br

namespace stagecheck {

// A walk is probed at this spacing along its corners.
inline constexpr float kPathStep = 0.25f;

struct Box {
    glm::vec3 lo{std::numeric_limits<float>::max()};
    glm::vec3 hi{std::numeric_limits<float>::lowest()};

    bool empty() const { return lo.x > hi.x; }
    glm::vec3 centre() const { return (lo + hi) * 0.5f; }
    bool Holds(glm::vec3 p, float margin) const {
        return glm::all(glm::greaterThanEqual(p, lo - margin)) &&
               glm::all(glm::lessThanEqual(p, hi + margin));
    }
    void Add(const Box& other) {
        lo = glm::min(lo, other.lo);
        hi = glm::max(hi, other.hi);
    }
};

Box WorldBox(const br::Collider& collider);

// Whether the collider, where it is now, touches the body of the walker anywhere along its walk.
bool Touches(const br::Collider& collider, const EnemyPath& path);

float FlatDistanceToStretch(glm::vec3 p, glm::vec3 a, glm::vec3 b);

// Empty when a beam from `gun` aimed at `target` hands its hit to `aimedAt` (the laser gives it
// to the first damageable at or above what its sphere meets); else why not: too far, nothing
// met, or what is in the way, named below `root`. Enemies are left out of the cast: they walk,
// and the player aims before or after them.
std::string BeamMiss(const br::IDamageable& aimedAt, glm::vec3 gun, glm::vec3 target,
                     const br::Transform& root);

}  // namespace stagecheck
