#pragma once
// The tab of one shop category: the active look while its category shows, a button otherwise.

#include <functional>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class Button;
class GameObject;
class Text;

class UIShopTab final : public Component {
    BR_TYPE(UIShopTab)
public:
    Ref<GameObject> activeTab;
    Ref<Button> button;
    std::vector<Ref<Text>> tabTitles;  // two: the active and the button look

    void LoadTab(const std::string& title, std::function<void()> buttonEvent);
    void SetTab(bool enabled);
};

}  // namespace br
