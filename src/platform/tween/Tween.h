#pragma once
// A weak handle to one tween (or, as the argument of a sequence's Append, to a sequence).
// Made by the shortcuts in Tweens.h, TransformTweens.h and ComponentTweens.h:
//
//     Tweens::Move(*transform(), target, 0.4f).SetEase(Ease::OutBack).OnComplete([this] { Land();
//     });

#include "platform/tween/TweenHandle.h"

namespace br {

class Tween final : public TweenHandle<Tween> {
public:
    Tween() = default;

private:
    friend class TweenSystem;
    friend class Sequence;
    explicit Tween(TweenKey key) : TweenHandle(key) {}
};

}  // namespace br
