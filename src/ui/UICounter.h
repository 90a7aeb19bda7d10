#pragma once
// The widget of one running timer: its icon, its name and what is left, "mm:ss" for a
// countdown (hours are not shown) and "LVL done/total" for a step timer. It follows the
// record's ticks through the callback it adds to onTimerTick, and takes that callback off
// again when it is destroyed.

#include <memory>
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "ui/UICounterManager.h"

namespace br {

class Image;
class Text;

class UICounter final : public Component {
    BR_TYPE(UICounter)
public:
    using CounterData = UICounterManager::CounterData;

    Ref<Image> timerIcon;
    Ref<Image> timerBackground;
    Ref<Text> timerNameText;
    Ref<Text> timerTimeText;

    std::shared_ptr<CounterData> timerData;   // the record shown
    SubscriptionToken timerFillDelegate = 0;  // the callback added to its onTimerTick

    void FillTimer(std::shared_ptr<CounterData> data);
    // What the time label reads for `value` on a timer of that record's kind.
    static std::string TimeText(const CounterData& data, float value);

    void OnDestroy() override;
};

}  // namespace br
