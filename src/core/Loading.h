#pragma once
// The first scene's loader: fills the bar in two phases while "Game" loads in the background,
// gives the ad service a moment to come up, holds the switch while the consent panel waits for
// the player, then lets the game scene in.
//
// The ad manager asks for the consent panel (ShowGDPR) when the ad service answers, which may
// be at any moment of the loading; a panel asked for after the switch was allowed takes the
// permission back, so the game scene never comes in over an open consent panel.

#include <memory>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/routine/Routine.h"

namespace br {

class AsyncOperation;
class Button;
class CanvasGroup;
class Slider;

class Loading final : public Component {
    BR_TYPE(Loading)
public:
    Ref<Slider> loadingSlider;
    Ref<CanvasGroup> gdpr;
    Ref<Button> agreeButton;    // on the consent panel: AgreeGDPR
    Ref<Button> privacyButton;  // on the consent panel: GDPRLinks
    bool waitForGdpr = false;
    float timeOut = 3;  // seconds the bar waits for the ad service

    void Awake() override;
    void Start() override;

    void ShowGDPR();
    void AgreeGDPR();
    void GDPRLinks();
    // The game scene is loaded and allowed in: it comes in at the start of the next frame.
    bool switchAllowed() const;

private:
    Routine LoadGame();
    // Waits until no consent panel is open, and allows the switch in the same frame as the
    // last look at the panel.
    Routine HoldForConsent();
    void SetBar(float value);

    std::shared_ptr<AsyncOperation> load_;
};

}  // namespace br
