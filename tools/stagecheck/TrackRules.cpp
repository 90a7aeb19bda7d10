/*
 * Compares what each track under a stage has laid with what its slots and spline say should be
 * there. Run walks the tracks, and for each laid object tries the slots that could have produced
 * it, recomputing position and heading from the spline until one agrees within tolerance. Failures
 * are appended to the caller's list, which is held by reference and must outlive the checker.
 */
#include "TrackRules.h"

#include <glm/gtc/quaternion.hpp>

#include "level/DynamicTrack.h"
#include "platform/content/Prefab.h"
#include "platform/tween/Spline.h"

namespace stagecheck {
namespace {

// The stage file keeps positions to a thousandth and angles to a thousandth of a degree.
constexpr float kPlaceTolerance = 0.01f;
// One float step below 1 in the dot product already reads as about 0.04 degrees, so a much tighter
// bound would reject matching turns.
constexpr float kTurnTolerance = 0.1f;  // degrees

float DegreesBetween(glm::quat a, glm::quat b) {
    // A quaternion and its negation are the same rotation, hence abs; the clamp keeps rounding
    // above 1 from making acos return NaN.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

bool Candidate(const br::DynamicTrack::StageSpawn& slot, const std::string& name) {
    for (const auto& prefab : slot.prefabs)
        if (prefab && prefab->root() && prefab->root()->name == name) return true;
    return false;
}

}  // namespace

TrackRules::TrackRules(std::string label, br::GameObject& stage, std::vector<std::string>& lines)
    : label_(std::move(label)), root_(*stage.transform()), lines_(lines) {}

void TrackRules::Run() {
    for (const br::DynamicTrack* track :
         root_.gameObject()->GetComponentsInChildren<br::DynamicTrack>(true)) {
        const std::string name = Name(track->transform());
        const br::Spline& spline =
            *track->spline;  // required: the stage loads with it or not at all
        if (!track->stageSpawns.empty() && track->stageObjects.empty()) {
            Fail("track \"{}\" was never laid (br_track_lay lays it)", name);
            continue;
        }
        for (const auto& laid : track->stageObjects) {
            if (!laid) {
                Fail("track \"{}\" lists a laid object that is not there", name);
                continue;
            }
            const br::Transform& t = *laid->transform();
            // Slot positions are compared with localPosition, which is in the track's frame only
            // for a direct child.
            if (t.parent() != track->transform()) {
                Fail("track \"{}\" object \"{}\" is not a child of the track", name, Name(&t));
                continue;
            }
            bool placed = false;
            for (const auto& slot : track->stageSpawns) {
                if (slot.disabled || !Candidate(slot, laid->name)) continue;
                // The offset is added unrotated: on a straight spline along z from the origin,
                // placement 5 with offset (2, 0, 0) gives (2, 0, 5).
                const glm::vec3 at = spline.GetPositionAtDistance(slot.placement) + slot.offset;
                const glm::quat turn =
                    spline.GetOrientation(spline.DistanceToRelative(slot.placement));
                placed = glm::distance(at, t.localPosition()) <= kPlaceTolerance &&
                         DegreesBetween(turn, t.localRotation()) <= kTurnTolerance;
                if (placed) break;
            }
            if (!placed) {
                const glm::vec3 p = t.localPosition();
                Fail(
                    "track \"{}\" object \"{}\" sits off its spline at ({:.2f}, {:.2f}, {:.2f}): "
                    "no slot lays it there",
                    name, Name(&t), p.x, p.y, p.z);
            }
        }
    }
}

}  // namespace stagecheck
