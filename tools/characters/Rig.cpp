/*
 * Bakes motions, which are functions of time, into clip tracks of evenly spaced keys. Sample finds
 * each motion's bone in the model, throws if it is missing, and samples whichever of the three
 * functions are set on top of the bone's rest pose. The remaining functions are stateless time
 * curves from which such motions can be built.
 */
#include "Rig.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace chargen {

Clip Sample(const Glb& glb, const std::string& name, float duration,
            const std::vector<Motion>& motions, float keysPerSecond) {
    // One second at 30 keys per second gives 31 keys, so the last one lands on the duration
    // itself. The floor of 2 keeps keys - 1 from being zero.
    const int keys = std::max(2, int(std::ceil(duration * keysPerSecond)) + 1);
    std::vector<float> times;
    for (int k = 0; k < keys; ++k)
        times.push_back(duration * float(k) / float(keys - 1));
    Clip clip{name, {}};
    for (const Motion& m : motions) {
        const int node = glb.FindNode(m.bone);
        if (node < 0) throw std::logic_error("clip " + name + ": no bone " + m.bone);
        if (m.euler) {
            Track t{node, Track::Path::Rotation, times, {}, {}};
            for (float time : times) {
                const glm::vec3 e = m.euler(time);
                t.rotations.push_back(glb.RestRotation(node) * Euler(e.x, e.y, e.z));
            }
            clip.tracks.push_back(std::move(t));
        }
        if (m.offset) {
            Track t{node, Track::Path::Translation, times, {}, {}};
            for (float time : times)
                t.vectors.push_back(glb.RestPosition(node) + m.offset(time));
            clip.tracks.push_back(std::move(t));
        }
        if (m.scale) {
            Track t{node, Track::Path::Scale, times, {}, {}};
            for (float time : times)
                t.vectors.push_back(glb.RestScale(node) * m.scale(time));
            clip.tracks.push_back(std::move(t));
        }
    }
    return clip;
}

float Wave(float t, float period, float phase) {
    return std::sin((t / period + phase) * 2 * std::numbers::pi_v<float>);
}

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float Ramp(float t, float start, float end) {
    return Smooth((t - start) / (end - start));
}

// Starts at 0, peaks near 1.1 at about t = 0.58 and comes back to 1.
float Back(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float s = 1.7f;
    const float u = t - 1;
    return 1 + u * u * ((s + 1) * u + s);
}

}  // namespace chargen
