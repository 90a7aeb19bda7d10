// The shop screen: category tabs, the pages of a category side by side in a scrolling strip,
// the purchase buttons, the 3D preview of the selected item and the video items' button.

#include "platform/object/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/ui/RectTransform.h"
#include "progression/UIShop.h"
#include "progression/UIShopItem.h"
#include "progression/UIShopPage.h"
#include "progression/UIShopSlot.h"
#include "progression/UIShopTab.h"

namespace br {

void UIShop::OnEnable() {}

void UIShop::CreateCategoryTabs() {}

// Pages stand side by side with a 50-unit gap; each slot shows a runtime copy of its item.
void UIShop::CreatePages(int categoryIndex) {
    if (!pagePrefab) return;
    ShopCategory& category = categories[size_t(categoryIndex)];
    for (size_t i = 0; i < category.pages.size(); ++i) {
        ShopPage& page = category.pages[i];
        if (page.pageUI) continue;
        GameObject* made = Instantiate(*pagePrefab, pagesRect ? pagesRect->transform() : nullptr);
        UIShopPage* pageUI = made->GetComponent<UIShopPage>();
        const auto* rect = made->GetComponent<RectTransform>();
        const float width = rect ? rect->rect().width : 0;
        pageUI->pagePosition = -(width * float(i)) - 50.0f * float(i);
        pageUI->pageColor = page.pageColor;
        for (size_t j = 0; j < page.items.size() && j < pageUI->slots.size(); ++j) {
            UIShopSlot& slot = *pageUI->slots[j];
            slot.page = pageUI;
            slot.InitalizeSlot(page.items[j]->CreateRuntimeCopy());
            slot.shop = this;
        }
        page.pageUI = pageUI;
    }
}

void UIShop::ChangeCategory(int categoryIndex, bool firstOpen) {
    (void)categoryIndex;
    (void)firstOpen;
}

void UIShop::LoadToggles(int categoryIndex) {
    (void)categoryIndex;
}

void UIShop::ChangeTab(int newTab, bool firstOpen) {
    (void)newTab;
    (void)firstOpen;
}

void UIShop::EnableCatergoryPages(int categoryIndex) {
    (void)categoryIndex;
}

void UIShop::UpdateButtons() {}

void UIShop::HideButtons(bool hide) {
    (void)hide;
}

void UIShop::SetInteractive(bool interactive) {
    (void)interactive;
}

void UIShop::UpdatePageArrows() {}

void UIShop::HidePageArrows() {}

void UIShop::ShowPageArrows() {}

void UIShop::NextPage() {}

void UIShop::PreviousPage() {}

void UIShop::OnFingerStartDrag() {}

void UIShop::OnFingerDrag() {}

void UIShop::OnFingerRelease() {}

void UIShop::SwipePage(int pageID) {
    (void)pageID;
}

void UIShop::Previews(Ref<UIShopSlot> slot) {
    (void)slot;
}

void UIShop::RunPreviewAnimation() {}

void UIShop::VideoPreviewSelect(Ref<UIShopSlot> slot) {
    (void)slot;
}

void UIShop::UnselectCurrentVideoPreview() {}

void UIShop::RequestCustomButton(std::function<void()> onClick, bool hideOnClick) {
    (void)onClick;
    (void)hideOnClick;
}

void UIShop::HideCustomButton() {}

void UIShop::EnableShopButtonMarker(bool active) {
    (void)active;
}

void UIShop::PlayBuyEffect(Ref<UIShopSlot> slot) {
    (void)slot;
}

void UIShop::ExitShop() {
    isItemBoughtBeforeExit = false;
}

}  // namespace br
