/*
 * Turns a window size into pixels per canvas unit. A constant scale ignores the window; otherwise
 * each axis is divided by the reference resolution and the match mode picks or blends the two
 * ratios.
 */
#include "platform/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "platform/object/Register.h"
#include "platform/util/Log.h"

namespace br {

BR_REGISTER_COMPONENT(CanvasScaler,
                      .fields = FieldTable::Of<CanvasScaler>()
                                    .Add("uiScaleMode", &CanvasScaler::uiScaleMode)
                                    .Add("referenceResolution", &CanvasScaler::referenceResolution)
                                    .Add("screenMatchMode", &CanvasScaler::screenMatchMode)
                                    .Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
                                    .Add("scaleFactor", &CanvasScaler::scaleFactor)
                                    .Add("dynamicPixelsPerUnit",
                                         &CanvasScaler::dynamicPixelsPerUnit))

float CanvasScaler::ScaleFor(glm::vec2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-3f);
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        // The flag is shared by all scalers, so one warning is logged per run, naming the first
        // offender.
        static bool told = false;
        if (!told) Log::Warning("{}: CanvasScaler referenceResolution must be positive", name());
        told = true;
        return 1;
    }
    // The floor of one pixel keeps both ratios above zero, as log2 below needs.
    glm::vec2 ratio = glm::max(screenSize, glm::vec2(1)) / referenceResolution;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(ratio.x, ratio.y);
        case ScreenMatchMode::Shrink:
            return std::max(ratio.x, ratio.y);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Ratios 2 and 0.5 at match 0.5 have logs 1 and -1, which blend to 0 and give 1; a plain
    // average would give 1.25.
    return std::exp2(std::lerp(std::log2(ratio.x), std::log2(ratio.y), match));
}

}  // namespace br
