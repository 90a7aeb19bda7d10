// The shop's purchases and unlocks: random purchases with coins or advertisements, coins for an
// advertisement, video items, gifts by name, and the level-item progress.

#include "core/NotYetBuilt.h"
#include "progression/UIShop.h"
#include "progression/UIShopItem.h"
#include "progression/UIShopSlot.h"

namespace br {

void UIShop::Buy() {
    Buy(true, true);
}

void UIShop::Buy(bool getMoneys, bool changePrice) {
    (void)getMoneys;
    (void)changePrice;
}

void UIShop::GetSkinForADVideo() {}

void UIShop::GetMoneysForADVideo() {}

void UIShop::AddMoneys(bool success) {
    (void)success;
}

void UIShop::BuyInstant(Ref<UIShopSlot> slot, bool select, const std::string& eventType) {
    (void)slot;
    (void)select;
    (void)eventType;
}

void UIShop::BuyInstant(const std::string& itemName, bool select, const std::string& eventType) {
    (void)itemName;
    (void)select;
    (void)eventType;
}

void UIShop::BuyInstantRandom(bool select, int category, const std::string& eventType) {
    (void)select;
    (void)category;
    (void)eventType;
}

void UIShop::WatchItemVideo(Ref<UIShopSlot> slot) {
    (void)slot;
}

void UIShop::PassWatchedVideo(Ref<UIShopSlot> slot) {
    (void)slot;
}

void UIShop::UnlockAll() {}

std::optional<UIShop::LevelItemProgressInfo> UIShop::GetProgressInfoForCurrentLockedItem(
    int currentStage) {
    (void)currentStage;
    NotYetBuilt::Report("UIShop.GetProgressInfoForCurrentLockedItem");
    return std::nullopt;
}

Ref<UIShopSlot> UIShop::GetFirstLockedLevelItem() {
    return nullptr;
}

int UIShop::GetAvailablePages() {
    return 0;
}

bool UIShop::IsPageComplete(int category, int page, bool countVideoSlots) {
    (void)category;
    (void)page;
    (void)countVideoSlots;
    return false;
}

Ref<UIShopSlot> UIShop::GetRandomSlot(int category, const std::vector<std::string>& bans) {
    (void)category;
    (void)bans;
    return nullptr;
}

Ref<UIShopSlot> UIShop::GetSlotByWeightPriority(const std::vector<Ref<UIShopSlot>>& slots) {
    (void)slots;
    return nullptr;
}

}  // namespace br
