/*
 * Fills a shop slot from an item's runtime copy and turns a tap into a call on the shop.
 * InitalizeSlot comes first, since the flags, the unlock look and the tap handling all read the
 * item it stores. The item's flags then choose the path: an unlocked item goes to SelectItem, a
 * locked video item to VideoPreviewSelect, and the shop calls back into Select and Unselect.
 */
#include "progression/UIShopSlot.h"

#include <string>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/util/Rotation.h"
#include "progression/UIShop.h"
#include "progression/UIShopItem.h"
#include "progression/UIShopPage.h"

namespace br {

namespace {
constexpr float kUnlockFadeSeconds = 0.25f;
}  // namespace

BR_REGISTER_COMPONENT(UIShopSlot,
                      .fields = FieldTable::Of<UIShopSlot>()
                                    .Inherit<UISelectableItem>()
                                    .Optional("videoFlagGroup", &UIShopSlot::videoFlagGroup)
                                    .Optional("videosText", &UIShopSlot::videosText)
                                    .Optional("levelRequiredGroup", &UIShopSlot::levelRequiredGroup)
                                    .Optional("levelRequiredText", &UIShopSlot::levelRequiredText))

void UIShopSlot::InitalizeSlot(std::shared_ptr<UIShopItem> fill) {
    gameObject()->SetActive(true);
    // The item must not be null, as it is used at once without a test. The back link lets code
    // holding only the item reach its slot.
    item = std::move(fill);
    item->usedSlot = this;
    if (Image* i = icon.get()) {
        i->transform()->SetLocalScale(glm::vec3(item->iconScale));
        i->transform()->SetLocalRotation(Euler(item->iconRotation));
        i->SetColor(Color::white());
        i->sprite = item->lockedIcon;
    }
    // These run after the locked icon is set, because EnableVideoFlag replaces it with the
    // unlocked one.
    if (item->onlyForVideo) EnableVideoFlag();
    if (item->onlyForPassedLevel) EnableLevelFlag(true);
}

// Changes only the look: the icon fades in while the lock fades out, and the item's unlocked flag
// is left to the caller.
void UIShopSlot::VizualizeUnlock() {
    if (!item) return;
    if (Image* i = icon.get()) {
        i->sprite = item->unlockedIcon;
        // An earlier fade is stopped first, so two fades never drive the same image.
        Tweens::Kill(*i);
        Tweens::Fade(*i, 1, kUnlockFadeSeconds).SetUpdate(true);
    }
    if (Image* l = lockedImage.get()) {
        Tweens::Kill(*l);
        Tweens::Fade(*l, 0, kUnlockFadeSeconds).SetUpdate(true);
    }
    if (item->onlyForPassedLevel && levelRequiredGroup)
        levelRequiredGroup->gameObject()->SetActive(false);
    if (item->onlyForVideo && videoFlagGroup) videoFlagGroup->gameObject()->SetActive(false);
}

// Video items show their picture while still locked, with the lock badge and the count of
// advertisements watched.
void UIShopSlot::EnableVideoFlag() {
    if (!item || !item->onlyForVideo) return;
    if (icon) icon->sprite = item->unlockedIcon;
    if (lockedImage) lockedImage->gameObject()->SetActive(true);
    if (CanvasGroup* g = videoFlagGroup.get()) {
        g->gameObject()->SetActive(true);
        g->SetAlpha(1);
    }
    // The label starts at zero, for example "0/3", until SetWatchedVideosCount writes a count.
    if (videosText) videosText->text = "0/" + std::to_string(item->requiredWatchedVideos);
}

// Hiding works for every item, while showing needs one that is onlyForPassedLevel; a required
// level of 5 reads "LVL5".
void UIShopSlot::EnableLevelFlag(bool show) {
    CanvasGroup* g = levelRequiredGroup.get();
    if (!g) return;
    if (!show) {
        g->gameObject()->SetActive(false);
        return;
    }
    if (!item || !item->onlyForPassedLevel) return;
    g->gameObject()->SetActive(true);
    g->SetAlpha(1);
    if (levelRequiredText)
        levelRequiredText->text = "LVL" + std::to_string(item->requiredLevelToPass);
}

void UIShopSlot::SetWatchedVideosCount(int count) {
    if (!item) return;
    // The count is kept on the item even when the slot has no label, and reaching the required
    // number unlocks nothing here.
    item->videosWatched = count;
    if (videosText)
        videosText->text =
            std::to_string(count) + "/" + std::to_string(item->requiredWatchedVideos);
}

void UIShopSlot::HighlightSlot() {
    UISelectableItem::HighlightSlot(true);
}

void UIShopSlot::Select(bool exitOnDoubleSelect) {
    // Tested before the base call, while `selected` still tells of the earlier tap.
    // VideoPreviewSelect passes false, so previewing never closes the shop this way.
    if (selected && exitOnDoubleSelect && shop) shop->ExitShop();
    UISelectableItem::Select();
}

void UIShopSlot::Unselect() {
    UISelectableItem::Unselect();
}

bool UIShopSlot::IsAvailableToBuy() const {
    // UpdateButtons asks this of each slot on the page, so a page with only video, level or owned
    // items hides its purchase buttons.
    return item && !item->onlyForVideo && !item->onlyForPassedLevel && !item->unlocked;
}

bool UIShopSlot::isAvailableToSelect() const {
    return true;
}

// An owned item is selected (a second tap on the selected one leaves the shop); a locked video
// item is previewed with its advertisement button; other locked items do nothing.
void UIShopSlot::OnPointerDown(PointerEventData& e) {
    (void)e;
    UIShop* owner = shop.get();
    if (!owner || !item) return;
    // Ownership is tested first, so an unlocked video item is selected instead of previewed.
    if (item->unlocked)
        owner->SelectItem(item->GetName());
    else if (item->onlyForVideo)
        owner->VideoPreviewSelect(this);
}

}  // namespace br
