#pragma once
// How a screen canvas's units meet the window's pixels. With scaleWithScreenSize the interface
// is authored for referenceResolution (the phone's 540×960) and scales with the window:
//
//   matchWidthOrHeight  blends the width's and the height's ratio (0: width, 1: height),
//                       in log space so a window twice as wide and half as high scales by 1
//   expand              the smaller ratio: the whole authored rectangle always fits, and a
//                       window of another shape gains room on its longer side
//   shrink              the larger ratio: the authored rectangle always covers the window
//
// constantPixelSize keeps `scaleFactor` units per pixel. On a world canvas only
// dynamicPixelsPerUnit counts: the pixels per unit its glyphs are rasterised at.

#include <array>
#include <glm/glm.hpp>

#include "platform/content/FieldCodec.h"
#include "platform/ui/UIBehaviour.h"

namespace br {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

template <>
struct EnumNames<ScaleMode> {
    static constexpr std::array names{"constantPixelSize", "scaleWithScreenSize"};
};
template <>
struct EnumNames<ScreenMatchMode> {
    static constexpr std::array names{"matchWidthOrHeight", "expand", "shrink"};
};

class CanvasScaler final : public UIBehaviour {
    BR_TYPE(CanvasScaler)

public:
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{540, 960};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;
    float dynamicPixelsPerUnit = 1;

    // Pixels per canvas unit for a window of this size.
    float ScaleFor(glm::vec2 screenSize) const;
};

}  // namespace br
