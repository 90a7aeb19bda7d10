/*
 * Gives a category tab its title and press action, then switches between its active look and its
 * button; LoadTab wires the press once the tab is made, and SetTab runs at each category change.
 */
#include "progression/UIShopTab.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace br {

BR_REGISTER_COMPONENT(UIShopTab, .fields = FieldTable::Of<UIShopTab>()
                                               .Optional("activeTab", &UIShopTab::activeTab)
                                               .Optional("button", &UIShopTab::button)
                                               .Add("tabTitles", &UIShopTab::tabTitles))

void UIShopTab::LoadTab(const std::string& title, std::function<void()> buttonEvent) {
    for (const Ref<Text>& label : tabTitles)
        if (label) label->text = title;
    if (!button) return;
    // Clearing first leaves one action after a repeated load, so a press changes category once.
    button->onClick.Clear();
    button->onClick.Subscribe(std::move(buttonEvent));
}

// The active look while its category shows; the button to switch to it otherwise.
void UIShopTab::SetTab(bool enabled) {
    if (activeTab) activeTab->SetActive(enabled);
    if (button) button->gameObject()->SetActive(!enabled);
}

}  // namespace br
