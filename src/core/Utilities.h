#pragma once
// Small routines the whole game shares: shuffling and iteration, time stamps, angle clamping,
// rotation smoothing, the view test, world points onto the interface and a Catmull-Rom point.
//
// Time stamps are seconds since 1970-01-01 UTC with a fraction, kept as doubles (a float
// holds them to about two minutes) and written in the "C" number format so a stamp saved on
// one machine reads on any other.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/util/Random.h"

namespace br {

class Camera;
class RectTransform;

class Utilities final {
public:
    template <class Sequence, class Action>
    static void ForEach(Sequence& sequence, Action&& action) {
        for (auto& element : sequence)
            action(element);
    }

    // Draws from the game's one seeded sequence, so --seed repeats a whole run.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Random::Shuffle(list);
    }

    // The mean of the points; the zero vector for an empty list.
    static glm::vec3 CenterOfVectors(const std::vector<glm::vec3>& points);

    static double GetTimestamp();
    static std::string FormatTimestamp(double seconds);
    // Seconds from the stamp to now. A text that is no number counts as no time passed, with a
    // line in the log; "." and "," are both read as the decimal mark.
    static double SecondsPassedFromTimestamp(std::string_view stamp);

    // Clamps an angle to the circular range from `min` to `max` (degrees; the range may wrap
    // through 0); the result is in [0, 360).
    static float ClampAngle(float angle, float min, float max);

    static bool IsInFrustum(glm::vec3 point, const Camera& camera);

    // Critically damped smoothing of a rotation; `deriv` is the caller's 4-component velocity.
    static glm::quat QuaternionSmoothDamp(glm::quat rot, glm::quat target, glm::vec4& deriv,
                                          float time);

    // The point over `worldPos` (seen through the screen manager's main camera) in the local
    // space of the canvas that holds `rect`; the zero point when there is no camera to ask or
    // the point does not land on the canvas.
    static glm::vec2 GetLocalPositionFromWorldPointOnCanvas(const RectTransform& rect,
                                                            glm::vec3 worldPos);
    // Puts `rect` over the world point (z 0), for labels and pop-ups that follow a character.
    static void AllignRectToWorldPointOnCanvas(RectTransform& rect, glm::vec3 worldPos);

    static glm::vec3 GetCatmullRomPosition(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2,
                                           glm::vec3 p3);
};

}  // namespace br
