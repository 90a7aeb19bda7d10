#pragma once
// The sound, music and haptics switches and the privacy-policy link.

#include "ui/UIScreen.h"

namespace br {

class UISettings final : public UIScreen {
    BR_TYPE(UISettings)
public:
    bool musicOn = true;
    bool soundsOn = true;
    bool hapticOn = false;

    void InitializeSettings();
};

}  // namespace br
