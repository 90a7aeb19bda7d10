/*
 * Evaluates gradients by finding the keys on either side of a time and mixing them. Evaluate runs
 * Blend once over the colour keys and once over the alpha keys, so the two lists need not share
 * times.
 */
#include "platform/render/Gradient.h"

#include <algorithm>

namespace br {
namespace {

// Keys may be authored in any order; the blend walks them by time.
template <class Key, class Value, class Get>
Value Blend(const std::vector<Key>& keys, float t, Value none, Get get) {
    if (keys.empty()) return none;
    const Key* before = nullptr;
    const Key* after = nullptr;
    for (const Key& k : keys) {
        // A key exactly at t counts for both sides. Among keys with equal times, before takes the
        // last listed and after the first, so two keys at 0.5 make a hard step there.
        if (k.time <= t && (!before || k.time >= before->time)) before = &k;
        if (k.time >= t && (!after || k.time < after->time)) after = &k;
    }
    if (!before) return get(*after);
    if (!after) return get(*before);
    // Happens when t sits on a key; returning here avoids dividing zero by zero.
    if (after->time <= before->time) return get(*before);
    // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25.
    float f = (t - before->time) / (after->time - before->time);
    return get(*before) + (get(*after) - get(*before)) * f;
}

}  // namespace

const FieldTable& GradientColorKey::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<GradientColorKey>()
            .Add("color", &GradientColorKey::color)
            .Add("time", &GradientColorKey::time);
    return *table;
}

const FieldTable& GradientAlphaKey::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<GradientAlphaKey>()
            .Add("alpha", &GradientAlphaKey::alpha)
            .Add("time", &GradientAlphaKey::time);
    return *table;
}

const FieldTable& Gradient::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<Gradient>()
            .Add("colorKeys", &Gradient::colorKeys)
            .Add("alphaKeys", &Gradient::alphaKeys);
    return *table;
}

Gradient Gradient::Between(Color from, Color to) {
    Gradient g;
    g.colorKeys = {{from, 0}, {to, 1}};
    g.alphaKeys = {{from.a, 0}, {to.a, 1}};
    return g;
}

Color Gradient::Evaluate(float time) const {
    const float t = std::clamp(time, 0.0f, 1.0f);
    Color rgb =
        Blend(colorKeys, t, Color::white(), [](const GradientColorKey& k) { return k.color; });
    float alpha = Blend(alphaKeys, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    // The alpha stored in colour keys is ignored, which is why Between also writes alpha keys.
    return Color(rgb.r, rgb.g, rgb.b, alpha);
}

}  // namespace br
