#pragma once
// A weak handle to a sequence: tweens, pauses and callbacks laid out on one timeline and
// played as a single tween. The sequence owns what goes into it: its loops, ease, time scale
// and callbacks apply to the whole, and killing it kills its tweens. A sequence is built
// before it starts (in the frame it is made); once it has started it is fixed.
//
//     Tweens::NewSequence()
//         .Append(Tweens::Scale(*t, 1.2f, 0.1f))
//         .Join(Tweens::Fade(*group, 1, 0.1f))
//         .AppendInterval(0.5f)
//         .AppendCallback([this] { ShowReward(); })
//         .SetLoops(2, LoopType::Yoyo);
//
// A tween's own delay moves it later on the timeline. A tween going into a sequence must not
// have started; an endless one plays once and a speed-based one reads its speed as seconds
// (a sequence has to know its length before it starts); both log a warning.

#include <functional>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"

namespace br {

class Sequence final : public TweenHandle<Sequence> {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence Append(Tween tween) const;
    // At the same time as the last thing appended, joined or inserted.
    Sequence Join(Tween tween) const;
    // At a time of its own; what is already there stays.
    Sequence Insert(float at, Tween tween) const;
    Sequence AppendInterval(float seconds) const;
    // Moves everything already on the timeline later.
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float at, std::function<void()> callback) const;

    // A sequence goes into another sequence like any tween.
    operator Tween() const { return Tween(key_); }

private:
    friend class TweenSystem;
    explicit Sequence(TweenKey key) : TweenHandle(key) {}
    void Place(float at, Tween tween, const char* what) const;
};

}  // namespace br
