#include "progression/UIShopPage.h"

#include "platform/object/Register.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/UIShopSlot.h"

namespace br {

BR_REGISTER_COMPONENT(UIShopPage, .fields = FieldTable::Of<UIShopPage>()
                                                .Add("pagePosition", &UIShopPage::pagePosition)
                                                .Optional("pageName", &UIShopPage::pageName)
                                                .Optional("pageImage", &UIShopPage::pageImage)
                                                .Add("pageColor", &UIShopPage::pageColor)
                                                .Add("slots", &UIShopPage::slots))

void UIShopPage::OnEnable() {}

}  // namespace br
