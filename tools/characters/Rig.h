#pragma once
// Clips written as functions of time: each motion turns, moves or scales one bone away from
// its rest pose, and the clip is sampled from them at a steady key rate. Cycles written with
// whole periods of the clip's length loop without a seam.

#include <functional>
#include <string>
#include <vector>

#include "Glb.h"

namespace chargen {

struct Motion {
    std::string bone;
    std::function<glm::vec3(float)> euler;   // degrees added to the rest rotation
    std::function<glm::vec3(float)> offset;  // added to the rest position
    std::function<glm::vec3(float)> scale;   // multiplies the rest scale
};

Clip Sample(const Glb& glb, const std::string& name, float duration,
            const std::vector<Motion>& motions, float keysPerSecond = 30);

// Shapes of time for writing motions.
float Wave(float t, float period, float phase = 0);  // sine, -1..1
float Smooth(float t);                               // smoothstep of t clamped to 0..1
float Ramp(float t, float start, float end);         // 0 before start, 1 after end, smooth between
float Back(float t);                                 // overshoots a little and settles, 0..1

}  // namespace chargen
