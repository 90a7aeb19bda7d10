#pragma once
// Colour along a line or over a particle's life: colour keys and alpha keys at times in
// [0, 1], blended linearly between keys and held beyond the first and last. A gradient with no
// keys reads white. In content:
//     {"colorKeys": [{"color": "#FFFFFF", "time": 0}, {"color": "#FF66AA", "time": 1}],
//      "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}

#include <vector>

#include "platform/content/FieldTable.h"
#include "platform/util/Color.h"

namespace br {

struct GradientColorKey {
    Color color = Color::white();
    float time = 0;
    static const FieldTable& Fields();
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    static const FieldTable& Fields();
};

struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;

    static const FieldTable& Fields();
    // From one colour (and its alpha) to another.
    static Gradient Between(Color from, Color to);
    Color Evaluate(float time) const;
    bool empty() const { return colorKeys.empty() && alphaKeys.empty(); }
};

}  // namespace br
