/*
 * Turns a rotation toward an end or by an amount. Start must run before Apply: it reads the
 * current rotation through the getter and settles where the turn goes. Apply then works out each
 * pose from that stored start, not from the last one written, so rounding does not pile up.
 */
#include "platform/tween/RotationPlugin.h"

#include "platform/tween/ValuePlugin.h"
#include "platform/util/Rotation.h"

namespace br {

RotationPlugin::RotationPlugin(std::function<glm::quat()> getter,
                               std::function<void(glm::quat)> setter, glm::vec3 endEuler,
                               RotateMode mode)
    : getter_(std::move(getter)), setter_(std::move(setter)), mode_(mode), endEuler_(endEuler) {}

// Fast is set here so that Apply blends from start_ to the end_ fetched in Start.
RotationPlugin::RotationPlugin(std::function<glm::quat()> getter,
                               std::function<void(glm::quat)> setter,
                               std::function<glm::quat()> endAtStart)
    : getter_(std::move(getter)),
      setter_(std::move(setter)),
      endAtStart_(std::move(endAtStart)),
      mode_(RotateMode::Fast),
      endEuler_(0) {}

float RotationPlugin::Start(bool relative) {
    start_ = getter_();
    startEuler_ = EulerAngles(start_);
    if (endAtStart_) {
        end_ = endAtStart_();
        return tween_math::Distance(start_, end_);
    }
    switch (mode_) {
        case RotateMode::Fast:
            end_ = Euler(relative ? startEuler_ + endEuler_ : endEuler_);
            return tween_math::Distance(start_, end_);
        case RotateMode::FastBeyond360:
            // The amount becomes an end angle in place: from 10 degrees, a relative 720 gives an
            // end of 730 and a length of 720.
            if (relative) endEuler_ += startEuler_;
            return glm::length(endEuler_ - startEuler_);
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd:
            // Already an amount from wherever the turn starts; relative changes nothing.
            return glm::length(endEuler_);
    }
    return 0;
}

void RotationPlugin::Apply(float t, int increments, bool) {
    // Increments carry the turn on past its end: t 0.5 with 2 increments gives 2.5, so 0 to 90
    // degrees is written as 225 in FastBeyond360.
    float at = t + float(increments);
    switch (mode_) {
        case RotateMode::Fast:
            setter_(tween_math::Blend(start_, end_, at));
            return;
        case RotateMode::FastBeyond360:
            setter_(Euler(startEuler_ + (endEuler_ - startEuler_) * at));
            return;
        case RotateMode::WorldAxisAdd:
            // Multiplied on the left, the turn is about the outer axes; on the right, as in
            // LocalAxisAdd, about the start rotation's own.
            setter_(glm::normalize(Euler(endEuler_ * at) * start_));
            return;
        case RotateMode::LocalAxisAdd:
            setter_(glm::normalize(start_ * Euler(endEuler_ * at)));
            return;
    }
}

}  // namespace br
