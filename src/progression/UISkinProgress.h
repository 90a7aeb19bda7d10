#pragma once
// The bar on the finish screen that moves towards the next skin unlocked by levels: the finish
// screen gives it the skin, the current progress and the step per level, then asks it to
// advance one step; once the bar is full it raises onProgressComplete with the skin. The bar
// itself (fill, percentage, picture) is still to come: its calls leave a line in the log.

#include <optional>

#include "platform/event/Event.h"
#include "platform/object/Ref.h"
#include "progression/ISkin.h"
#include "ui/UIScreen.h"

namespace br {

class UISkinProgress final : public UIScreen {
    BR_TYPE(UISkinProgress)
public:
    float progressValue = 0.2f;   // progress one step adds
    float itemProgressValue = 0;  // current progress, 0 to 1
    Ref<ISkin> currentSkin;
    Event<Ref<ISkin>> onProgressComplete;

    void InitializeProgress(std::optional<float> startProgress,
                            std::optional<float> progressPerMove, Ref<ISkin> skin, float skinScale);
    void ProgressNext(float time, bool speedBased);
};

}  // namespace br
