#pragma once
// The bar on the finish screen that moves towards the next skin unlocked by levels: the finish
// screen gives it the skin, the current progress and the step per level, then asks it to
// advance one step; once a step ends at 1 or more it raises onProgressComplete with the skin,
// once for each bar element (fill image, slider) authored. The percentage follows the bar as it
// fills, with a light tick of haptics and sound, and the progress is stored on every step.

#include <optional>

#include "platform/event/Event.h"
#include "platform/object/Ref.h"
#include "progression/ISkin.h"
#include "ui/UIScreen.h"

namespace br {

class Image;
class Slider;
class Text;

class UISkinProgress final : public UIScreen {
    BR_TYPE(UISkinProgress)
public:
    static constexpr const char* kStoredKey = "UISkinProgress";

    Ref<Image> itemIcon;          // picture of the skin
    Ref<Image> itemFill;          // optional: the bar as a filled image
    Ref<Slider> itemSliderFill;   // optional: the bar as a slider
    Ref<Text> itemProgress;       // the percentage
    float progressValue = 0.2f;   // progress one step adds
    float itemProgressValue = 0;  // current progress, 0 to 1 (may pass 1 after the last step)
    Ref<ISkin> currentSkin;
    Event<Ref<ISkin>> onProgressComplete;

    void InitializeProgress(std::optional<float> startProgress,
                            std::optional<float> progressPerMove, Ref<ISkin> skin, float skinScale);
    void ProgressNext(float time, bool speedBased);

    // "37%": a progress as the label shows it.
    static std::string PercentText(float progress);

private:
    void ShowPicture(const ISkin* skin, float skinScale);
    void OnStep(float shown);
    void OnStepEnd();
};

}  // namespace br
