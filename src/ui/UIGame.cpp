/*
 * Fills the level label once, on the first enable, and after that reacts to calls from outside.
 * The slider and crosshair methods take a new target and move towards it over time instead of
 * jumping: the bar and the fades run as tweens linked to this screen, while the crosshair eases
 * one step per call and so has to be called continuously. A tap on the pause button goes to
 * UIHome, which decides whether a pause is allowed.
 */
#include "ui/UIGame.h"

#include <cstdint>
#include <string>

#include "core/User.h"
#include "core/Utilities.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/util/Mathf.h"
#include "progression/UILeaguesProgress.h"
#include "ui/UIHome.h"
#include "ui/UIManager.h"

namespace br {

BR_REGISTER_COMPONENT(UIGame,
                      .fields = FieldTable::Of<UIGame>()
                                    .Inherit<UIScreen>()
                                    .Required("sliderGroup", &UIGame::sliderGroup)
                                    .Required("progressSlider", &UIGame::progressSlider)
                                    .Required("progressLevelText", &UIGame::progressLevelText)
                                    .Required("bonusLevel", &UIGame::bonusLevel)
                                    .Required("crosshair", &UIGame::crosshair)
                                    .Required("pauseButton", &UIGame::pauseButton))

namespace {
constexpr float kSliderSpeed = 0.5f;           // share of the bar per second
constexpr float kCrosshairSmoothing = 0.025f;  // seconds
}  // namespace

void UIGame::Awake() {
    pauseButton->onClick.SubscribeFor(this, [] {
        if (UIManager::instance) UIManager::instance->homeScreen->Pause();
    });
}

void UIGame::OnEnable() {
    // Later enables keep the label or badge chosen on the first one.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    // currentStage counts from 0, so stage 0 reads "1".
    if (User::instance)
        progressLevelText->text = std::to_string(int64_t(User::instance->currentStage) + 1);
    const UIManager* ui = UIManager::instance;
    if (ui && ui->leaguesProgress->isBonusLevel()) {
        progressLevelText->gameObject()->SetActive(false);
        bonusLevel->gameObject()->SetActive(true);
    }
}

void UIGame::ShowInGameSlider(float alpha) {
    Tweens::Fade(*sliderGroup, alpha, 0.35f).SetLink(this);
}

void UIGame::UpdateSlider(float value) {
    // Two tweens would both write the slider, so the old one stops where it stands and the new one
    // goes on from there. The speed is fixed, not the duration: from 0.2 to 0.7 takes one second.
    sliderTween_.Kill();
    sliderTween_ = Tweens::SliderValue(*progressSlider, value, kSliderSpeed)
                       .SetSpeedBased()
                       .SetEase(Ease::Linear)
                       .SetUpdate(true)
                       .SetLink(this);
}

void UIGame::UpdateCrossHair(glm::vec3 worldPosition) {
    RectTransform* rect = crosshair->rectTransform();
    if (!rect) return;
    const glm::vec2 target =
        Utilities::GetLocalPositionFromWorldPointOnCanvas(*rect, worldPosition);
    // crossHairDamp carries the velocity from one call to the next; SmoothDamp reads and updates
    // it.
    const glm::vec3 moved =
        Mathf::SmoothDamp(glm::vec3(rect->anchoredPosition, 0), glm::vec3(target, 0), crossHairDamp,
                          kCrosshairSmoothing);
    rect->anchoredPosition = glm::vec2(moved);
}

void UIGame::FadeCrosshair() {
    Tweens::Fade(*crosshair, 0, 0.35f).SetLink(this);
}

}  // namespace br
