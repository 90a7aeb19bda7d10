#pragma once
// The in-run head-up display: the level number (or the bonus badge), the progress bar of
// enemies beaten and the crosshair that follows the laser's aim point.

#include <glm/vec3.hpp>

#include "platform/object/Ref.h"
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

    void OnEnable() override;

    void ShowInGameSlider(float alpha);
    void UpdateSlider(float value);
    void UpdateCrossHair(glm::vec3 worldPosition);
};

}  // namespace br
