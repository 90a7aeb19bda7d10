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
    (void)title;
    (void)buttonEvent;
}

void UIShopTab::SetTab(bool enabled) {
    (void)enabled;
}

}  // namespace br
