#pragma once
// A curve authored as keyframes: a value at each key time, joined by cubic Hermite segments
// whose slopes are the keys' tangents. Before the first key and after the last the curve holds
// that key's value. Used as a tween's ease (over normalised time) and by game code that reads
// a designer's curve directly (a jump's height, a spawn rate over a level).

#include <vector>

namespace br {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at this key, value per second
    float outTangent = 0;  // slope leaving this key
};

class AnimationCurve final {
public:
    // Kept in increasing time order (the content loader refuses a file that breaks it). An
    // infinite tangent makes the segment it touches a step that holds the left value.
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) {}

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // An S-curve from (t0, v0) to (t1, v1) that leaves and arrives flat.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // Adds a key in time order (a key at the same time replaces the old one); returns its index.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }

    float Evaluate(float time) const;
    // A curve of no keys reads 0 everywhere.
    bool empty() const { return keys.empty(); }
    float startTime() const { return keys.empty() ? 0 : keys.front().time; }
    float endTime() const { return keys.empty() ? 0 : keys.back().time; }
};

}  // namespace br
