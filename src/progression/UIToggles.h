#pragma once
// A row of mutually exclusive tabs: each tab has an "on" look and an "off" look, and exactly
// one tab shows its "on" look. Its notification badges bob and pulse for as long as they live.

#include <vector>

#include "platform/event/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class Button;
class GameObject;
class RectTransform;

class UIToggles final : public Component {
    BR_TYPE(UIToggles)
public:
    // Authored, one entry per tab in each list.
    std::vector<Ref<GameObject>> activeToggle;
    std::vector<Ref<GameObject>> notActiveToggle;
    std::vector<Ref<Button>> buttons;  // each selects its tab
    int current = 0;
    Event<int> OnSwitch;
    std::vector<Ref<RectTransform>> togglesNotifications;

    void Awake() override;
    void Start() override;

    void SwitchToggle(int index);
};

}  // namespace br
