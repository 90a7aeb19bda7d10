#pragma once
// The screen that closes a level: on a win the header, the kills, the coin reward counted up
// and paid, the skin progress bar and the continue button (after a bonus level, the offer of
// five times the reward for a rewarded ad); on a failure the fail header and the restart
// button. Every way out ends in UIManager::Restart.

#include "ui/UIScreen.h"

namespace br {

class UIFinish final : public UIScreen {
    BR_TYPE(UIFinish)
public:
    void FinishMenu();
    void FailMenu(bool instant);
    void WinNext(bool showInter);
    void FailNext();
};

}  // namespace br
