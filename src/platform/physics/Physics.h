#pragma once
// The physics settings every scene shares (gravity, which layers collide) and the queries game
// code asks of the world: rays, sphere casts and overlaps.
//
// Queries see every collider that is in the world (active, enabled), filtered by a layer mask
// (bit n stands for layer n) and by whether triggers count. They see transforms as they are:
// the first query of each frame and of each fixed step brings moved objects up to date, and
// Physics::SyncTransforms() does so at any other moment (after moving something and casting
// again in the same frame).
//
// Starting inside something, consistently for every query:
//   - Raycast and RaycastAll do not report a convex collider (box, sphere, capsule, convex
//     mesh) whose inside, or surface, holds the ray's origin; the ray goes on to what lies
//     beyond it.
//   - Mesh colliders are surfaces with a front side: rays and sphere casts hit a triangle only
//     when travelling against its front, the side that (v1 - v0) x (v2 - v0) points to. So a
//     ray from inside a closed mesh whose triangles face outwards leaves it without a hit.
//   - SphereCast and SphereCastAll report every collider the sphere already overlaps at its
//     origin with distance 0, normal -direction and point the collider's closest point to the
//     origin; SphereCast's first hit is then one of those.
// Results of the *All queries are sorted by distance, ties by the order the colliders were
// made, so the same scene gives the same list every time.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/physics/RaycastHit.h"
#include "platform/util/Mathf.h"

namespace br {

class Collider;

enum class QueryTriggerInteraction { Ignore, Collide };

class Physics final {
public:
    static constexpr uint32_t AllLayers = ~0u;
    static constexpr uint32_t IgnoreRaycastLayer = 1u << 2;
    static constexpr uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    // Casts longer than this are cut to it; the game's stages are far smaller.
    static constexpr float MaxQueryDistance = 100000.0f;

    static inline glm::vec3 gravity{0, -9.81f, 0};

    // The collision matrix: whether colliders on two layers touch at all (no contact and no
    // trigger events). Symmetric; every pair collides until told otherwise.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // The layers that `layer` collides with, as a mask.
    static uint32_t GetLayerCollisionMask(int layer);
    // Gravity and the matrix back to their defaults; the physics world does this when it goes.
    static void ResetSettings();
    // Bumped on every change of the matrix, so the world knows to pair objects anew.
    static uint64_t matrixVersion();

    static bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::vector<RaycastHit> RaycastAll(
        glm::vec3 origin, glm::vec3 direction, float maxDistance = Mathf::Infinity,
        uint32_t layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    static bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity,
                           uint32_t layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static std::vector<RaycastHit> SphereCastAll(
        glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance = Mathf::Infinity,
        uint32_t layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Every collider touching or inside the sphere, in the order the colliders were made.
    static std::vector<Collider*> OverlapSphere(
        glm::vec3 position, float radius, uint32_t layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool CheckSphere(glm::vec3 position, float radius,
                            uint32_t layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // The point of the collider nearest to `point`; `point` itself when it is inside.
    static glm::vec3 ClosestPoint(glm::vec3 point, const Collider& collider);

    static void SyncTransforms();
};

}  // namespace br
