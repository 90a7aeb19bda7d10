#include "platform/tween/Spline.h"

#include <algorithm>

#include "platform/object/Register.h"
#include "platform/util/Rotation.h"

namespace br {
namespace {
// Pieces are laid by distance, so the table is finer than a tween's: the chords of 64
// samples a segment keep a curve's measured length within a hundredth of a unit over 50.
constexpr int kSamples = 64;
}  // namespace

BR_REGISTER_COMPONENT(Spline, .fields = FieldTable::Of<Spline>().Add("points", &Spline::points))

void Spline::Awake() {
    curve_.Measure(points, PathType::CatmullRom, kSamples);
}

void Spline::SetPoints(std::vector<glm::vec3> newPoints) {
    points = std::move(newPoints);
    curve_.Measure(points, PathType::CatmullRom, kSamples);
}

glm::vec3 Spline::GetPositionAtDistance(float distance) const {
    return curve_.PointAt(DistanceToRelative(distance));
}

float Spline::DistanceToRelative(float distance) const {
    if (!(curve_.length() > 0)) return 0;
    return std::clamp(distance / curve_.length(), 0.0f, 1.0f);
}

glm::quat Spline::GetOrientation(float relative) const {
    const glm::vec3 ahead = curve_.TangentAt(relative);
    if (glm::dot(ahead, ahead) < 1e-12f) return glm::quat(1, 0, 0, 0);
    return LookRotation(glm::normalize(ahead));
}

}  // namespace br
