#pragma once
// The first scene's loader: fills the bar in two phases while "Game" loads in the background,
// gives the ad service a moment to come up, holds the switch while the consent panel waits for
// the player, then lets the game scene in.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"

namespace br {

class CanvasGroup;
class Slider;

class Loading final : public Component {
    BR_TYPE(Loading)
public:
    Ref<Slider> loadingSlider;
    Ref<CanvasGroup> gdpr;
    bool waitForGdpr = false;
    float timeOut = 3;  // seconds the bar waits for the ad service

    void Start() override;

    void ShowGDPR();
    void AgreeGDPR();
    void GDPRLinks();

private:
    Routine LoadGame();
    void SetBar(float value);
};

}  // namespace br
