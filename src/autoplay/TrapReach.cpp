#include "autoplay/TrapReach.h"

#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "traps/FanTrap.h"
#include "traps/JapanPressTrap.h"
#include "traps/SpikeTrap.h"
#include "traps/SwingingTrap.h"
#include "traps/Trap.h"
#include "traps/TrapTrigger.h"

namespace br {

namespace {

// A kind whose motion it does not follow (the cannon's volumes stay where they stand): seconds
// its volumes are live, give or take.
constexpr float kUnknownSeconds = 1;
// A swing's second half lasts this much longer than its first.
constexpr float kSwingReturn = 1.5f;
// A press's return lasts this much longer than the press.
constexpr float kPressReturn = 1.5f;

// The corners of the trap's own volumes (not those of a trap nested below it), in the world,
// as they stand now.
std::vector<glm::vec3> VolumeCorners(const Trap& trap) {
    std::vector<glm::vec3> corners;
    std::vector<int> indices;
    for (TrapTrigger* volume : trap.gameObject()->GetComponentsInChildren<TrapTrigger>(true)) {
        if (volume->currentTrap.get() != &trap) continue;
        for (Collider* collider : volume->gameObject()->GetComponents<Collider>())
            collider->AppendWorldTriangles(corners, indices);
    }
    return corners;
}

Bounds BoxOf(const std::vector<glm::vec3>& points) {
    Bounds box;
    for (glm::vec3 p : points)
        box.Encapsulate(p);
    return box;
}

// Each point turned all the way round the part's local x axis: the box of the circles.
Bounds AroundLocalX(const Transform& part, const std::vector<glm::vec3>& points) {
    const glm::vec3 pivot = part.position();
    const glm::vec3 axis = glm::normalize(part.right());
    // A circle of radius r about `axis` reaches r * sqrt(1 - axis_i²) along world axis i.
    const glm::vec3 reachPerRadius = glm::sqrt(glm::max(glm::vec3(1) - axis * axis, 0.0f));
    Bounds box;
    for (glm::vec3 p : points) {
        const glm::vec3 offset = p - pivot;
        const glm::vec3 onAxis = pivot + axis * glm::dot(offset, axis);
        const float radius = glm::length(p - onAxis);
        box.Encapsulate(
            Bounds::MinMax(onAxis - reachPerRadius * radius, onAxis + reachPerRadius * radius));
    }
    return box;
}

// The points moved with `part` as if its local scale along z were multiplied by `factor`.
std::vector<glm::vec3> StretchedLocalZ(const Transform& part, const std::vector<glm::vec3>& points,
                                       float factor) {
    std::vector<glm::vec3> out;
    out.reserve(points.size());
    for (glm::vec3 p : points) {
        glm::vec3 local = part.InverseTransformPoint(p);
        local.z *= factor;
        out.push_back(part.TransformPoint(local));
    }
    return out;
}

// The points moved with `part` as if its local position were `local`.
std::vector<glm::vec3> MovedTo(const Transform& part, const std::vector<glm::vec3>& points,
                               glm::vec3 local) {
    const Transform* parent = part.parent();
    const glm::vec3 shift = (parent ? parent->TransformPoint(local) : local) - part.position();
    std::vector<glm::vec3> out;
    out.reserve(points.size());
    for (glm::vec3 p : points)
        out.push_back(p + shift);
    return out;
}

}  // namespace

std::optional<TrapReach> TrapReach::Of(const Trap& trap) {
    const std::vector<glm::vec3> corners = VolumeCorners(trap);
    if (corners.empty()) return std::nullopt;
    TrapReach reach{.box = BoxOf(corners), .delay = trap.delayStart, .seconds = kUnknownSeconds};
    if (auto* swing = dynamic_cast<const SwingingTrap*>(&trap)) {
        if (const Transform* part = swing->axisRotate.get())
            reach.box = AroundLocalX(*part, corners);
        reach.seconds = swing->speedRotate * (1 + kSwingReturn);
    } else if (auto* press = dynamic_cast<const JapanPressTrap*>(&trap)) {
        if (const Transform* part = press->axisMove.get(); part && part->localScale().z > 0)
            reach.box.Encapsulate(
                BoxOf(StretchedLocalZ(*part, corners, press->posZMove / part->localScale().z)));
        reach.seconds = press->speedMove * (1 + kPressReturn);
    } else if (auto* spike = dynamic_cast<const SpikeTrap*>(&trap)) {
        if (const Transform* part = spike->spike.get()) {
            glm::vec3 raised = part->localPosition();
            raised.y = spike->upPos;
            reach.box.Encapsulate(BoxOf(MovedTo(*part, corners, raised)));
        }
        // Its collider is live only while it rises.
        reach.seconds = spike->timeUp;
    } else if (auto* fan = dynamic_cast<const FanTrap*>(&trap)) {
        if (const Transform* part = fan->triggerTrap.get()) {
            glm::vec3 out = part->localPosition();
            out.z = -FanTrap::kTriggerRestZ;
            reach.box.Encapsulate(BoxOf(MovedTo(*part, corners, out)));
        }
        reach.seconds = fan->duration;
    }
    return reach;
}

}  // namespace br
