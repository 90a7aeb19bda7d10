#pragma once
// The hint overlay of the first levels: a pulsing information panel and a hand cursor tracing
// a figure eight, both cleared by the first release of the player's finger. The level starts
// the hints as it sets up and the touch input clears them. The overlay itself is still to
// come: its calls leave a line in the log and show nothing.

#include "ui/UIScreen.h"

namespace br {

class UITutorial final : public UIScreen {
    BR_TYPE(UITutorial)
public:
    void ShowTutorInfo();
    void InfinityCursor();
    void HideAll();
};

}  // namespace br
