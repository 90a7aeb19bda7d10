#pragma once
// Where content sits inside a rectangle: the text of a label, the children of a layout group.

#include <array>
#include <glm/glm.hpp>

#include "platform/content/FieldCodec.h"

namespace br {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::array names{"upperLeft",  "upperCenter",  "upperRight",
                                      "middleLeft", "middleCenter", "middleRight",
                                      "lowerLeft",  "lowerCenter",  "lowerRight"};
};

// The anchor as fractions of the rectangle, y up: upper left is (0, 1).
inline glm::vec2 AnchorFraction(TextAnchor a) {
    int i = int(a);
    return {float(i % 3) * 0.5f, 1.0f - float(i / 3) * 0.5f};
}

}  // namespace br
