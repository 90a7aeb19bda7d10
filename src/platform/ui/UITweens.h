#pragma once
// Tweens of a RectTransform's own values, beside the Transform's (TransformTweens.h): screens
// slide panels in by their anchored position and grow bars by their size.

#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

namespace br::Tweens {

inline Tween AnchorPos(RectTransform& rect, glm::vec2 end, float duration) {
    RectTransform* r = &rect;
    return Targeted(To([r] { return r->anchoredPosition; },
                       [r](glm::vec2 p) { r->anchoredPosition = p; }, end, duration),
                    rect);
}

inline Tween SizeDelta(RectTransform& rect, glm::vec2 end, float duration) {
    RectTransform* r = &rect;
    return Targeted(
        To([r] { return r->sizeDelta; }, [r](glm::vec2 s) { r->sizeDelta = s; }, end, duration),
        rect);
}

}  // namespace br::Tweens
