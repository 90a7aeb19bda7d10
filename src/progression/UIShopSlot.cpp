#include "progression/UIShopSlot.h"

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "progression/UIShop.h"
#include "progression/UIShopItem.h"
#include "progression/UIShopPage.h"

namespace br {

BR_REGISTER_COMPONENT(UIShopSlot,
                      .fields = FieldTable::Of<UIShopSlot>()
                                    .Inherit<UISelectableItem>()
                                    .Optional("videoFlagGroup", &UIShopSlot::videoFlagGroup)
                                    .Optional("videosText", &UIShopSlot::videosText)
                                    .Optional("levelRequiredGroup", &UIShopSlot::levelRequiredGroup)
                                    .Optional("levelRequiredText", &UIShopSlot::levelRequiredText))

void UIShopSlot::InitalizeSlot(std::shared_ptr<UIShopItem> fill) {
    gameObject()->SetActive(true);
    item = std::move(fill);
    item->usedSlot = this;
    if (item->onlyForVideo) EnableVideoFlag();
    if (item->onlyForPassedLevel) EnableLevelFlag(true);
}

void UIShopSlot::VizualizeUnlock() {}

void UIShopSlot::EnableVideoFlag() {}

void UIShopSlot::EnableLevelFlag(bool show) {
    (void)show;
}

void UIShopSlot::SetWatchedVideosCount(int count) {
    if (item) item->videosWatched = count;
}

void UIShopSlot::HighlightSlot() {
    UISelectableItem::HighlightSlot(true);
}

void UIShopSlot::Select(bool exitOnDoubleSelect) {
    (void)exitOnDoubleSelect;
    UISelectableItem::Select();
}

void UIShopSlot::Unselect() {
    UISelectableItem::Unselect();
}

bool UIShopSlot::IsAvailableToBuy() const {
    return item && !item->onlyForVideo && !item->onlyForPassedLevel && !item->unlocked;
}

bool UIShopSlot::isAvailableToSelect() const {
    return true;
}

void UIShopSlot::OnPointerDown(PointerEventData& e) {
    (void)e;
}

}  // namespace br
