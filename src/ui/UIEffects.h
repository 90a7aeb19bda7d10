#pragma once
// Reusable interface effects that other screens call. The scene holds one (instance); the
// number counter is a static call that works without it, so a label can count up even in a
// scene without the effects object.
//
//     StartRoutine(UIEffects::TextCounterCoroutine(*moneysText, 1, 250, 0.5f, "", "+"));

#include <functional>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Ease.h"

namespace br {

class Text;
class UISelectableItem;

class UIEffects final : public Component {
    BR_TYPE(UIEffects)
public:
    static inline UIEffects* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Every frame writes additionalStartText + the value blended linearly from `from` to `to`
    // (rounded to a whole number) + additionalEndText into `text`, on scaled time, until `time`
    // seconds have passed; the last text written shows `to`. The caller starts the routine on a
    // component of its own; it ends early when the label is destroyed.
    static Routine TextCounterCoroutine(Text& text, int from, int to, float time,
                                        std::string additionalEndText = "",
                                        std::string additionalStartText = "");
    // The same counter, run on the effects object.
    void TextCounter(Text& text, int from, int to, float time, std::string additionalEndText = "",
                     std::string additionalStartText = "");

    // The wheel-of-fortune pass of a random pick: highlights the items in turn, waiting a delay
    // that grows from 0.1 s to pickAnimationMaxDelay (over addDurationPerItem per item, at most
    // pickAnimationMaxDuration, eased by `curve`) after each, and calls onComplete at the end of
    // the first pass that finds the delay at its maximum. Runs on the effects object.
    void PlayRandomItemsPickAnimation(std::vector<Ref<UISelectableItem>> animatedItems,
                                      std::function<void()> onComplete, float pickAnimationMaxDelay,
                                      float addDurationPerItem, float pickAnimationMaxDuration,
                                      Ease curve);

    // The text the counter writes at blend `t` (clamped to 0..1).
    static std::string CounterText(int from, int to, float t, const std::string& additionalEndText,
                                   const std::string& additionalStartText);
};

}  // namespace br
