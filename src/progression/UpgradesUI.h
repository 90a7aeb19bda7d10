#pragma once
// The upgrades screen: three upgrades bought in levels with coins or for a rewarded ad. The
// game manager initialises it at start-up, the screen manager hides its enter button on the
// first six levels, and the weapon handler looks an upgrade up by name. The screen itself is
// still to come: its calls leave a line in the log and no upgrade is found by name yet.

#include <memory>
#include <string_view>

#include "platform/object/Ref.h"
#include "ui/UIScreen.h"

namespace br {

class GameObject;
class Upgrade;

class UpgradesUI final : public UIScreen {
    BR_TYPE(UpgradesUI)
public:
    Ref<GameObject> upgradesEnterButton;  // the button that opens this screen

    void Initialize();
    // Empty when no upgrade has that asset name.
    std::shared_ptr<Upgrade> GetUpgrade(std::string_view upgradeName);
};

}  // namespace br
