#pragma once
// The in-run head-up display: the level number (or the bonus badge), the progress bar of
// enemies beaten, the crosshair that follows the laser's aim point and the pause button.

#include <glm/vec3.hpp>

#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"
#include "ui/UIScreen.h"

namespace br {

class Button;
class CanvasGroup;
class Image;
class Slider;
class Text;

class UIGame final : public UIScreen {
    BR_TYPE(UIGame)
public:
    Ref<CanvasGroup> sliderGroup;
    Ref<Slider> progressSlider;
    Ref<Text> progressLevelText;
    Ref<Text> bonusLevel;
    Ref<Image> crosshair;
    glm::vec3 crossHairDamp{0};
    Ref<Button> pauseButton;  // opens the pause screen

    void Awake() override;
    void OnEnable() override;

    void ShowInGameSlider(float alpha);
    void UpdateSlider(float value);
    void UpdateCrossHair(glm::vec3 worldPosition);
    // The run is over: the crosshair fades out.
    void FadeCrosshair();

private:
    bool enabledOnce_ = false;
    Tween sliderTween_;
};

}  // namespace br
