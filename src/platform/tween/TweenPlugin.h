#pragma once
// What a tween animates: reads its start value when the tween starts and writes the value for
// a point of its progress. The tween system owns the timing (delay, loops, ease, callbacks);
// a plugin only knows its value. Plugins live inside the tween's pooled slot, so making one
// allocates nothing beyond what its own members ask for at creation.

namespace br {

class TweenPlugin {
public:
    virtual ~TweenPlugin() = default;

    // Reads the start value; a relative tween turns its end into an offset from it. Returns
    // the distance the tween covers, from which a speed-based tween takes its duration.
    virtual float Start(bool relative) = 0;

    // Writes the value at eased progress t: 0 is the start, 1 the end, and an overshooting
    // ease goes past either. An incremental loop passes how many whole loops lie behind it.
    virtual void Apply(float t, int increments, bool snapping) = 0;

    // False for tweens whose length is not a distance (shakes, punches): speed is ignored.
    virtual bool SupportsSpeed() const { return true; }
};

}  // namespace br
