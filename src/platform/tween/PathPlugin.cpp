/*
 * Start builds a curve from the current position and the waypoints and measures it; Apply then
 * turns progress into a point on it for the setter and lets Face aim the rotation. Apply and
 * PointAt read that curve, so Start must come first.
 */
#include "platform/tween/PathPlugin.h"

#include <algorithm>

#include "platform/util/Rotation.h"

namespace br {
PathPlugin::PathPlugin(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                       std::vector<glm::vec3> waypoints, PathType type, Facing facing,
                       int curveSamples)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      facing_(std::move(facing)),
      waypoints_(std::move(waypoints)),
      type_(type),
      samplesPerSegment_(type == PathType::Linear ? 1 : std::max(curveSamples, 1)) {
    // Room for everything Start measures, so starting in the middle of a frame allocates
    // nothing.
    curve_.Reserve(waypoints_.size() + 1, samplesPerSegment_);
}

float PathPlugin::Start(bool relative) {
    glm::vec3 start = getter_();
    std::vector<glm::vec3>& controls = curve_.EditControls();
    controls.clear();
    controls.push_back(start);
    // Relative waypoints each count from the start, not from one another: from x = 10, offsets 2
    // and 5 give 12 and 15.
    for (glm::vec3 p : waypoints_)
        controls.push_back(relative ? start + p : p);
    curve_.Measure(type_, samplesPerSegment_);
    return curve_.length();
}

glm::vec3 PathPlugin::PointAt(float share) const {
    return curve_.PointAt(share);
}

void PathPlugin::Apply(float t, int increments, bool snapping) {
    float share = std::clamp(t, 0.0f, 1.0f);
    glm::vec3 onPath = PointAt(share);
    glm::vec3 p = onPath;
    // Each finished incremental loop shifts the path by its start-to-end vector: with ends 4
    // apart, two increments add 8.
    if (const auto& controls = curve_.controls(); increments != 0 && !controls.empty())
        p += (controls.back() - controls.front()) * float(increments);
    setter_(snapping ? glm::round(p) : p);
    // Face subtracts unshifted curve points, so it needs onPath; p's loop offset or rounding would
    // skew the heading.
    if (facing_.setter && facing_.mode != PathMode::Ignore) Face(share, onPath);
}

void PathPlugin::Face(float share, glm::vec3 here) {
    float ahead = std::max(facing_.lookAhead, 0.001f);
    // Near the end there is nothing ahead: keep the heading of the last stretch instead.
    glm::vec3 dir =
        share + ahead <= 1 ? PointAt(share + ahead) - here : PointAt(1) - PointAt(1 - ahead);
    if (facing_.mode == PathMode::TopDown2D) dir.y = 0;
    // A vertical stretch in TopDown2D flattens to zero here and keeps the last rotation.
    if (glm::dot(dir, dir) < 1e-12f) return;
    facing_.setter(LookRotation(dir, facing_.up));
}

}  // namespace br
