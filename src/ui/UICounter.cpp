/*
 * Shows one timer record and keeps its time label current. FillTimer copies the record's look into
 * the widget once and subscribes to its ticks, and TimeText formats both the first value and each
 * later one.
 */
#include "ui/UICounter.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/object/Register.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace br {

BR_REGISTER_COMPONENT(UICounter,
                      .fields = FieldTable::Of<UICounter>()
                                    .Required("timerIcon", &UICounter::timerIcon)
                                    .Optional("timerBackground", &UICounter::timerBackground)
                                    .Required("timerNameText", &UICounter::timerNameText)
                                    .Required("timerTimeText", &UICounter::timerTimeText))

namespace {

// A number in its plain text form: whole numbers without decimals ("1", "2.5").
std::string Plain(float value) {
    return fmt::format("{}", value);
}

}  // namespace

std::string UICounter::TimeText(const CounterData& data, float value) {
    // A manual timer with 2 of 5 steps done reads "LVL 2/5".
    if (data.timerCountType == UICounterManager::CountType::manual)
        return "LVL " + Plain(value) + "/" + Plain(data.timeTotal);
    // The minute and second parts of the duration; the hours are dropped.
    const long long seconds = std::max(0LL, static_cast<long long>(value));
    // 3725 seconds are 62 minutes and 5 seconds, and 62 % 60 leaves "02:05". A last tick below
    // zero was raised to 0 above and reads "00:00".
    return fmt::format("{:02}:{:02}", (seconds / 60) % 60, seconds % 60);
}

void UICounter::FillTimer(std::shared_ptr<CounterData> data) {
    // Must run before timerData is replaced, since the token belongs to the old record's event.
    if (timerData && timerFillDelegate) timerData->onTimerTick.Unsubscribe(timerFillDelegate);
    timerData = std::move(data);
    timerIcon->sprite = timerData->timerIcon;
    // A record without a background keeps the one the widget already has.
    if (timerBackground && timerData->timerBackground)
        timerBackground->sprite = timerData->timerBackground;
    timerNameText->text = timerData->timerName;
    timerTimeText->text = TimeText(*timerData, timerData->timeEstimated);
    timerFillDelegate = timerData->onTimerTick.SubscribeFor(this, [this](float value) {
        if (timerTimeText) timerTimeText->text = TimeText(*timerData, value);
    });
}

void UICounter::OnDestroy() {
    // The record is shared and can outlive the widget, so the callback is not left behind on it.
    if (timerData && timerFillDelegate) timerData->onTimerTick.Unsubscribe(timerFillDelegate);
    timerFillDelegate = 0;
}

}  // namespace br
