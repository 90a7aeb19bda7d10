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
    controls_.reserve(waypoints_.size() + 1);
    lengths_.reserve(waypoints_.size() * size_t(samplesPerSegment_) + 1);
}

float PathPlugin::Start(bool relative) {
    glm::vec3 start = getter_();
    controls_.clear();
    controls_.push_back(start);
    for (glm::vec3 p : waypoints_)
        controls_.push_back(relative ? start + p : p);

    lengths_.clear();
    lengths_.push_back(0);
    glm::vec3 last = start;
    for (size_t s = 0; s + 1 < controls_.size(); ++s) {
        for (int k = 1; k <= samplesPerSegment_; ++k) {
            glm::vec3 p = SegmentPoint(s, float(k) / float(samplesPerSegment_));
            lengths_.push_back(lengths_.back() + glm::length(p - last));
            last = p;
        }
    }
    length_ = lengths_.back();
    return length_;
}

glm::vec3 PathPlugin::SegmentPoint(size_t s, float u) const {
    const glm::vec3& p1 = controls_[s];
    const glm::vec3& p2 = controls_[s + 1];
    if (type_ == PathType::Linear) return p1 + (p2 - p1) * u;
    // Beyond the ends the curve continues straight on, as if mirrored through them.
    size_t n = controls_.size();
    glm::vec3 p0 = s > 0 ? controls_[s - 1] : 2.0f * p1 - p2;
    glm::vec3 p3 = s + 2 < n ? controls_[s + 2] : 2.0f * p2 - p1;
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

glm::vec3 PathPlugin::PointAt(float share) const {
    if (controls_.empty()) return glm::vec3(0);
    if (controls_.size() < 2 || length_ <= 0) return controls_.front();
    share = std::clamp(share, 0.0f, 1.0f);
    float want = share * length_;
    auto next = std::lower_bound(lengths_.begin() + 1, lengths_.end(), want);
    if (next == lengths_.end()) return controls_.back();
    size_t j = size_t(next - lengths_.begin());
    float before = lengths_[j - 1], span = lengths_[j] - before;
    float f = span > 0 ? (want - before) / span : 0;
    float sample = float(j - 1) + f;
    size_t segment = std::min(size_t(sample) / size_t(samplesPerSegment_), controls_.size() - 2);
    float u = (sample - float(segment * size_t(samplesPerSegment_))) / float(samplesPerSegment_);
    return SegmentPoint(segment, std::clamp(u, 0.0f, 1.0f));
}

void PathPlugin::Apply(float t, int increments, bool snapping) {
    float share = std::clamp(t, 0.0f, 1.0f);
    glm::vec3 onPath = PointAt(share);
    glm::vec3 p = onPath;
    if (increments != 0 && !controls_.empty())
        p += (controls_.back() - controls_.front()) * float(increments);
    setter_(snapping ? glm::round(p) : p);
    if (facing_.setter && facing_.mode != PathMode::Ignore) Face(share, onPath);
}

void PathPlugin::Face(float share, glm::vec3 here) {
    float ahead = std::max(facing_.lookAhead, 0.001f);
    // Near the end there is nothing ahead: keep the heading of the last stretch instead.
    glm::vec3 dir =
        share + ahead <= 1 ? PointAt(share + ahead) - here : PointAt(1) - PointAt(1 - ahead);
    if (facing_.mode == PathMode::TopDown2D) dir.y = 0;
    if (glm::dot(dir, dir) < 1e-12f) return;
    facing_.setter(LookRotation(dir, facing_.up));
}

}  // namespace br
