#pragma once
// The pause screen: opens when the app goes to the background during a run (or from the
// in-run pause button) and holds the game until Resume or Home.

#include "ui/UIScreen.h"

namespace br {

class UIHome final : public UIScreen {
    BR_TYPE(UIHome)
public:
    void InitializeHomeScreen();
    void Show() override;
    void Hide() override;
    void ClickHome();
    void ClickResume();
};

}  // namespace br
