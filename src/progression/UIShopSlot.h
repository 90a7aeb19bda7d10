#pragma once
// One slot of a shop page: it shows the runtime copy of an item (its icon, locked or owned,
// the video and level flags) and passes a tap on to the shop.

#include <memory>

#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"
#include "progression/UISelectableItem.h"

namespace br {

class CanvasGroup;
class Text;
class UIShop;
class UIShopItem;
class UIShopPage;

class UIShopSlot final : public UISelectableItem {
    BR_TYPE(UIShopSlot)
public:
    std::shared_ptr<UIShopItem> item;  // the runtime copy shown
    Ref<UIShopPage> page;
    Ref<UIShop> shop;
    Ref<CanvasGroup> videoFlagGroup;
    Ref<Text> videosText;
    Ref<CanvasGroup> levelRequiredGroup;
    Ref<Text> levelRequiredText;
    Tween exitShopTween;  // kept for the authored layout; nothing plays it

    // Activates the slot and makes it show `fill`, which learns its slot.
    void InitalizeSlot(std::shared_ptr<UIShopItem> fill);
    void VizualizeUnlock();
    void EnableVideoFlag();
    void EnableLevelFlag(bool show);
    void SetWatchedVideosCount(int count);

    using UISelectableItem::HighlightSlot;
    using UISelectableItem::Select;
    void HighlightSlot() override;
    // A second selection of the selected slot leaves the shop when `exitOnDoubleSelect`.
    void Select(bool exitOnDoubleSelect);
    void Unselect() override;
    bool IsAvailableToBuy() const;
    bool isAvailableToSelect() const;
    void OnPointerDown(PointerEventData& e) override;
};

}  // namespace br
