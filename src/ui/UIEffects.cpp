/*
 * Runs two timed interface effects, a counting number and a slowing random pick, as routines. The
 * counter builds its text through CounterText each frame and holds its label by Ref, so it can
 * stop when the label goes. The pick pairs a routine that highlights items with a tween that
 * raises the delay between them; the two meet in a shared float.
 */
#include "ui/UIEffects.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/object/Register.h"
#include "platform/services/Haptics.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/UISelectableItem.h"

namespace br {

BR_REGISTER_COMPONENT(UIEffects,
                      .fields = FieldTable::Of<UIEffects>().Required("UICoin", &UIEffects::UICoin))

void UIEffects::Awake() {
    instance = this;
}

// Clears the pointer only if it is still its own, since another effects object may have replaced
// it in Awake before this one is destroyed.
void UIEffects::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::string UIEffects::CounterText(int from, int to, float t, const std::string& additionalEndText,
                                   const std::string& additionalStartText) {
    const float k = std::clamp(t, 0.0f, 1.0f);
    // The blend is done in double so that to - from cannot overflow int. From 1 to 250 at 0.5
    // gives 125.5, which lround turns into 126.
    const double value = double(from) + (double(to) - double(from)) * double(k);
    return fmt::format("{}{}{}", additionalStartText, static_cast<long long>(std::lround(value)),
                       additionalEndText);
}

namespace {

// Takes the strings and the Ref by value because the routine outlives the call that made it.
// Counting 0 to 10 over 1 s with 0.25 s frames writes 3, 5, 8, 10.
Routine CountOn(Ref<Text> label, int from, int to, float time, std::string end, std::string start) {
    float t = 0;
    for (;;) {
        Text* text = label.get();
        if (!text) co_return;
        // A zero or negative time shows the end value at once.
        t = time > 0 ? t + Time::deltaTime / time : 1.0f;
        text->text = UIEffects::CounterText(from, to, t, end, start);
        if (t >= 1) co_return;
        co_await Wait::NextFrame();
    }
}

}  // namespace

Routine UIEffects::TextCounterCoroutine(Text& text, int from, int to, float time,
                                        std::string additionalEndText,
                                        std::string additionalStartText) {
    return CountOn(Ref<Text>(&text), from, to, time, std::move(additionalEndText),
                   std::move(additionalStartText));
}

void UIEffects::TextCounter(Text& text, int from, int to, float time, std::string additionalEndText,
                            std::string additionalStartText) {
    StartRoutine(TextCounterCoroutine(text, from, to, time, std::move(additionalEndText),
                                      std::move(additionalStartText)));
}

namespace {

// The delay after each highlight is read from a tween that starts at 0.1 s on its first
// update, so the first highlight of a pick waits 0 s (which still lasts a frame).
Routine PickPasses(std::vector<Ref<UISelectableItem>> items, std::function<void()> onComplete,
                   float maxDelay, std::shared_ptr<float> delay) {
    for (;;) {
        // With no items the loop below never suspends, so without this wait the routine would spin
        // while the delay is under its maximum and the tween could not advance.
        if (items.empty()) co_await Wait::NextFrame();
        for (const Ref<UISelectableItem>& item : items) {
            if (UISelectableItem* shown = item.get()) shown->HighlightSlot();
            Haptics::LightImpact();
            co_await Wait::Seconds(*delay);
        }
        // Tested after a whole pass, so the pick ends past the last item and not in the middle of
        // the row.
        if (*delay >= maxDelay) break;
    }
    if (onComplete) onComplete();
}

}  // namespace

void UIEffects::PlayRandomItemsPickAnimation(std::vector<Ref<UISelectableItem>> animatedItems,
                                             std::function<void()> onComplete,
                                             float pickAnimationMaxDelay, float addDurationPerItem,
                                             float pickAnimationMaxDuration, Ease curve) {
    // Five items at 0.2 s each with a 3 s limit take 1 s, and twenty take 3 s; a single item takes
    // 0.1 s whatever the limit.
    const float duration = animatedItems.size() == 1
                               ? 0.1f
                               : std::clamp(addDurationPerItem * float(animatedItems.size()), 0.0f,
                                            pickAnimationMaxDuration);
    auto delay = std::make_shared<float>(0.0f);
    auto tweened = std::make_shared<float>(0.1f);
    Tweens::To([tweened] { return *tweened; },
               [tweened, delay](float v) {
                   *tweened = v;
                   *delay = v;
               },
               pickAnimationMaxDelay, duration)
        .SetEase(curve)
        .SetLink(this);
    StartRoutine(PickPasses(std::move(animatedItems), std::move(onComplete), pickAnimationMaxDelay,
                            std::move(delay)));
}

}  // namespace br
