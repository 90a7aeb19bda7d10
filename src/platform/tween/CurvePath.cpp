/*
 * Turns control points into a path that is read by share of its arc length. Measure samples each
 * segment and stores the running length; PointAt and TangentAt look a distance up in that table,
 * get a segment and a parameter within it, and evaluate the segment there. Until Measure has run,
 * both return zero.
 */
#include "platform/tween/CurvePath.h"

#include <algorithm>

namespace br {

glm::vec3 CurvePath::CatmullRom(float u, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3) {
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

glm::vec3 CurvePath::CatmullRomTangent(float u, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2,
                                       glm::vec3 p3) {
    return 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u +
                   3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * u * u);
}

void CurvePath::Reserve(size_t controls, int samplesPerSegment) {
    controls_.reserve(controls);
    // n controls make n - 1 segments, so this covers the (n - 1) * samples + 1 entries Measure
    // writes; its clear() keeps the capacity.
    lengths_.reserve(controls * size_t(std::max(samplesPerSegment, 1)) + 1);
}

void CurvePath::Measure(std::vector<glm::vec3> controls, PathType type, int samplesPerSegment) {
    controls_ = std::move(controls);
    type_ = type;
    samples_ = type == PathType::Linear ? 1 : std::max(samplesPerSegment, 1);
    lengths_.clear();
    lengths_.push_back(0);
    glm::vec3 last = controls_.empty() ? glm::vec3(0) : controls_.front();
    // Written as s + 1 < size because size() - 1 would wrap around for an empty list; below two
    // controls the table stays {0}.
    for (size_t s = 0; s + 1 < controls_.size(); ++s) {
        for (int k = 1; k <= samples_; ++k) {
            glm::vec3 p = SegmentPoint(s, float(k) / float(samples_));
            lengths_.push_back(lengths_.back() + glm::length(p - last));
            last = p;
        }
    }
    length_ = lengths_.back();
}

void CurvePath::SegmentControls(size_t s, glm::vec3 (&p)[4]) const {
    // Beyond the ends the curve continues straight on, as if mirrored through them.
    const size_t n = controls_.size();
    p[1] = controls_[s];
    p[2] = controls_[s + 1];
    p[0] = s > 0 ? controls_[s - 1] : 2.0f * p[1] - p[2];
    p[3] = s + 2 < n ? controls_[s + 2] : 2.0f * p[2] - p[1];
}

glm::vec3 CurvePath::SegmentPoint(size_t s, float u) const {
    if (type_ == PathType::Linear) return controls_[s] + (controls_[s + 1] - controls_[s]) * u;
    glm::vec3 p[4];
    SegmentControls(s, p);
    return CatmullRom(u, p[0], p[1], p[2], p[3]);
}

// Needs at least two controls, which both callers check, because size() - 2 is unsigned. With 16
// samples, a distance halfway between entries 19 and 20 gives sample 19.5, so segment 1 and u =
// 3.5 / 16 = 0.21875.
CurvePath::Place CurvePath::PlaceAt(float share) const {
    const float want = std::clamp(share, 0.0f, 1.0f) * length_;
    auto next = std::lower_bound(lengths_.begin() + 1, lengths_.end(), want);
    if (next == lengths_.end()) return {controls_.size() - 2, 1};
    const size_t j = size_t(next - lengths_.begin());
    const float before = lengths_[j - 1], span = lengths_[j] - before;
    const float f = span > 0 ? (want - before) / span : 0;
    const float sample = float(j - 1) + f;
    // At the path's end the division gives one segment too many; the cap keeps the last one, and u
    // comes out as 1.
    const size_t segment = std::min(size_t(sample) / size_t(samples_), controls_.size() - 2);
    const float u = (sample - float(segment * size_t(samples_))) / float(samples_);
    return {segment, std::clamp(u, 0.0f, 1.0f)};
}

glm::vec3 CurvePath::PointAt(float share) const {
    if (controls_.empty()) return glm::vec3(0);
    if (controls_.size() < 2 || length_ <= 0) return controls_.front();
    const Place at = PlaceAt(share);
    return SegmentPoint(at.segment, at.u);
}

glm::vec3 CurvePath::TangentAt(float share) const {
    if (controls_.size() < 2 || length_ <= 0) return glm::vec3(0);
    const Place at = PlaceAt(share);
    if (type_ == PathType::Linear) return controls_[at.segment + 1] - controls_[at.segment];
    glm::vec3 p[4];
    SegmentControls(at.segment, p);
    return CatmullRomTangent(at.u, p[0], p[1], p[2], p[3]);
}

}  // namespace br
