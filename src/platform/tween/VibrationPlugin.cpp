#include "platform/tween/VibrationPlugin.h"

#include <algorithm>
#include <cmath>

#include "platform/util/Random.h"

namespace br {
namespace {

// A long shake of a fast vibrato is still a few kilobytes; past this it is a mistake.
constexpr int kMostOffsets = 1000;

int OffsetCount(float duration, int vibrato) {
    int n = int(std::lround(std::max(0.0f, duration) * float(std::max(vibrato, 0))));
    return std::clamp(n, 2, kMostOffsets);
}

// A direction within `degrees` of `axis`, the spread uniform in angle.
glm::vec3 WithinCone(glm::vec3 axis, float degrees) {
    glm::vec3 other = std::abs(axis.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::vec3 b1 = glm::normalize(glm::cross(axis, other));
    glm::vec3 b2 = glm::cross(axis, b1);
    float tilt = glm::radians(Random::Range(0.0f, degrees));
    float turn = glm::radians(Random::Range(0.0f, 360.0f));
    return std::cos(tilt) * axis + std::sin(tilt) * (std::cos(turn) * b1 + std::sin(turn) * b2);
}

// Keeps a direction to the axes that may move, so a shake of strength (1, 0, 0) swings at full
// strength along X instead of fading whenever the draw points elsewhere.
bool Confine(glm::vec3& dir, glm::vec3 mask) {
    glm::vec3 d = dir * mask;
    float len = glm::length(d);
    if (len < 1e-4f) return false;
    dir = d / len;
    return true;
}

}  // namespace

VibrationPlugin::VibrationPlugin(std::function<glm::vec3()> getter,
                                 std::function<void(glm::vec3)> setter,
                                 std::vector<glm::vec3> offsets)
    : getter_(std::move(getter)), setter_(std::move(setter)), offsets_(std::move(offsets)) {
    if (offsets_.empty() || offsets_.back() != glm::vec3(0)) offsets_.push_back(glm::vec3(0));
}

std::vector<glm::vec3> VibrationPlugin::ShakeOffsets(float duration, glm::vec3 strength,
                                                     int vibrato, float randomness, bool fadeOut) {
    int n = OffsetCount(duration, vibrato);
    glm::vec3 s = glm::abs(strength);
    glm::vec3 mask(s.x > 0 ? 1.0f : 0.0f, s.y > 0 ? 1.0f : 0.0f, s.z > 0 ? 1.0f : 0.0f);
    randomness = std::clamp(randomness, 0.0f, 180.0f);

    std::vector<glm::vec3> offsets(size_t(n), glm::vec3(0));
    if (mask == glm::vec3(0)) return offsets;
    glm::vec3 dir = Random::onUnitSphere();
    while (!Confine(dir, mask))
        dir = Random::onUnitSphere();
    for (int k = 0; k + 1 < n; ++k) {
        if (k > 0) {
            glm::vec3 next = WithinCone(-dir, randomness);
            dir = Confine(next, mask) ? next : -dir;
        }
        float fade = fadeOut ? 1.0f - float(k) / float(n - 1) : 1.0f;
        offsets[size_t(k)] = dir * s * fade;
    }
    return offsets;
}

std::vector<glm::vec3> VibrationPlugin::PunchOffsets(glm::vec3 punch, float duration, int vibrato,
                                                     float elasticity) {
    int n = OffsetCount(duration, vibrato);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<glm::vec3> offsets(size_t(n), glm::vec3(0));
    for (int k = 0; k + 1 < n; ++k) {
        float size = 1.0f - float(k) / float(n - 1);
        offsets[size_t(k)] = punch * (k % 2 == 0 ? size : -size * elasticity);
    }
    return offsets;
}

float VibrationPlugin::Start(bool) {
    start_ = getter_();
    return 0;
}

void VibrationPlugin::Apply(float t, int, bool snapping) {
    float n = float(offsets_.size());
    float at = std::clamp(t, 0.0f, 1.0f) * n;
    size_t i = std::min(size_t(at), offsets_.size() - 1);
    float u = at - float(i);
    glm::vec3 from = i > 0 ? offsets_[i - 1] : glm::vec3(0);
    // Blended as offsets first, so the last frame lands exactly on the start.
    glm::vec3 v = start_ + glm::mix(from, offsets_[i], u);
    setter_(snapping ? glm::round(v) : v);
}

}  // namespace br
