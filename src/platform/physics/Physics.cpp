/*
 * Holds the layer collision matrix and turns the public queries into calls on PhysicsQuery. The
 * matrix is one process-wide object whose version rises with each real edit, so a reader can
 * compare a number instead of 32 masks. First-hit casts fill a reused per-thread list and copy out
 * its front entry, while the All variants return a list of their own. A ray is cast as a sphere of
 * radius 0, so both kinds share one path.
 */
#include "platform/physics/Physics.h"

#include <array>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/PhysicsQuery.h"
#include "platform/physics/internal/PhysicsScene.h"
#include "platform/util/Assert.h"

namespace br {
namespace {

// Bit n of masks[m] means that layers m and n collide, and bit m of masks[n] has to agree, so
// edits go to both.
struct Matrix {
    std::array<uint32_t, 32> masks;
    uint64_t version = 1;
    Matrix() { masks.fill(~0u); }
};

Matrix& LayerMatrix() {
    static Matrix matrix;
    return matrix;
}

bool ValidLayer(int layer) {
    return BR_ASSERT(layer >= 0 && layer < 32, "layers are 0 to 31");
}

}  // namespace

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
    Matrix& m = LayerMatrix();
    // Both masks are kept from before the edit because the version may move only when a bit really
    // flips: ignoring the same pair twice raises it once. For layers 3 and 5, masks[3] loses bit 5
    // and masks[5] loses bit 3.
    uint32_t before1 = m.masks[size_t(layer1)], before2 = m.masks[size_t(layer2)];
    if (ignore) {
        m.masks[size_t(layer1)] &= ~(1u << layer2);
        m.masks[size_t(layer2)] &= ~(1u << layer1);
    } else {
        m.masks[size_t(layer1)] |= 1u << layer2;
        m.masks[size_t(layer2)] |= 1u << layer1;
    }
    if (m.masks[size_t(layer1)] != before1 || m.masks[size_t(layer2)] != before2) ++m.version;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return (LayerMatrix().masks[size_t(layer1)] & (1u << layer2)) == 0;
}

// An out-of-range layer gives an empty mask here, without the assert that the pair calls raise.
uint32_t Physics::GetLayerCollisionMask(int layer) {
    return layer >= 0 && layer < 32 ? LayerMatrix().masks[size_t(layer)] : 0;
}

uint64_t Physics::matrixVersion() {
    return LayerMatrix().version;
}

void Physics::ResetSettings() {
    gravity = glm::vec3(0, -9.81f, 0);
    Matrix& m = LayerMatrix();
    m.masks.fill(~0u);
    // Counts on instead of returning to 1, since a repeated number could hide the reset from a
    // reader that remembers it.
    ++m.version;
}

// ---- queries ----------------------------------------------------------------------------

namespace {
// The list a first-hit query fills, kept so that a cast costs no allocation.
std::vector<RaycastHit>& Scratch() {
    // The next first-hit query on the same thread reuses this list, so a hit must be copied out
    // and no reference to it kept.
    thread_local std::vector<RaycastHit> hits;
    return hits;
}
}  // namespace

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit>& hits = Scratch();
    PhysicsQuery::Cast(origin, direction, 0, maxDistance, {layerMask, triggers}, false, hits);
    // On a miss `hit` keeps whatever the caller had in it.
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    PhysicsQuery::Cast(origin, direction, 0, maxDistance, {layerMask, triggers}, true, hits);
    return hits;
}

bool Physics::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit>& hits = Scratch();
    PhysicsQuery::Cast(origin, direction, radius, maxDistance, {layerMask, triggers}, false, hits);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> Physics::SphereCastAll(glm::vec3 origin, float radius, glm::vec3 direction,
                                               float maxDistance, uint32_t layerMask,
                                               QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    PhysicsQuery::Cast(origin, direction, radius, maxDistance, {layerMask, triggers}, true, hits);
    return hits;
}

std::vector<Collider*> Physics::OverlapSphere(glm::vec3 position, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> found;
    PhysicsQuery::Overlap(position, radius, {layerMask, triggers}, found);
    return found;
}

bool Physics::CheckSphere(glm::vec3 position, float radius, uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
    // Shares OverlapSphere's idea of touching, but the default masks differ: this call leaves out
    // layer 2 unless told otherwise.
    return !OverlapSphere(position, radius, layerMask, triggers).empty();
}

glm::vec3 Physics::ClosestPoint(glm::vec3 point, const Collider& collider) {
    return collider.ClosestPoint(point);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->scene().Sync(false);
}

}  // namespace br
