#pragma once
// A path through control points, straight from one to the next or curving through every one
// of them (Catmull-Rom), measured by arc length so that it can be walked at an even speed or
// read at a distance. Path tweens and splines share it, so there is one curve in the game.

#include <glm/glm.hpp>
#include <vector>

#include "platform/tween/TweenOptions.h"

namespace br {

class CurvePath final {
public:
    // Enough samples per segment that the speed along a curve stays within a percent or so
    // of even.
    static constexpr int kCurveSamples = 16;

    // The Catmull-Rom point at u in [0, 1] between p1 and p2, and its derivative in u.
    static glm::vec3 CatmullRom(float u, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3);
    static glm::vec3 CatmullRomTangent(float u, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2,
                                       glm::vec3 p3);

    // Keeps the controls and builds the arc-length table; `samplesPerSegment` applies to
    // curves (a straight segment needs one).
    void Measure(std::vector<glm::vec3> controls, PathType type,
                 int samplesPerSegment = kCurveSamples);
    // Room for a path of this many controls, so measuring it later allocates nothing.
    void Reserve(size_t controls, int samplesPerSegment = kCurveSamples);

    float length() const { return length_; }
    const std::vector<glm::vec3>& controls() const { return controls_; }
    // The point and the direction of travel (not normalised; zero where the path has no
    // length) at a share of the length, clamped to [0, 1].
    glm::vec3 PointAt(float share) const;
    glm::vec3 TangentAt(float share) const;

private:
    struct Place {
        size_t segment = 0;
        float u = 0;
    };
    Place PlaceAt(float share) const;
    void SegmentControls(size_t segment, glm::vec3 (&p)[4]) const;
    glm::vec3 SegmentPoint(size_t segment, float u) const;

    std::vector<glm::vec3> controls_;
    std::vector<float> lengths_;  // length along the path at each sample
    PathType type_ = PathType::Linear;
    int samples_ = 1;
    float length_ = 0;
};

}  // namespace br
