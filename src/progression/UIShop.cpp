/*
 * Turns an authored catalogue of categories, pages and items into a shop whose progress is kept in
 * four stored texts per category: owned names, the selected name, price indexes and partly watched
 * video counts. PreloadAllCategories builds the pages of each category, lays the stored texts over
 * its slots and selects the stored item. From then on the items held by the slots carry the state,
 * and SaveData rebuilds all four texts from them and from the pages. The slot lookups tie this
 * together, which is why a category must be loaded before its items can be found, selected or
 * saved.
 */
#include "progression/UIShop.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <string_view>

#include "core/ICurrency.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/util/Log.h"
#include "progression/UIShopItem.h"
#include "progression/UIShopPage.h"
#include "progression/UIShopSlot.h"
#include "progression/UIShopTab.h"
#include "ui/UIPerfectButton.h"

namespace br {

namespace {

// What the stored texts and the page template need of the catalogue: names that the lists'
// separators cannot split, a price for every page that sells, a slot for every item and a dot
// for every page.
std::optional<std::string> ExpectCatalogue(const UIShop& shop) {
    // Each text returned below words what was expected, and the first mismatch ends the check;
    // nullopt means that the catalogue passes.
    const UIShopPage* pageTemplate = nullptr;
    if (shop.pagePrefab && shop.pagePrefab->root())
        pageTemplate = shop.pagePrefab->root()->GetComponent<UIShopPage>();
    for (size_t c = 0; c < shop.categories.size(); ++c) {
        const UIShop::ShopCategory& category = shop.categories[c];
        const std::string where = fmt::format("category {} (\"{}\")", c, category.categoryName);
        // A category without pages asks for nothing, so pagePrefab may stay unset while no
        // category has any.
        if (category.pages.empty()) continue;
        if (!pageTemplate)
            return "a pagePrefab whose root holds a UIShopPage, for the pages of " + where;
        // One page needs no dot: 1 page with 0 toggles passes, 3 pages with 2 toggles do not.
        if (category.pages.size() > 1 && shop.toggles.size() < category.pages.size())
            return fmt::format("a page toggle for each of the {} pages of {} (toggles has {})",
                               category.pages.size(), where, shop.toggles.size());
        for (size_t p = 0; p < category.pages.size(); ++p) {
            const UIShop::ShopPage& page = category.pages[p];
            // A Hidden page may go without prices; GetActualPrice answers 0 for it.
            if (page.buttonsType != UIShop::ShopPage::ButtonsType::Hidden && page.price.empty())
                return fmt::format("prices for page {} of {}, which sells (it is not Hidden)", p,
                                   where);
            if (page.items.size() > pageTemplate->slots.size())
                return fmt::format(
                    "at most {} items on page {} of {} (the page template's slots; "
                    "it has {})",
                    pageTemplate->slots.size(), p, where, page.items.size());
            for (const std::shared_ptr<UIShopItem>& item : page.items) {
                if (!item) return fmt::format("items, not nulls, on page {} of {}", p, where);
                const std::string name = item->GetName();
                // An item called "Red,Blue" would be read back as two names, "Red" and "Blue", and
                // neither would match it.
                if (name.find_first_of(",&") != std::string::npos)
                    return fmt::format(
                        "item names without \",\" or \"&\", which the stored "
                        "texts use as separators (\"{}\" on page {} of {})",
                        name, p, where);
            }
        }
    }
    return std::nullopt;
}

}  // namespace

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
                                    .Optional("rightPageArrow", &UIShop::rightPageArrow)
                                    .Check("categories", ExpectCatalogue))

// ---- stored texts ------------------------------------------------------------------------

namespace {

// The category name follows each prefix, so changing a prefix or renaming a category leaves the
// player's earlier texts unread under the old key. Two categories of the same name would share
// their texts.
constexpr std::string_view kOwnedKey = "ShopData_";
constexpr std::string_view kSelectedKey = "SelectedShopSkin_";
constexpr std::string_view kPricesKey = "ShopDataPrices_";
constexpr std::string_view kVideosKey = "ShopDataVideosWatched_";

std::string Key(std::string_view prefix, const std::string& categoryName) {
    return std::string(prefix) + categoryName;
}

// The parts of a stored list, the empty part after its last comma included.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        // "a,b," gives "a", "b" and "", and an empty text gives one empty part, so the result has
        // at least one element.
        parts.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// A stored count or price index: digits only, within int.
std::optional<int> NonNegativeInt(std::string_view text) {
    int value = 0;
    if (text.empty()) return std::nullopt;
    // Parsing stops at the first character that does not fit, so "12x" fails the end test;
    // "3000000000" sets the error because it exceeds int; "-3" parses and is turned away for its
    // sign.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

bool IsActive(const UIShopSlot& slot) {
    // Asks for the slot's own switch, not its parents', so a slot can count while its page is
    // hidden.
    return slot.gameObject()->activeSelf();
}

}  // namespace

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
    // The index is clamped to the list: with three prices, 5 gives the last one and -1 the first.
    // A stored index may therefore run past the end, and the last price simply stays in force.
    return price[std::min(size_t(std::max(currentPriceID, 0)), price.size() - 1)];
}

// ---- loading -----------------------------------------------------------------------------

void UIShop::PreloadAllCategories(int stage) {
    CreateCategoryTabs();
    // Goes from last to first because SelectItem looks a name up from category 0 onwards and skips
    // what is not loaded. When nothing was loaded before, the category just loaded is the first
    // one searched, so its own item wins over one of the same name in a later category.
    for (int i = int(categories.size()) - 1; i >= 0; --i) {
        const ShopCategory& category = categories[size_t(i)];
        // With nothing stored yet, the default item serves as both the owned list and the
        // selection, so it is unlocked before it is selected.
        const std::string byDefault = DefaultItemName(category);
        LoadCategory(i, Prefs::GetString(Key(kOwnedKey, category.categoryName), byDefault), stage);
        SelectItem(Prefs::GetString(Key(kSelectedKey, category.categoryName), byDefault));
    }
    RunPreviewAnimation();
    if (GetAvailablePages() > 0) EnableShopButtonMarker(true);
    shopFullyLoaded = true;
}

void UIShop::LoadCategory(int categoryIndex, const std::string& unlockedItems, int currentLevel) {
    ShopCategory& category = categories[size_t(categoryIndex)];
    if (category.categoryLoaded) return;
    // Makes a second call a no-op, so pages are not created twice and stored values are not laid
    // over newer ones. It is set before the work, so the slot lookups already include this
    // category during the steps below.
    category.categoryLoaded = true;
    // The order matters: the imports that follow work on the slots of these pages, and the owned
    // items must be unlocked before level items are switched to video, or an owned item would be
    // offered for an advertisement.
    CreatePages(categoryIndex);
    ImportShopData(unlockedItems, categoryIndex);
    UpdateLevelItemsToVideo(categoryIndex, currentLevel);
    ImportPagesPrices(categoryIndex);
    ImportVideosWatched(categoryIndex);
}

std::string UIShop::DefaultItemName(const ShopCategory& category) {
    // The first marked item in page order wins; the name is empty when none is marked.
    for (const ShopPage& page : category.pages)
        for (const std::shared_ptr<UIShopItem>& item : page.items)
            if (item && item->selectedByDefault) return item->GetName();
    return {};
}

void UIShop::ImportShopData(const std::string& unlockedItems, int categoryIndex) {
    const std::vector<std::string> owned = Split(unlockedItems, ',');
    // A stored name that no active slot carries unlocks nothing, and the next WriteData leaves it
    // out, because it rebuilds the list from the slots.
    for (const Ref<UIShopSlot>& slot : GetCategorySlots(categoryIndex, false))
        if (std::ranges::find(owned, slot->item->GetName()) != owned.end())
            slot->item->UnlockSkin(true);
}

// A level item whose level has passed without the player taking it is offered for one
// advertisement instead.
void UIShop::UpdateLevelItemsToVideo(int categoryIndex, int currentLevel) {
    for (const Ref<UIShopSlot>& slot : GetCategorySlots(categoryIndex, false)) {
        UIShopItem& item = *slot->item;
        // With currentLevel 5, an item that requires level 5 is switched to video and one that
        // requires 6 still waits for its level.
        if (item.unlocked || !item.onlyForPassedLevel || item.requiredLevelToPass > currentLevel)
            continue;
        // WriteData stores none of these switches, so they are worked out again at each load from
        // the level passed in.
        item.onlyForPassedLevel = false;
        item.switchedFromLevelToVideo = true;
        item.onlyForVideo = true;
        item.requiredWatchedVideos = 1;
        slot->EnableVideoFlag();
        slot->EnableLevelFlag(false);
    }
}

// A part that is not a price index (empty, damaged, out of range) leaves its page's authored
// index, so one bad part costs nothing of the others.
void UIShop::ImportPagesPrices(int categoryIndex) {
    ShopCategory& category = categories[size_t(categoryIndex)];
    const std::string key = Key(kPricesKey, category.categoryName);
    const std::string text = Prefs::GetString(key, "1");
    if (text.empty()) return;
    const std::vector<std::string> parts = Split(text, ',');
    // Parts match pages by position. For two pages, "2,0," sets indexes 2 and 0 and its empty
    // third part is never reached; pages beyond the last part keep their authored index.
    for (size_t i = 0; i < parts.size() && i < category.pages.size(); ++i) {
        // The index is not compared with the number of prices here; GetActualPrice does the
        // clamping when the price is asked for.
        if (std::optional<int> index = NonNegativeInt(parts[i]))
            category.pages[i].currentPriceID = *index;
        else if (!parts[i].empty())
            Log::Line(
                fmt::format("shop: \"{}\" part {} is \"{}\", not a price index; page {} keeps "
                            "its price",
                            key, i, parts[i], i));
    }
}

// Each part is a name, "&" and a count; the name is all before the last "&".
void UIShop::ImportVideosWatched(int categoryIndex) {
    const ShopCategory& category = categories[size_t(categoryIndex)];
    const std::string key = Key(kVideosKey, category.categoryName);
    const std::vector<Ref<UIShopSlot>> slots = GetCategorySlots(categoryIndex, false);
    for (const std::string& part : Split(Prefs::GetString(key, ""), ',')) {
        const size_t amp = part.rfind('&');
        // The empty part after the last comma has no "&" and is passed over without a log line.
        if (amp == std::string::npos) continue;
        const std::string name = part.substr(0, amp);
        // "Red&2" gives the name "Red" and the count 2; "Red&" has an empty count, which is logged
        // and ignored.
        const std::optional<int> count = NonNegativeInt(std::string_view(part).substr(amp + 1));
        if (!count) {
            Log::Line(fmt::format("shop: \"{}\" holds \"{}\", whose count is not a number; ignored",
                                  key, part));
            continue;
        }
        for (const Ref<UIShopSlot>& slot : slots)
            if (slot->item->GetName() == name) {
                slot->SetWatchedVideosCount(*count);
                break;
            }
    }
}

// ---- saving ------------------------------------------------------------------------------

void UIShop::SaveData() {
    // The texts are handed to Prefs even while the commit is held, so reads through Prefs do not
    // have to wait for the save.
    WriteData();
    if (holdCommit_) return;
    if (auto saved = Prefs::Save(); !saved)
        Log::Line(fmt::format("shop not saved: {}", saved.error()));
}

void UIShop::WriteData() {
    for (size_t c = 0; c < categories.size(); ++c) {
        const ShopCategory& category = categories[c];
        // A category that is not loaded has no slots to read, and writing it would replace the
        // player's stored texts with empty ones.
        if (!category.categoryLoaded) continue;
        std::string owned;
        std::string videos;
        // Only active slots are asked, the same set that the imports fill.
        for (const Ref<UIShopSlot>& slot : GetCategorySlots(int(c), false)) {
            const UIShopItem& item = *slot->item;
            if (item.unlocked) owned += item.GetName() + ",";
            // Only a count under way is kept: 2 of 3 is written as the name, "&" and 2, while 0 of
            // 3 and 3 of 3 leave no entry.
            if (item.onlyForVideo && item.videosWatched != 0 &&
                item.videosWatched != item.requiredWatchedVideos)
                videos += item.GetName() + "&" + std::to_string(item.videosWatched) + ",";
        }
        std::string prices;
        // Each page writes its index, Hidden ones too, because the import goes by position and a
        // skipped page would shift all that follow it.
        for (const ShopPage& page : category.pages)
            prices += std::to_string(page.currentPriceID) + ",";
        // When the selection is shared, the same name goes under the key of each loaded category.
        // At the next start SelectItem finds no slot for it until the category that holds the item
        // is loaded, so the repeated names do no more than that.
        const std::string selected = shareCategoriesSelectedItem
                                         ? (sharedSelectedItem ? sharedSelectedItem->GetName() : "")
                                         : category.selectedItem;
        Prefs::SetString(Key(kOwnedKey, category.categoryName), owned);
        Prefs::SetString(Key(kSelectedKey, category.categoryName), selected);
        Prefs::SetString(Key(kPricesKey, category.categoryName), prices);
        Prefs::SetString(Key(kVideosKey, category.categoryName), videos);
    }
}

// Remembers whether a commit was already held before holding it. The shop is kept by reference and
// must outlive this object.
UIShop::HeldCommit::HeldCommit(UIShop& shop) : shop_(shop), outer_(shop.holdCommit_) {
    shop.holdCommit_ = true;
}

UIShop::HeldCommit::~HeldCommit() {
    // Puts back the earlier state rather than false, so an inner hold that ends leaves an outer
    // one in force. Nothing is committed here: whoever held the commit must see to the save
    // afterwards, for instance with another SaveData.
    shop_.holdCommit_ = outer_;
}

// ---- selection ---------------------------------------------------------------------------

void UIShop::SelectItem(const std::string& item) {
    // A name that no active slot of a loaded category carries changes nothing, so the selection
    // stays as it was.
    if (Ref<UIShopSlot> slot = GetItemSlot(item)) SelectItem(slot);
}

void UIShop::SelectItem(Ref<UIShopSlot> slotToSelect) {
    if (!slotToSelect || !slotToSelect->item) return;
    // A copy of the shared pointer keeps the item alive while listeners run, even if one of them
    // changes the slot.
    const std::shared_ptr<UIShopItem> item = slotToSelect->item;
    const int c = GetItemCategoryIndex(*item);
    if (c < 0) return;
    // A shared selection clears the slots of all loaded categories; otherwise only the item's own
    // category is cleared, and the others keep their selected items.
    const std::vector<Ref<UIShopSlot>> others =
        shareCategoriesSelectedItem ? GetAllSlots(false) : GetCategorySlots(c, false);
    for (const Ref<UIShopSlot>& other : others)
        if (other != slotToSelect && other->item->unlocked) other->Unselect();
    if (shareCategoriesSelectedItem) {
        // Selecting the current item again only refreshes its slot, with no event, save or
        // preview. Names are compared, so another object of the same name counts as the same item.
        if (sharedSelectedItem && sharedSelectedItem->GetName() == item->GetName()) {
            slotToSelect->Select(true);
            return;
        }
        // Raised before the field changes, so a listener that reads the selection still finds the
        // previous item there.
        onItemSelected.Raise(Ref<ISkin>(item.get()), c);
        sharedSelectedItem = item;
    } else {
        ShopCategory& category = categories[size_t(c)];
        if (category.selectedItem == item->GetName()) {
            slotToSelect->Select(true);
            return;
        }
        // As in the shared case, listeners hear of the new item while the category still names the
        // old one.
        onItemSelected.Raise(Ref<ISkin>(item.get()), c);
        category.selectedItem = item->GetName();
    }
    // Has to follow the assignment above, because WriteData takes the selected name from that
    // field.
    SaveData();
    Previews(slotToSelect);
    slotToSelect->Select(true);
}

// ---- lookups -----------------------------------------------------------------------------

Ref<UIShopSlot> UIShop::GetItemSlot(const std::string& itemName) {
    // The first match in category, page and slot order is returned, so of two items with the same
    // name only the earlier one can be reached this way.
    for (const Ref<UIShopSlot>& slot : GetAllSlots(false))
        if (slot->item->GetName() == itemName) return slot;
    return nullptr;
}

UIShop::ShopCategory* UIShop::GetItemCategory(const UIShopItem& item) {
    const int index = GetItemCategoryIndex(item);
    // Points into the categories vector, so the pointer must not be kept across a change to that
    // vector's size.
    return index < 0 ? nullptr : &categories[size_t(index)];
}

// The category of a runtime copy is the one whose slots hold it; an authored item's is the one
// whose pages list it.
int UIShop::GetItemCategoryIndex(const UIShopItem& item) const {
    for (size_t c = 0; c < categories.size(); ++c)
        for (const ShopPage& page : categories[c].pages) {
            // Objects are compared by address, not by name, so items that share a name still lead
            // to their own categories. A page with no pageUI has only its authored list to search.
            for (const std::shared_ptr<UIShopItem>& authored : page.items)
                if (authored.get() == &item) return int(c);
            if (!page.pageUI) continue;
            for (const Ref<UIShopSlot>& slot : page.pageUI->slots)
                if (slot && slot->item.get() == &item) return int(c);
        }
    return -1;
}

std::vector<Ref<UIShopSlot>> UIShop::GetAllSlots(bool inactiveSlots) const {
    std::vector<Ref<UIShopSlot>> all;
    for (size_t c = 0; c < categories.size(); ++c) {
        // Slots come in catalogue order, with nothing from categories that are still to be loaded.
        if (!categories[c].categoryLoaded) continue;
        std::vector<Ref<UIShopSlot>> slots = GetCategorySlots(int(c), inactiveSlots);
        all.insert(all.end(), slots.begin(), slots.end());
    }
    return all;
}

std::vector<Ref<UIShopSlot>> UIShop::GetCategorySlots(int category, bool inactiveSlots) const {
    std::vector<Ref<UIShopSlot>> slots;
    if (category < 0 || size_t(category) >= categories.size()) return slots;
    for (const ShopPage& page : categories[size_t(category)].pages) {
        if (!page.pageUI) continue;
        // Slots that are empty or hold no item are dropped even when inactive ones are wanted;
        // callers rely on this and use slot->item without a check.
        for (const Ref<UIShopSlot>& slot : page.pageUI->slots)
            if (slot && slot->item && (inactiveSlots || IsActive(*slot))) slots.push_back(slot);
    }
    return slots;
}

std::vector<Ref<UIShopSlot>> UIShop::GetPageSlots(int category, int page) const {
    std::vector<Ref<UIShopSlot>> slots;
    if (category < 0 || size_t(category) >= categories.size()) return slots;
    const std::vector<ShopPage>& pages = categories[size_t(category)].pages;
    // An index out of range or a page not yet built gives an empty list rather than an error.
    // Unlike GetCategorySlots, this has no way to ask for inactive slots.
    if (page < 0 || size_t(page) >= pages.size() || !pages[size_t(page)].pageUI) return slots;
    for (const Ref<UIShopSlot>& slot : pages[size_t(page)].pageUI->slots)
        if (slot && slot->item && IsActive(*slot)) slots.push_back(slot);
    return slots;
}

UIShop::ShopCategory& UIShop::GetActualCategory() {
    // A bad index throws std::out_of_range; a negative one does too, because as size_t it becomes
    // a huge number.
    return categories.at(size_t(currentCategory));
}

UIShop::ShopPage& UIShop::GetActualPage() {
    // The page index counts within the current category: page 3 kept while moving to a category of
    // two pages throws, and so does a category without pages.
    return GetActualCategory().pages.at(size_t(currentPage));
}

}  // namespace br
