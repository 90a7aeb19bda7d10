#pragma once
// Tweens of a RectTransform's own values, beside the Transform's (TransformTweens.h): screens
// slide panels in by their anchored position and grow bars by their size.

#include <vector>

#include "platform/tween/PathPlugin.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace br::Tweens {

inline Tween AnchorPos(RectTransform& rect, glm::vec2 end, float duration) {
    RectTransform* r = &rect;
    return Targeted(To([r] { return r->anchoredPosition; },
                       [r](glm::vec2 p) { r->anchoredPosition = p; }, end, duration),
                    rect);
}

// Only the x of the anchored position; y stays where it is as the tween runs.
inline Tween AnchorPosX(RectTransform& rect, float end, float duration) {
    RectTransform* r = &rect;
    return Targeted(To([r] { return r->anchoredPosition.x; },
                       [r](float x) { r->anchoredPosition.x = x; }, end, duration),
                    rect);
}

// The anchored position through waypoints (z ignored), as Tweens::LocalPath moves a
// Transform; `curveSamples` is how finely a Catmull-Rom path is measured.
inline Tween AnchorPath(RectTransform& rect, std::vector<glm::vec3> waypoints, float duration,
                        PathType type = PathType::Linear,
                        int curveSamples = PathPlugin::kCurveSamples) {
    RectTransform* r = &rect;
    return TweenSystem::Get()
        .Make<PathPlugin>(
            duration, [r] { return glm::vec3(r->anchoredPosition, 0); },
            [r](glm::vec3 p) { r->anchoredPosition = glm::vec2(p); }, std::move(waypoints), type,
            PathPlugin::Facing{}, curveSamples)
        .SetTarget(&rect);
}

inline Tween SizeDelta(RectTransform& rect, glm::vec2 end, float duration) {
    RectTransform* r = &rect;
    return Targeted(
        To([r] { return r->sizeDelta; }, [r](glm::vec2 s) { r->sizeDelta = s; }, end, duration),
        rect);
}

}  // namespace br::Tweens
