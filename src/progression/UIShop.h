#pragma once
// The skin shop: weapon skins (category 0) and shell skins (category 1), each category in
// pages of items. The game manager loads it once per game scene (PreloadAllCategories), which
// builds the pages, applies what the player owns, has selected, has paid and has watched, and
// announces each category's selection on onItemSelected (the fighter wears it). Coins and
// rewarded advertisements buy a random item of the page shown at a price that rises with every
// purchase; video items unlock after a number of advertisements, level items through the gift
// screens. The finish screen asks for the progress towards the next level item.
//
// Its data and purchases are in UIShop.cpp and UIShopPurchases.cpp, the screen's behaviour
// (tabs, pages, previews, buttons) in UIShopScreen.cpp.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/FieldCodec.h"
#include "platform/event/Event.h"
#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/util/Color.h"
#include "progression/ISkin.h"
#include "ui/UIScreen.h"

namespace br {

class Button;
class CanvasGroup;
class GameObject;
class ICurrency;
class LayoutGroup;
class Prefab;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
class Toggle;
class Transform;
class UIPerfectButton;
class UIShopItem;
class UIShopPage;
class UIShopSlot;
class UIShopTab;

class UIShop final : public UIScreen {
    BR_TYPE(UIShop)
public:
    struct ShopPage {
        enum class ButtonsType {
            FreeSkinAD,    // buy, and a random skin for an advertisement
            FreeMoneysAD,  // buy, and coins for an advertisement
            Hidden,        // no buttons: the items come from elsewhere
        };
        std::vector<std::shared_ptr<UIShopItem>> items;  // the authored items, in slot order
        std::vector<int> price;                          // of successive random purchases
        int currentPriceID = 0;                          // runtime, stored
        Ref<UIShopPage> pageUI;                          // built at load
        std::string pageName;
        std::shared_ptr<Sprite> pageFlag;
        Color pageColor;
        ButtonsType buttonsType = ButtonsType::FreeSkinAD;

        // The price of the next random purchase; the last one stays once the index passes it.
        int GetActualPrice() const;
        static const FieldTable& Fields();
    };
    struct ShopCategory {
        std::vector<ShopPage> pages;
        std::string selectedItem;     // runtime, stored
        bool categoryLoaded = false;  // runtime
        std::string categoryName;     // the tab's title and the suffix of the stored keys
        bool disabled = false;        // no tab, and no part in the level-item progress
        static const FieldTable& Fields();
    };
    struct LevelItemProgressInfo {
        Ref<UIShopSlot> levelItemSlot;    // the next slot unlocked by levels
        float currentProgress = 0;        // 0 to 1
        float progressToAddPerStage = 0;  // what one level adds
    };

    // ---- data ----
    bool shareCategoriesSelectedItem = false;
    Ref<ICurrency> currencyInterface;
    std::vector<ShopCategory> categories;
    bool shopFullyLoaded = false;
    int currentPage = 0;
    int currentCategory = 0;
    bool isItemBoughtBeforeExit = false;
    std::shared_ptr<UIShopItem> sharedSelectedItem;
    // Raised when a different item becomes selected: the item and its category index.
    Event<Ref<ISkin>, int> onItemSelected;
    bool isRunning = false;  // a random purchase is being animated

    // ---- screen ----
    Ref<Transform> previewHolder;  // a 3D node the preview camera looks at, not a layout rectangle
    Ref<Text> lockedText;
    Ref<Text> priceText;
    Ref<RectTransform> shopButtonMarker;
    Ref<RectTransform> selectEffect;  // holds the buy burst's spark images
    Ref<RectTransform> rays;
    std::shared_ptr<Prefab> shopTabPrefab;  // holds a UIShopTab
    Ref<LayoutGroup> shopTabHolder;
    std::shared_ptr<Prefab> pagePrefab;  // holds a UIShopPage
    Ref<RectTransform> pagesRect;
    Ref<ScrollRect> scroll;
    std::vector<Ref<Toggle>> toggles;
    Ref<CanvasGroup> buttonGroup;
    Ref<UIPerfectButton> buyButton;
    Ref<UIPerfectButton> watchADButton;
    Ref<UIPerfectButton> videoSkinButton;
    // Its object carries the Button and the CanvasGroup it fades.
    Ref<UIPerfectButton> customEventButton;
    Ref<Button> exitButton;
    Ref<Button> leftPageArrow;
    Ref<Button> rightPageArrow;
    std::vector<Ref<UIShopTab>> tabs;  // by category index; empty for a disabled category
    Ref<GameObject> activePreview;
    Ref<UIShopSlot> currentPreviewSlot;
    Ref<UIShopSlot> currentVideoPreviewSlot;
    Ref<UIShopSlot> lastPreviewItem;
    int swipe = -1;
    float xTemp = 0;

    // ---- data (UIShop.cpp) ----
    void PreloadAllCategories(int stage);
    void LoadCategory(int categoryIndex, const std::string& unlockedItems, int currentLevel);
    // Writes the four stored texts of every loaded category and saves the store to disk.
    void SaveData();
    void SelectItem(const std::string& item);
    void SelectItem(Ref<UIShopSlot> slotToSelect);
    Ref<UIShopSlot> GetItemSlot(const std::string& itemName);
    ShopCategory* GetItemCategory(const UIShopItem& item);
    int GetItemCategoryIndex(const UIShopItem& item) const;
    std::vector<Ref<UIShopSlot>> GetAllSlots(bool inactiveSlots) const;
    std::vector<Ref<UIShopSlot>> GetCategorySlots(int category, bool inactiveSlots) const;
    std::vector<Ref<UIShopSlot>> GetPageSlots(int category, int page) const;
    ShopCategory& GetActualCategory();
    ShopPage& GetActualPage();

    // ---- purchases and unlocks (UIShopPurchases.cpp) ----
    void Buy();
    void Buy(bool getMoneys, bool changePrice);
    void GetSkinForADVideo();
    void GetMoneysForADVideo();
    void AddMoneys(bool success);
    void BuyInstant(Ref<UIShopSlot> slot, bool select, const std::string& eventType);
    void BuyInstant(const std::string& itemName, bool select, const std::string& eventType);
    void BuyInstantRandom(bool select, int category, const std::string& eventType);
    void WatchItemVideo(Ref<UIShopSlot> slot);
    void PassWatchedVideo(Ref<UIShopSlot> slot);
    void UnlockAll();
    // Nothing when no skin is left to unlock by levels.
    std::optional<LevelItemProgressInfo> GetProgressInfoForCurrentLockedItem(int currentStage);
    Ref<UIShopSlot> GetFirstLockedLevelItem();
    int GetAvailablePages();
    bool IsPageComplete(int category, int page, bool countVideoSlots);
    Ref<UIShopSlot> GetRandomSlot(int category, const std::vector<std::string>& bans);
    Ref<UIShopSlot> GetSlotByWeightPriority(const std::vector<Ref<UIShopSlot>>& slots);

    // ---- screen (UIShopScreen.cpp) ----
    void OnEnable() override;
    void CreateCategoryTabs();
    void CreatePages(int categoryIndex);
    void ChangeCategory(int categoryIndex, bool firstOpen);
    void LoadToggles(int categoryIndex);
    void ChangeTab(int newTab, bool firstOpen);
    void EnableCatergoryPages(int categoryIndex);
    void UpdateButtons();
    void HideButtons(bool hide);
    void SetInteractive(bool interactive);
    void UpdatePageArrows();
    void HidePageArrows();
    void ShowPageArrows();
    void NextPage();
    void PreviousPage();
    void OnFingerStartDrag();
    void OnFingerDrag();
    void OnFingerRelease();
    void SwipePage(int pageID);
    void Previews(Ref<UIShopSlot> slot);
    void RunPreviewAnimation();
    void VideoPreviewSelect(Ref<UIShopSlot> slot);
    void UnselectCurrentVideoPreview();
    void RequestCustomButton(std::function<void()> onClick, bool hideOnClick);
    void HideCustomButton();
    void EnableShopButtonMarker(bool active);
    void PlayBuyEffect(Ref<UIShopSlot> slot);
    void ExitShop();

private:
    void BurstSparks(RectTransform& burst, glm::vec3 at);
    // data
    // While one is alive, SaveData writes the texts without saving the store, so that a
    // purchase reaches the disk in one save together with the wallet.
    class HeldCommit {
    public:
        explicit HeldCommit(UIShop& shop);
        ~HeldCommit();
        HeldCommit(const HeldCommit&) = delete;
        HeldCommit& operator=(const HeldCommit&) = delete;

    private:
        UIShop& shop_;
        bool outer_;
    };

    static std::string DefaultItemName(const ShopCategory& category);
    void ImportShopData(const std::string& unlockedItems, int categoryIndex);
    void UpdateLevelItemsToVideo(int categoryIndex, int currentLevel);
    void ImportPagesPrices(int categoryIndex);
    void ImportVideosWatched(int categoryIndex);
    void WriteData();
    // purchases
    ICurrency* Wallet() const;
    int Coins() const;
    void CompletePurchase(const std::vector<Ref<UIShopSlot>>& candidates, bool getMoneys,
                          bool changePrice, int category, int page);
    void CommitPurchase();

    bool holdCommit_ = false;

    // screen
    void BindControls();
    Ref<UIShopSlot> SelectedSlotOf(int categoryIndex) const;
    int NearestPage(float stripX);
    void StepToPage(int pageID);
    void DestroyPreview();

    Tween stripTween_;  // the strip sliding to a page
    bool controlsBound_ = false;
};

template <>
struct EnumNames<UIShop::ShopPage::ButtonsType> {
    static constexpr std::array names{"FreeSkinAD", "FreeMoneysAD", "Hidden"};
};

}  // namespace br
