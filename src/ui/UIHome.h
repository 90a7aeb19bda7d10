#pragma once
// The pause screen: opens when the app goes to the background during a run (or from the
// in-run pause button) and holds the game until Resume or Home. It never opens over an
// advertisement or outside a run.

#include "platform/object/Ref.h"
#include "ui/UIScreen.h"

namespace br {

class Button;

class UIHome final : public UIScreen {
    BR_TYPE(UIHome)
public:
    Ref<Button> resumeButton;
    Ref<Button> homeButton;

    void Awake() override;

    void InitializeHomeScreen();
    void Show() override;
    void Hide() override;
    void ClickHome();
    void ClickResume();

    // A run is going on and no advertisement covers it.
    static bool CanPause();
    // The pause button and the app going to the background: Show, when a pause is allowed.
    void Pause();

private:
    bool subscribed_ = false;
};

}  // namespace br
