#pragma once
// The gift screen that shows its skin from the start (a 3D preview, or the icon) and unlocks
// it with the unlock type "levelPassed_ads" once its ad has been watched. The finish screen
// hands over to it when the skin bar fills up and restarts the level once it closes.

#include "progression/UIGift.h"

namespace br {

class UIExposedGift final : public UIGift {
    BR_TYPE(UIExposedGift)
public:
    bool opened = false;  // the skin has been granted

    void Reset() override;
    void SetSkinSettings() override;
    void GiveSkinLogic() override;
    void Close() override;

    void FadeRaysAndWaves();

protected:
    std::string UnlockType() const override { return "levelPassed_ads"; }
};

}  // namespace br
