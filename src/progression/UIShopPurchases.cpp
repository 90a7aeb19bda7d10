// The shop's purchases and unlocks: random purchases with coins or advertisements, coins for an
// advertisement, video items, gifts by name, and the level-item progress.

#include <fmt/format.h>
#include <algorithm>
#include <memory>

#include "ads/ADManager.h"
#include "core/ICurrency.h"
#include "core/User.h"
#include "core/Utilities.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/Haptics.h"
#include "platform/util/Log.h"
#include "platform/util/Mathf.h"
#include "progression/UIShop.h"
#include "progression/UIShopItem.h"
#include "progression/UIShopPage.h"
#include "progression/UIShopSlot.h"
#include "ui/UIEffects.h"

namespace br {

namespace {

constexpr int kCoinsForAd = 200;

// A rewarded advertisement pays its callback once, even when the ad service reports the
// reward twice.
std::function<void(bool)> Once(std::function<void(bool)> callback) {
    // The flag is shared because std::function may be copied; a flag held by value would let each
    // copy report once. The first report is the one passed on, whether it says success or failure.
    auto paid = std::make_shared<bool>(false);
    return [paid, callback = std::move(callback)](bool success) {
        if (*paid) return;
        *paid = true;
        callback(success);
    };
}

}  // namespace

// ---- the wallet ----------------------------------------------------------------------------

// The authored wallet, or the game manager's when the shop's template could not point at it.
ICurrency* UIShop::Wallet() const {
    if (ICurrency* wallet = currencyInterface.get()) return wallet;
    return User::instance;
}

int UIShop::Coins() const {
    ICurrency* wallet = Wallet();
    // Without a wallet the balance reads as 0, so Buy refuses a purchase with any price above
    // that.
    return wallet ? wallet->GetMoneys(false, MoneyType::MainCurrency) : 0;
}

// ---- random purchases ----------------------------------------------------------------------

void UIShop::Buy() {
    Buy(true, true);
}

// Starts a random purchase from the page shown. getMoneys charges coins and is false when an
// advertisement has paid; changePrice moves the page on to its next price. Nothing is charged or
// unlocked here: that waits for CompletePurchase, after the animation.
void UIShop::Buy(bool getMoneys, bool changePrice) {
    if (isRunning) return;
    std::vector<Ref<UIShopSlot>> candidates;
    for (const Ref<UIShopSlot>& slot : GetPageSlots(currentCategory, currentPage))
        if (slot->IsAvailableToBuy()) candidates.push_back(slot);
    if (candidates.empty()) return;
    // Category and page are fixed now, so that the completion charges and advances the page the
    // candidates came from, whatever is shown by then.
    const int category = currentCategory;
    const int page = currentPage;
    const int price = categories[size_t(category)].pages[size_t(page)].GetActualPrice();
    // A balance equal to the price is enough: 200 coins buy at 200.
    if (getMoneys && Coins() < price) {
        Log::Line(
            fmt::format("shop: {} coins are not enough for a purchase at {}", Coins(), price));
        return;
    }
    // GetSlotByWeightPriority keeps the first of equal weights, so this shuffle is what makes the
    // choice among them random.
    Utilities::Shuffle(candidates);
    isRunning = true;
    isItemBoughtBeforeExit = true;
    SetInteractive(false);

    // The animation can outlast the shop, so the callback holds a Ref and does nothing once it
    // reads empty.
    Ref<UIShop> self = this;
    auto complete = [self, candidates, getMoneys, changePrice, category, page] {
        if (self) self->CompletePurchase(candidates, getMoneys, changePrice, category, page);
    };
    if (!UIEffects::instance) {
        Log::Line("shop: no effects object in the scene to animate the pick; bought at once");
        complete();
        return;
    }
    // The animation gets its own list and does not report a winner; CompletePurchase picks one
    // from the candidates it captured.
    std::vector<Ref<UISelectableItem>> animated(candidates.begin(), candidates.end());
    UIEffects::instance->PlayRandomItemsPickAnimation(std::move(animated), complete, 0.5f, 0.5f,
                                                      2.0f, Ease::InSine);
}

// Everything a purchase changes happens here, in one frame, and reaches the disk in one save:
// a program killed before it has bought nothing, one killed after it has bought it all.
void UIShop::CompletePurchase(const std::vector<Ref<UIShopSlot>>& candidates, bool getMoneys,
                              bool changePrice, int category, int page) {
    std::vector<Ref<UIShopSlot>> alive;
    // Slots destroyed during the animation are dropped. If none is left there is no winner, and no
    // coins are taken.
    for (const Ref<UIShopSlot>& slot : candidates)
        if (slot) alive.push_back(slot);
    Ref<UIShopSlot> winner = GetSlotByWeightPriority(alive);
    if (winner) {
        Haptics::MediumImpact();
        ShopPage& bought = categories[size_t(category)].pages[size_t(page)];
        {
            // BuyInstant saves on its way, so the hold keeps those saves off the disk until
            // CommitPurchase has the complete state.
            HeldCommit held(*this);
            // The payment must come before the index moves, or the player would pay the next
            // price. With prices 100 and 200 and index 0, 100 is taken and the index becomes 1.
            if (getMoneys && Wallet())
                Wallet()->RemoveMoneys(bought.GetActualPrice(), MoneyType::MainCurrency, 1);
            if (changePrice) bought.currentPriceID += 1;
            BuyInstant(winner, true, getMoneys ? "random_currency" : "random_ads");
        }
        CommitPurchase();
        PlayBuyEffect(winner);
        Log::Line("bought");
    }
    // Runs without a winner too, as Buy has locked the controls and set isRunning in either case.
    SetInteractive(true);
    isRunning = false;
}

// The wallet and the shop's texts are written together; the game manager's save commits both.
void UIShop::CommitPurchase() {
    // The texts go into the store first, so that the save that follows includes them.
    WriteData();
    if (User* user = User::instance) {
        user->SaveData();
        return;
    }
    if (auto saved = Prefs::Save(); !saved)
        Log::Line(fmt::format("shop not saved: {}", saved.error()));
}

// The purchase takes no coins but still raises the page's price. Controls stay locked while the
// advertisement runs; if Buy then starts an animation, isRunning is true and CompletePurchase
// releases them instead of this callback.
void UIShop::GetSkinForADVideo() {
    SetInteractive(false);
    Ref<UIShop> self = this;
    ADManager::ShowRewardedAd(Once([self](bool success) {
                                  if (!self) return;
                                  if (success) self->Buy(false, true);
                                  // Nothing left to buy on the page: the shop answers again.
                                  if (!self->isRunning) self->SetInteractive(true);
                              }),
                              "shop");
}

void UIShop::GetMoneysForADVideo() {
    SetInteractive(false);
    Ref<UIShop> self = this;
    ADManager::ShowRewardedAd(Once([self](bool success) {
                                  if (self) self->AddMoneys(success);
                              }),
                              "shop");
}

void UIShop::AddMoneys(bool success) {
    // Comes before the success check, so a failed advertisement also gives the controls back.
    SetInteractive(true);
    if (!success) return;
    if (!Wallet()) {
        Log::Line("shop: no wallet to add the advertisement's coins to");
        return;
    }
    Wallet()->AddMoneys(kCoinsForAd, MoneyType::MainCurrency, 1);
    if (User* user = User::instance) user->SaveData();
    UpdateButtons();
}

// ---- unlocks -------------------------------------------------------------------------------

void UIShop::BuyInstant(Ref<UIShopSlot> slot, bool select, const std::string& eventType) {
    // Gives the item without asking for payment or checking availability; callers have settled
    // that. eventType goes only to the analytics event.
    if (!slot || !slot->item) return;
    UIShopItem& item = *slot->item;
    // The unlock comes first, so that the selection or save after it already sees the item as
    // owned.
    item.UnlockSkin(true);
    if (select)
        SelectItem(slot);
    else
        SaveData();  // an unlock that is not selected is kept all the same
    const ShopCategory* category = GetItemCategory(item);
    ADManager::SendEvent_unlockSkin("weapon_skin", item.GetName(),
                                    category ? category->categoryName : "", eventType);
}

// Gives the first locked item with this name. One already owned is passed over, so it ends in the
// same log line as an unknown name.
void UIShop::BuyInstant(const std::string& itemName, bool select, const std::string& eventType) {
    for (const Ref<UIShopSlot>& slot : GetAllSlots(false))
        if (!slot->item->unlocked && slot->item->GetName() == itemName) {
            BuyInstant(slot, select, eventType);
            return;
        }
    Log::Line(fmt::format("shop: no locked item \"{}\" to give", itemName));
}

// Draws from the locked items of the whole category, including video and level items, and not just
// from the page shown. Does nothing when all are owned.
void UIShop::BuyInstantRandom(bool select, int category, const std::string& eventType) {
    std::vector<Ref<UIShopSlot>> candidates;
    for (const Ref<UIShopSlot>& slot : GetCategorySlots(category, false))
        if (!slot->item->unlocked) candidates.push_back(slot);
    if (candidates.empty()) return;
    Utilities::Shuffle(candidates);
    BuyInstant(GetSlotByWeightPriority(candidates), select, eventType);
}

// The slot may be gone when the advertisement ends, so PassWatchedVideo checks it again. A failed
// advertisement leaves the count as it was.
void UIShop::WatchItemVideo(Ref<UIShopSlot> slot) {
    Ref<UIShop> self = this;
    ADManager::ShowRewardedAd(Once([self, slot](bool success) {
                                  if (self && success) self->PassWatchedVideo(slot);
                              }),
                              "Shop_Epic_Category");
}

void UIShop::PassWatchedVideo(Ref<UIShopSlot> slot) {
    if (!slot || !slot->item) return;
    UIShopItem& item = *slot->item;
    if (item.unlocked) return;
    // The comparison below reads the count from the item, so it relies on this call having stored
    // it there. With 3 required and 2 watched, this makes 3 and unlocks the item.
    slot->SetWatchedVideosCount(item.videosWatched + 1);
    if (item.videosWatched >= item.requiredWatchedVideos) {
        UnselectCurrentVideoPreview();
        BuyInstant(slot, true, "specific_ads");
        PlayBuyEffect(slot);
        HideCustomButton();
    }
    // Also keeps partial progress, such as 1 of 3 advertisements watched.
    SaveData();
}

// Only changes the items' state: nothing is selected, saved or sent to analytics here.
void UIShop::UnlockAll() {
    for (const Ref<UIShopSlot>& slot : GetAllSlots(false))
        slot->item->UnlockSkin(true);
}

// ---- level items ---------------------------------------------------------------------------

namespace {

// Both lists rise by requiredLevelToPass, so done.back() is the latest item reached and
// pending.front() the next one due.
struct LevelItems {
    std::vector<Ref<UIShopSlot>> done;
    std::vector<Ref<UIShopSlot>> pending;
};

// Gathers level items from the loaded categories. One that was turned into a video item counts as
// done even while locked, because levels no longer unlock it.
LevelItems SortLevelItems(const UIShop& shop, bool skipDisabled) {
    std::vector<Ref<UIShopSlot>> all;
    for (size_t c = 0; c < shop.categories.size(); ++c) {
        if (!shop.categories[c].categoryLoaded) continue;
        if (skipDisabled && shop.categories[c].disabled) continue;
        for (const Ref<UIShopSlot>& slot : shop.GetCategorySlots(int(c), false))
            if (slot->item->onlyForPassedLevel || slot->item->switchedFromLevelToVideo)
                all.push_back(slot);
    }
    // The sort is stable, so items due at the same level keep their category and slot order.
    std::ranges::stable_sort(all, {},
                             [](const Ref<UIShopSlot>& s) { return s->item->requiredLevelToPass; });
    LevelItems items;
    for (const Ref<UIShopSlot>& slot : all)
        (slot->item->unlocked || slot->item->switchedFromLevelToVideo ? items.done : items.pending)
            .push_back(slot);
    return items;
}

}  // namespace

std::optional<UIShop::LevelItemProgressInfo> UIShop::GetProgressInfoForCurrentLockedItem(
    int currentStage) {
    const LevelItems items = SortLevelItems(*this, true);
    if (items.pending.empty()) return std::nullopt;
    // Progress runs from the last done item's level, or from 0 when there is none, to the next
    // item's level. With 5 and 10 at stage 8, seven levels are passed: (8 - 1 - 5) / 5 = 0.4, and
    // each level adds 0.2. Equal levels would divide by zero, so they give 0 and a step of 1.
    const int from = items.done.empty() ? 0 : items.done.back()->item->requiredLevelToPass;
    const int to = items.pending.front()->item->requiredLevelToPass;
    LevelItemProgressInfo info;
    info.levelItemSlot = items.pending.front();
    info.currentProgress =
        from == to ? 0.0f
                   : std::clamp(float(currentStage - 1 - from) / float(to - from), 0.0f, 1.0f);
    // A next item due no later than the last one done is one level away.
    info.progressToAddPerStage = to > from ? 1.0f / float(to - from) : 1.0f;
    return info;
}

Ref<UIShopSlot> UIShop::GetFirstLockedLevelItem() {
    // Disabled categories take part here, unlike in the progress above, so the two can name
    // different slots.
    const LevelItems items = SortLevelItems(*this, false);
    return items.pending.empty() ? nullptr : items.pending.front();
}

// ---- pages and picks -----------------------------------------------------------------------

int UIShop::GetAvailablePages() {
    const int coins = Coins();
    int available = 0;
    for (size_t c = 0; c < categories.size(); ++c) {
        if (!categories[c].categoryLoaded) continue;
        for (size_t p = 0; p < categories[c].pages.size(); ++p) {
            const ShopPage& page = categories[c].pages[p];
            if (page.buttonsType == ShopPage::ButtonsType::Hidden) continue;
            if (page.GetActualPrice() < coins && !IsPageComplete(int(c), int(p), false))
                ++available;
        }
    }
    return available;
}

// With countVideoSlots false, locked video and level items do not hold a page back, since random
// purchases are not their source. A page without slots counts as complete.
bool UIShop::IsPageComplete(int category, int page, bool countVideoSlots) {
    for (const Ref<UIShopSlot>& slot : GetPageSlots(category, page)) {
        const UIShopItem& item = *slot->item;
        const bool elsewhere = !countVideoSlots && (item.onlyForVideo || item.onlyForPassedLevel);
        if (!item.unlocked && !elsewhere) return false;
    }
    return true;
}

// Picks among owned items only, leaving out the names in bans; returns an empty Ref when none
// remains.
Ref<UIShopSlot> UIShop::GetRandomSlot(int category, const std::vector<std::string>& bans) {
    std::vector<Ref<UIShopSlot>> owned;
    for (const Ref<UIShopSlot>& slot : GetCategorySlots(category, false))
        if (slot->item->unlocked && std::ranges::find(bans, slot->item->GetName()) == bans.end())
            owned.push_back(slot);
    if (owned.empty()) return nullptr;
    Utilities::Shuffle(owned);
    return owned.front();
}

// The lowest weight wins, and the strict comparison keeps the earliest of equals: weights 3, 1, 1
// give the second slot. The result is therefore fixed by the order of the list, which is why
// callers shuffle first. An empty list gives an empty Ref.
Ref<UIShopSlot> UIShop::GetSlotByWeightPriority(const std::vector<Ref<UIShopSlot>>& slots) {
    Ref<UIShopSlot> best;
    for (const Ref<UIShopSlot>& slot : slots)
        if (slot && slot->item && (!best || slot->item->weight < best->item->weight)) best = slot;
    return best;
}

}  // namespace br
