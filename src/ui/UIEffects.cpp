/*
 * Counts a number up or down in a label. TextCounter and TextCounterCoroutine both lead to
 * CountOn, which advances a blend from 0 to 1 and has CounterText build each frame's text.
 */
#include "ui/UIEffects.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "platform/object/Register.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

namespace br {

BR_REGISTER_COMPONENT(UIEffects)

void UIEffects::Awake() {
    instance = this;
}

void UIEffects::OnDestroy() {
    // Only the current holder clears the pointer, so a newer object that has taken over keeps it.
    if (instance == this) instance = nullptr;
}

std::string UIEffects::CounterText(int from, int to, float t, const std::string& additionalEndText,
                                   const std::string& additionalStartText) {
    const float k = std::clamp(t, 0.0f, 1.0f);
    // Doubles keep the difference of two large ints from overflowing and hold every int exactly.
    // From 1 to 250 at 0.5 gives 125.5, shown as 126.
    const double value = double(from) + (double(to) - double(from)) * double(k);
    return fmt::format("{}{}{}", additionalStartText, static_cast<long long>(std::lround(value)),
                       additionalEndText);
}

namespace {

// The strings are taken by value because the routine outlives the call that starts it.
Routine CountOn(Ref<Text> label, int from, int to, float time, std::string end, std::string start) {
    float t = 0;
    for (;;) {
        // Looked up again each frame, since the label can be destroyed between frames.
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
    // This is a plain function, not a coroutine, so the reference becomes a Ref at the call
    // itself, before anything can suspend.
    return CountOn(Ref<Text>(&text), from, to, time, std::move(additionalEndText),
                   std::move(additionalStartText));
}

void UIEffects::TextCounter(Text& text, int from, int to, float time, std::string additionalEndText,
                            std::string additionalStartText) {
    StartRoutine(TextCounterCoroutine(text, from, to, time, std::move(additionalEndText),
                                      std::move(additionalStartText)));
}

}  // namespace br
