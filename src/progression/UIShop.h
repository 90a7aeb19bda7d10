#pragma once
// The skin shop. The game manager loads its categories once per game scene and the finish
// screen asks how far the player is on the way to the next skin unlocked by levels. The shop's
// pages and slots are still to come: its calls leave a line in the log and answer nothing.

#include <optional>

#include "platform/event/Event.h"
#include "platform/object/Ref.h"
#include "progression/ISkin.h"
#include "ui/UIScreen.h"

namespace br {

class UIShop final : public UIScreen {
    BR_TYPE(UIShop)
public:
    struct LevelItemProgressInfo {
        Ref<ISkin> levelItem;             // the item of the next slot unlocked by levels
        float currentProgress = 0;        // 0 to 1
        float progressToAddPerStage = 0;  // what one level adds
    };

    // Raised when a different item becomes selected: the item and its category (0 weapons,
    // 1 shells).
    Event<Ref<ISkin>, int> onItemSelected;

    void PreloadAllCategories(int stage);
    // Nothing when no skin is left to unlock by levels.
    std::optional<LevelItemProgressInfo> GetProgressInfoForCurrentLockedItem(int currentStage);
};

}  // namespace br
