/*
 * Shows the progress towards a skin as a bar and a percentage, and announces when it is full.
 * InitializeProgress sets the starting value, the step and the skin, and ProgressNext then adds
 * one step, saves the new total and animates the bar to it. While the bar moves, OnStep keeps the
 * text in line with it, and OnStepEnd raises onProgressComplete once the total has reached 1.
 */
#include "progression/UISkinProgress.h"

#include <fmt/format.h>

#include <cmath>

#include "core/AudioHandler.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "ui/UIManager.h"

namespace br {

// The icon and the percentage text are required because the methods use them without a null test;
// either bar may be absent and is tested first.
BR_REGISTER_COMPONENT(UISkinProgress,
                      .fields = FieldTable::Of<UISkinProgress>()
                                    .Inherit<UIScreen>()
                                    .Required("itemIcon", &UISkinProgress::itemIcon)
                                    .Optional("itemFill", &UISkinProgress::itemFill)
                                    .Optional("itemSliderFill", &UISkinProgress::itemSliderFill)
                                    .Required("itemProgress", &UISkinProgress::itemProgress)
                                    .Add("progressValue", &UISkinProgress::progressValue))

std::string UISkinProgress::PercentText(float progress) {
    // Rounds to the nearest whole percent, so 0.126 gives "13%" and 0.996 already gives "100%",
    // although completion needs a total of 1.
    return fmt::format("{}%", static_cast<long long>(std::lround(double(progress) * 100)));
}

void UISkinProgress::InitializeProgress(std::optional<float> startProgress,
                                        std::optional<float> progressPerMove, Ref<ISkin> skin,
                                        float skinScale) {
    // The finish screen checks the bar's object before it plans the step.
    gameObject()->SetActive(true);
    // Without a given start, the value saved by the last ProgressNext is used, or 0 if none was
    // saved. A given start is not saved here.
    const float start = startProgress ? *startProgress : Prefs::GetFloat(kStoredKey, 0);
    // Without a given step, the current progressValue stays in force.
    if (progressPerMove) progressValue = *progressPerMove;
    itemProgressValue = start;
    if (itemFill) itemFill->SetFillAmount(start);
    if (itemSliderFill) itemSliderFill->SetValueWithoutNotify(start);
    ShowPicture(skin.get(), skinScale);
    currentSkin = skin;
    itemProgress->text = PercentText(start);
}

void UISkinProgress::ShowPicture(const ISkin* skin, float skinScale) {
    // The scale is set before the picture is looked up, so an icon that is kept takes it too.
    itemIcon->transform()->SetLocalScale(glm::vec3(skinScale));
    std::shared_ptr<Sprite> picture = skin ? skin->GetAdditionalData<Sprite>(0) : nullptr;
    // A skin without a picture keeps the authored icon rather than showing an empty one.
    if (!picture) {
        Log::Line(fmt::format("UISkinProgress: {} has no picture; the bar keeps its icon",
                              skin ? skin->GetName() : std::string("no skin")));
        return;
    }
    itemIcon->sprite = std::move(picture);
}

void UISkinProgress::ProgressNext(float time, bool speedBased) {
    // The total moves ahead of the bar: from 0.5 with a step of 0.25 it is 0.75 at once, and the
    // bar then runs up to it.
    itemProgressValue += progressValue;
    Ref<UISkinProgress> self(this);
    if (itemFill) {
        Ref<Image> fill = itemFill;
        Tweens::FillAmount(*fill, itemProgressValue, time)
            .SetEase(Ease::Linear)
            .SetSpeedBased(speedBased)
            .OnUpdate([self, fill] {
                // The callbacks hold references and test them, so an update after the screen or
                // the bar is gone does nothing.
                if (self && fill) self->OnStep(fill->fillAmount());
            })
            .OnComplete([self] {
                if (self) self->OnStepEnd();
            })
            .SetLink(this);
    }
    if (itemSliderFill) {
        Ref<Slider> slider = itemSliderFill;
        Tweens::SliderValue(*slider, itemProgressValue, time)
            .SetEase(Ease::Linear)
            .SetSpeedBased(speedBased)
            .OnUpdate([self, slider] {
                if (self && slider) self->OnStep(slider->value());
            })
            .OnComplete([self] {
                if (self) self->OnStepEnd();
            })
            .SetLink(this);
    }
    // Saved now and not when the animation ends, so closing the screen midway does not lose the
    // step.
    Prefs::SetFloat(kStoredKey, itemProgressValue);
}

void UISkinProgress::OnStep(float shown) {
    // The text follows the value the bar shows at this moment, not the total, so the two climb
    // together.
    itemProgress->text = PercentText(shown);
    UIManager::ContinuousTaptic(0.1f, [] {
        if (AudioHandler::instance) AudioHandler::instance->PlayClip("UI_skin_progress");
    });
}

void UISkinProgress::OnStepEnd() {
    // The total is tested, not the shown value: 0.75 plus 0.25 raises the event, 0.5 plus 0.25
    // does not. The total is not reset here.
    if (itemProgressValue >= 1) onProgressComplete.Raise(currentSkin);
}

}  // namespace br
