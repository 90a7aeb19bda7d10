#pragma once
// What the tween tests share: a tween system of their own, stepped by hand in exact binary
// fractions of a second, and a small engine object with a value to animate.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/Object.h"
#include "platform/tween/Tweens.h"
#include "platform/util/Log.h"

namespace br {

// An engine object holding one value, counting the writes it receives.
struct Dial final : Object {
    float value = 0;
    int writes = 0;
    void Set(float v) {
        value = v;
        ++writes;
    }
};

class TweenFixture : public ::testing::Test {
protected:
    TweenFixture() { Log::SetEchoToStderr(false); }

    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            tweens.Update(TweenUpdate::Normal, dt, dt);
    }
    // A frame at game time scale `scale`: scaled time moves `scale * dt`, real time `dt`.
    void StepScaled(float dt, float scale) { tweens.Update(TweenUpdate::Normal, dt * scale, dt); }

    Tween TweenOf(Dial& d, float end, float duration) {
        Dial* p = &d;
        return Tweens::To([p] { return p->value; }, [p](float v) { p->Set(v); }, end, duration)
            .SetEase(Ease::Linear)
            .SetTarget(&d);
    }

    // Callbacks write their names here, in the order they run.
    std::function<void()> Note(std::string name) {
        return [this, name] { calls.push_back(name); };
    }

    TweenSystem tweens;
    std::vector<std::string> calls;
};

}  // namespace br
