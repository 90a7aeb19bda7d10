#include "progression/UIShop.h"

#include "core/ICurrency.h"
#include "core/NotYetBuilt.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "progression/UIShopItem.h"
#include "progression/UIShopPage.h"
#include "progression/UIShopSlot.h"
#include "progression/UIShopTab.h"
#include "ui/UIPerfectButton.h"

namespace br {

BR_REGISTER_COMPONENT(UIShop,
                      .fields = FieldTable::Of<UIShop>()
                                    .Inherit<UIScreen>()
                                    .Add("shareCategoriesSelectedItem",
                                         &UIShop::shareCategoriesSelectedItem)
                                    .Optional("currencyInterface", &UIShop::currencyInterface)
                                    .Add("categories", &UIShop::categories)
                                    .Optional("previewHolder", &UIShop::previewHolder)
                                    .Optional("lockedText", &UIShop::lockedText)
                                    .Optional("priceText", &UIShop::priceText)
                                    .Optional("shopButtonMarker", &UIShop::shopButtonMarker)
                                    .Optional("selectEffect", &UIShop::selectEffect)
                                    .Optional("rays", &UIShop::rays)
                                    .Add("shopTabPrefab", &UIShop::shopTabPrefab)
                                    .Optional("shopTabHolder", &UIShop::shopTabHolder)
                                    .Add("pagePrefab", &UIShop::pagePrefab)
                                    .Optional("pagesRect", &UIShop::pagesRect)
                                    .Optional("scroll", &UIShop::scroll)
                                    .Add("toggles", &UIShop::toggles)
                                    .Optional("buttonGroup", &UIShop::buttonGroup)
                                    .Optional("buyButton", &UIShop::buyButton)
                                    .Optional("watchADButton", &UIShop::watchADButton)
                                    .Optional("videoSkinButton", &UIShop::videoSkinButton)
                                    .Optional("customEventButton", &UIShop::customEventButton)
                                    .Optional("exitButton", &UIShop::exitButton)
                                    .Optional("leftPageArrow", &UIShop::leftPageArrow)
                                    .Optional("rightPageArrow", &UIShop::rightPageArrow))

const FieldTable& UIShop::ShopPage::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<ShopPage>()
            .Add("items", &ShopPage::items)
            .Add("price", &ShopPage::price)
            .Add("currentPriceID", &ShopPage::currentPriceID)
            .Add("pageName", &ShopPage::pageName)
            .Add("pageFlag", &ShopPage::pageFlag)
            .Add("pageColor", &ShopPage::pageColor)
            .Add("buttonsType", &ShopPage::buttonsType);
    return *table;
}

const FieldTable& UIShop::ShopCategory::Fields() {
    static const std::shared_ptr<const FieldTable> table =
        FieldTable::Of<ShopCategory>()
            .Add("pages", &ShopCategory::pages)
            .Add("categoryName", &ShopCategory::categoryName)
            .Add("disabled", &ShopCategory::disabled);
    return *table;
}

int UIShop::ShopPage::GetActualPrice() const {
    if (price.empty()) return 0;
    return price[std::min(size_t(std::max(currentPriceID, 0)), price.size() - 1)];
}

void UIShop::PreloadAllCategories(int stage) {
    (void)stage;
    NotYetBuilt::Report("UIShop.PreloadAllCategories");
}

void UIShop::LoadCategory(int categoryIndex, const std::string& unlockedItems, int currentLevel) {
    (void)categoryIndex;
    (void)unlockedItems;
    (void)currentLevel;
}

void UIShop::SaveData() {}

void UIShop::SelectItem(const std::string& item) {
    (void)item;
}

void UIShop::SelectItem(Ref<UIShopSlot> slotToSelect) {
    (void)slotToSelect;
}

Ref<UIShopSlot> UIShop::GetItemSlot(const std::string& itemName) {
    (void)itemName;
    return nullptr;
}

UIShop::ShopCategory* UIShop::GetItemCategory(const UIShopItem& item) {
    (void)item;
    return nullptr;
}

int UIShop::GetItemCategoryIndex(const UIShopItem& item) const {
    (void)item;
    return -1;
}

std::vector<Ref<UIShopSlot>> UIShop::GetAllSlots(bool inactiveSlots) const {
    (void)inactiveSlots;
    return {};
}

std::vector<Ref<UIShopSlot>> UIShop::GetCategorySlots(int category, bool inactiveSlots) const {
    (void)category;
    (void)inactiveSlots;
    return {};
}

std::vector<Ref<UIShopSlot>> UIShop::GetPageSlots(int category, int page) const {
    (void)category;
    (void)page;
    return {};
}

UIShop::ShopCategory& UIShop::GetActualCategory() {
    return categories.at(size_t(currentCategory));
}

UIShop::ShopPage& UIShop::GetActualPage() {
    return GetActualCategory().pages.at(size_t(currentPage));
}

void UIShop::ImportShopData(const std::string& unlockedItems, int categoryIndex) {
    (void)unlockedItems;
    (void)categoryIndex;
}

void UIShop::UpdateLevelItemsToVideo(int categoryIndex, int currentLevel) {
    (void)categoryIndex;
    (void)currentLevel;
}

void UIShop::ImportPagesPrices(int categoryIndex) {
    (void)categoryIndex;
}

void UIShop::ImportVideosWatched(int categoryIndex) {
    (void)categoryIndex;
}

}  // namespace br
