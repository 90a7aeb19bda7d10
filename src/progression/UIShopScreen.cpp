// The shop screen: category tabs, the pages of a category side by side in a scrolling strip,
// the purchase buttons, the 3D preview of the selected item and the video items' button.
//
//   building      CreateCategoryTabs, CreatePages
//   opening       OnEnable, ChangeCategory and its parts
//   buttons       UpdateButtons, HideButtons, SetInteractive
//   paging        the arrows, the toggles, the strip's drag and its release
//   preview       Previews, RunPreviewAnimation
//   video items   VideoPreviewSelect, the custom button
//   the rest      EnableShopButtonMarker, PlayBuyEffect, ExitShop

#include <cmath>
#include <limits>
#include <string>

#include "core/AudioHandler.h"
#include "core/ICurrency.h"
#include "platform/content/Prefab.h"
#include "platform/object/GameObject.h"
#include "platform/object/Layers.h"
#include "platform/scene/Instantiate.h"
#include "platform/services/Haptics.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UITweens.h"
#include "platform/util/Rotation.h"
#include "progression/UIShop.h"
#include "progression/UIShopItem.h"
#include "progression/UIShopPage.h"
#include "progression/UIShopSlot.h"
#include "progression/UIShopTab.h"
#include "ui/UIPerfectButton.h"

namespace br {

namespace {
constexpr float kPageGap = 50;     // between neighbouring pages on the strip
constexpr float kFlickUnits = 10;  // a last drag event longer than this turns the page
constexpr float kPageStepSeconds = 0.2f;
constexpr float kArrowFadeSeconds = 0.25f;
constexpr float kTextFadeSeconds = 0.35f;
// The model stands 300 times its size before the preview camera, so its gentle float is a few
// units here (a fifth of a unit would not show at all).
constexpr float kPreviewBob = 8;

using ButtonsType = UIShop::ShopPage::ButtonsType;

void FadeText(Text& label, float alpha) {
    Tweens::Kill(label);
    Tweens::Fade(label, alpha, kTextFadeSeconds).SetUpdate(true);
}

// An arrow fades as a whole: its plate and its glyph.
void FadeArrow(Button& arrow, float alpha) {
    for (Graphic* g : arrow.gameObject()->GetComponentsInChildren<Graphic>(true)) {
        Tweens::Kill(*g);
        Tweens::Fade(*g, alpha, kArrowFadeSeconds).SetUpdate(true);
    }
}

// Shown arrows answer taps; a hidden one does not, and only one that was hidden fades back.
void ShowArrow(Button* arrow, bool show) {
    if (!arrow) return;
    if (!show) {
        FadeArrow(*arrow, 0);
        arrow->interactable = false;
    } else if (!arrow->interactable) {
        FadeArrow(*arrow, 1);
        arrow->interactable = true;
    }
}

void SetLayerOfAll(GameObject& object, int layer) {
    object.SetLayer(layer);
    for (Transform* child : object.transform()->children())
        SetLayerOfAll(*child->gameObject(), layer);
}
}  // namespace

// ---- building --------------------------------------------------------------------------------

// One tab per category that is not disabled; `tabs` is indexed by category, empty where a
// category has no tab.
void UIShop::CreateCategoryTabs() {
    if (!shopTabPrefab || !shopTabHolder) return;
    tabs.assign(categories.size(), Ref<UIShopTab>());
    for (size_t i = 0; i < categories.size(); ++i) {
        if (categories[i].disabled) continue;
        GameObject* made = Instantiate(*shopTabPrefab, shopTabHolder->transform());
        UIShopTab* tab = made->GetComponent<UIShopTab>();
        if (!tab) continue;
        const int index = int(i);
        tab->LoadTab(categories[i].categoryName, [this, index] { ChangeCategory(index, false); });
        tabs[i] = tab;
    }
}

// Pages stand side by side with a 50-unit gap; each slot shows a runtime copy of its item.
// Slots a page leaves empty are switched off, so they count nowhere.
void UIShop::CreatePages(int categoryIndex) {
    if (!pagePrefab || !pagesRect) return;
    ShopCategory& category = categories[size_t(categoryIndex)];
    for (size_t i = 0; i < category.pages.size(); ++i) {
        ShopPage& page = category.pages[i];
        if (page.pageUI) continue;
        GameObject* made = Instantiate(*pagePrefab, pagesRect->transform());
        UIShopPage* pageUI = made->GetComponent<UIShopPage>();
        RectTransform& rect = RectTransform::On(*made);
        const float width = rect.rect().width;
        rect.anchoredPosition = {(width + kPageGap) * float(i), 0};
        pageUI->pagePosition = -(width * float(i)) - kPageGap * float(i);
        if (pageUI->pageName) pageUI->pageName->text = page.pageName;
        if (Image* banner = pageUI->pageImage.get()) {
            if (page.pageFlag) banner->sprite = page.pageFlag;
            banner->SetColor(page.pageColor);
        }
        pageUI->pageColor = page.pageColor;
        for (size_t j = 0; j < pageUI->slots.size(); ++j) {
            UIShopSlot& slot = *pageUI->slots[j];
            if (j >= page.items.size()) {
                slot.gameObject()->SetActive(false);
                continue;
            }
            slot.page = pageUI;
            slot.InitalizeSlot(page.items[j]->CreateRuntimeCopy());
            slot.shop = this;
        }
        made->SetActive(false);
        page.pageUI = pageUI;
    }
}

// ---- opening ---------------------------------------------------------------------------------

void UIShop::OnEnable() {
    UIScreen::OnEnable();
    BindControls();
    Haptics::MediumImpact();
    // A category without a tab is never the one the shop opens on.
    for (size_t i = 0; i < categories.size() && categories[size_t(currentCategory)].disabled; ++i)
        if (!categories[i].disabled) currentCategory = int(i);
    ChangeCategory(currentCategory, true);
}

// What a press on each control of the screen does, and the strip's drag, bound once.
void UIShop::BindControls() {
    if (controlsBound_) return;
    controlsBound_ = true;
    auto bind = [this](Component* control, void (UIShop::*action)()) {
        Button* button = control ? control->GetComponent<Button>() : nullptr;
        if (button) button->onClick.SubscribeFor(this, [this, action] { (this->*action)(); });
    };
    bind(buyButton.get(), static_cast<void (UIShop::*)()>(&UIShop::Buy));
    bind(watchADButton.get(), &UIShop::GetMoneysForADVideo);
    bind(videoSkinButton.get(), &UIShop::GetSkinForADVideo);
    bind(exitButton.get(), &UIShop::ExitShop);
    bind(leftPageArrow.get(), &UIShop::PreviousPage);
    bind(rightPageArrow.get(), &UIShop::NextPage);
    if (!scroll) return;
    scroll->onBeginDrag.SubscribeFor(this, [this] { OnFingerStartDrag(); });
    scroll->onDrag.SubscribeFor(this, [this] { OnFingerDrag(); });
    scroll->onEndDrag.SubscribeFor(this, [this] { OnFingerRelease(); });
}

void UIShop::ChangeCategory(int categoryIndex, bool firstOpen) {
    if (isRunning) return;
    if (categoryIndex < 0 || categoryIndex >= int(categories.size())) return;
    currentCategory = categoryIndex;
    LoadToggles(categoryIndex);
    ChangeTab(categoryIndex, firstOpen);
    EnableCatergoryPages(categoryIndex);
    UpdateButtons();
    UpdatePageArrows();
    if (!shareCategoriesSelectedItem) Previews(SelectedSlotOf(categoryIndex));
    if (shopButtonMarker && shopButtonMarker->gameObject()->activeSelf())
        EnableShopButtonMarker(false);
}

Ref<UIShopSlot> UIShop::SelectedSlotOf(int categoryIndex) const {
    const std::string& selected = categories[size_t(categoryIndex)].selectedItem;
    for (const Ref<UIShopSlot>& slot : GetCategorySlots(categoryIndex, false))
        if (slot && slot->item && slot->item->GetName() == selected) return slot;
    return {};
}

void UIShop::LoadToggles(int categoryIndex) {
    const size_t pages = categories[size_t(categoryIndex)].pages.size();
    for (size_t i = 0; i < toggles.size(); ++i) {
        Toggle* toggle = toggles[i].get();
        if (!toggle) continue;
        toggle->gameObject()->SetActive(pages >= 2 && i < pages);
        toggle->SetIsOnWithoutNotify(i == 0);
    }
}

// Tabs are found by their category's index, whatever the place of the tab in the row.
void UIShop::ChangeTab(int newTab, bool firstOpen) {
    for (size_t i = 0; i < categories.size() && i < tabs.size(); ++i)
        if (!categories[i].disabled && tabs[i]) tabs[i]->SetTab(int(i) == newTab);
    if (!firstOpen) AudioHandler::Play("UI_shop_category");
    Haptics::LightImpact();
}

void UIShop::EnableCatergoryPages(int categoryIndex) {
    if (!pagesRect) return;
    for (Transform* child : pagesRect->transform()->children())
        child->gameObject()->SetActive(false);
    for (ShopPage& page : categories[size_t(categoryIndex)].pages)
        if (page.pageUI) page.pageUI->gameObject()->SetActive(true);
    currentPage = 0;
    stripTween_.Kill();
    pagesRect->anchoredPosition.x = 0;
    if (scroll) scroll->StopMovement();
}

// ---- buttons ---------------------------------------------------------------------------------

void UIShop::UpdateButtons() {
    if (categories.empty() || GetActualCategory().pages.empty()) return;
    HideCustomButton();
    UnselectCurrentVideoPreview();
    const ShopPage& page = GetActualPage();
    if (page.buttonsType == ButtonsType::Hidden) {
        if (buyButton) buyButton->StopAnimation(true);
        HideButtons(true);
        if (lockedText && lockedText->color().a < 1) FadeText(*lockedText, 1);
        return;
    }
    const bool coinsForAd = page.buttonsType == ButtonsType::FreeMoneysAD;
    if (watchADButton) watchADButton->gameObject()->SetActive(coinsForAd);
    if (videoSkinButton) videoSkinButton->gameObject()->SetActive(!coinsForAd);
    if (lockedText && lockedText->color().a > 0) FadeText(*lockedText, 0);

    bool anythingToBuy = false;
    for (const Ref<UIShopSlot>& slot : GetPageSlots(currentCategory, currentPage))
        anythingToBuy = anythingToBuy || (slot && slot->IsAvailableToBuy());
    const int price = page.GetActualPrice();
    if (anythingToBuy && priceText) priceText->text = std::to_string(price);
    HideButtons(!anythingToBuy);

    if (Coins() < price) {
        if (buyButton) buyButton->StopAnimation(true);
        if (watchADButton) watchADButton->PlayAnimation(true);
        if (videoSkinButton) videoSkinButton->PlayAnimation(true);
    } else {
        if (buyButton) buyButton->PlayAnimation(true);
        if (watchADButton) watchADButton->StopAnimation(false);
        if (videoSkinButton) videoSkinButton->StopAnimation(false);
    }
}

void UIShop::HideButtons(bool hide) {
    CanvasGroup* group = buttonGroup.get();
    if (!group) return;
    if (hide) {
        if (group->alpha() == 0) return;
        Tweens::Kill(*group);
        Tweens::Fade(*group, 0, 0.3f).SetUpdate(true);
        group->interactable = false;
        group->blocksRaycasts = false;
        return;
    }
    if (GetActualPage().buttonsType == ButtonsType::Hidden || group->alpha() == 1) return;
    Tweens::Kill(*group);
    Tweens::Fade(*group, 1, 0.35f).SetUpdate(true);
    group->interactable = true;
    group->blocksRaycasts = true;
}

void UIShop::SetInteractive(bool interactive) {
    if (interactive) {
        UpdateButtons();
    } else {
        if (buyButton) buyButton->StopAnimation(true);
        if (watchADButton) watchADButton->StopAnimation(true);
        if (videoSkinButton) videoSkinButton->StopAnimation(true);
    }
    if (exitButton) exitButton->interactable = interactive;
    if (scroll) scroll->horizontal = interactive;
}

// ---- paging ----------------------------------------------------------------------------------

void UIShop::UpdatePageArrows() {
    const int last = int(GetActualCategory().pages.size()) - 1;
    ShowArrow(leftPageArrow.get(), currentPage > 0);
    ShowArrow(rightPageArrow.get(), currentPage < last);
}

void UIShop::HidePageArrows() {
    for (Button* arrow : {leftPageArrow.get(), rightPageArrow.get()})
        if (arrow) {
            FadeArrow(*arrow, 0);
            arrow->interactable = false;
        }
}

void UIShop::ShowPageArrows() {
    for (Button* arrow : {leftPageArrow.get(), rightPageArrow.get()})
        if (arrow) {
            FadeArrow(*arrow, 1);
            arrow->interactable = true;
        }
}

// Both steps wait while a purchase is animated: the pick belongs to the page it started on.
void UIShop::NextPage() {
    if (isRunning || currentPage >= int(GetActualCategory().pages.size()) - 1) return;
    StepToPage(currentPage + 1);
}

void UIShop::PreviousPage() {
    if (isRunning || currentPage <= 0) return;
    StepToPage(currentPage - 1);
}

void UIShop::OnFingerStartDrag() {
    if (pagesRect) xTemp = pagesRect->anchoredPosition.x;
}

void UIShop::OnFingerDrag() {
    if (isRunning || stripTween_.IsActive() || !pagesRect) return;
    const float x = pagesRect->anchoredPosition.x;
    const int last = int(GetActualCategory().pages.size()) - 1;
    swipe = -1;
    if (xTemp - x > kFlickUnits && currentPage < last)
        swipe = currentPage + 1;
    else if (x - xTemp > kFlickUnits && currentPage > 0)
        swipe = currentPage - 1;
    xTemp = x;
}

// A flick in the last drag event turns the page; otherwise the nearest page is shown.
void UIShop::OnFingerRelease() {
    if (isRunning || stripTween_.IsActive() || !pagesRect) return;
    int target = swipe;
    if (target < 0) {
        if (scroll) scroll->StopMovement();
        target = NearestPage(pagesRect->anchoredPosition.x);
    }
    SwipePage(target);
}

int UIShop::NearestPage(float stripX) {
    const auto& pages = GetActualCategory().pages;
    int nearest = 0;
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i].pageUI) continue;
        const float d = std::abs(pages[i].pageUI->pagePosition - stripX);
        if (d < best) {
            best = d;
            nearest = int(i);
        }
    }
    return nearest;
}

void UIShop::SwipePage(int pageID) {
    StepToPage(pageID);
    swipe = -1;
}

// A page step: the new page's toggle lights, the strip slides there (the arrows come back
// when it arrives), and the buttons follow the new page at once.
void UIShop::StepToPage(int pageID) {
    const auto& pages = GetActualCategory().pages;
    if (pageID < 0 || pageID >= int(pages.size()) || !pagesRect) return;
    if (size_t(pageID) < toggles.size() && toggles[size_t(pageID)])
        toggles[size_t(pageID)]->SetIsOn(true);
    const float x = pages[size_t(pageID)].pageUI ? pages[size_t(pageID)].pageUI->pagePosition : 0;
    RectTransform* strip = pagesRect.get();
    if (scroll) scroll->StopMovement();
    stripTween_.Kill();
    stripTween_ =
        Tweens::To([strip] { return strip->anchoredPosition.x; },
                   [strip](float v) { strip->anchoredPosition.x = v; }, x, kPageStepSeconds)
            .SetTarget(strip)
            .SetUpdate(true)
            .OnComplete([this] { UpdatePageArrows(); });
    currentPage = pageID;
    UpdateButtons();
    HidePageArrows();
}

// ---- preview ---------------------------------------------------------------------------------

void UIShop::RunPreviewAnimation() {
    if (Transform* holder = previewHolder.get()) {
        Tweens::Kill(*holder);
        holder->SetLocalRotation(Euler(glm::vec3(-20, 0, -20)));
        Tweens::LocalRotate(*holder, glm::vec3(0, 0, -10), 2, RotateMode::LocalAxisAdd)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetUpdate(true);
        // A holder laid out as an interface element keeps its place in its anchored position.
        Tween bob;
        if (RectTransform* rect = RectTransform::Of(holder->gameObject())) {
            Tweens::Kill(*rect);
            bob = Tweens::To([rect] { return rect->anchoredPosition.y; },
                             [rect](float y) { rect->anchoredPosition.y = y; }, kPreviewBob, 1)
                      .SetTarget(rect);
        } else {
            bob = Tweens::LocalMoveY(*holder, kPreviewBob, 1);
        }
        bob.SetRelative().SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
    }
    if (RectTransform* r = rays.get()) {
        Transform& t = *r->transform();
        Tweens::Kill(t);
        Tweens::LocalRotate(t, glm::vec3(0, 0, -360), 10, RotateMode::LocalAxisAdd)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental)
            .SetUpdate(true);
    }
}

// No slot (a stored selection that names no item, nothing to go back to) shows no preview at
// all rather than the model of another category.
void UIShop::Previews(Ref<UIShopSlot> slot) {
    if (!slot || !slot->item) {
        DestroyPreview();
        return;
    }
    if (!slot->item->skinPrefab) return;
    DestroyPreview();
    currentPreviewSlot = slot;
    GameObject* preview = slot->item->InstantiatePreview("Shop");
    if (!preview) return;
    activePreview = preview;
    if (!previewHolder) return;
    Transform& t = *preview->transform();
    t.SetParent(previewHolder.get(), false);
    t.SetLocalPosition(glm::vec3(0));
    t.SetLocalRotation(Euler(glm::vec3(0, 0, 20)));
    t.SetLocalScale(glm::vec3(300));
    SetLayerOfAll(*preview, Layers::NameToLayer("UI"));
}

void UIShop::DestroyPreview() {
    if (GameObject* old = activePreview.get()) {
        // Off at once, gone at the end of the frame: never two models in the holder.
        old->SetActive(false);
        Destroy(old);
    }
    activePreview = {};
    currentPreviewSlot = {};
}

// ---- video items -----------------------------------------------------------------------------

void UIShop::VideoPreviewSelect(Ref<UIShopSlot> slot) {
    if (!slot) return;
    const bool wasSelected = slot->selected;
    UnselectCurrentVideoPreview();
    if (wasSelected) {
        HideCustomButton();
        return;
    }
    currentVideoPreviewSlot = slot;
    slot->Select(false);
    RequestCustomButton(
        [this, slot] {
            if (slot) WatchItemVideo(slot);
        },
        false);
    lastPreviewItem = currentPreviewSlot;
    Previews(slot);
}

void UIShop::UnselectCurrentVideoPreview() {
    UIShopSlot* slot = currentVideoPreviewSlot.get();
    if (!slot) return;
    slot->Unselect();
    currentVideoPreviewSlot = {};
    Previews(lastPreviewItem);
}

void UIShop::RequestCustomButton(std::function<void()> onClick, bool hideOnClick) {
    UIPerfectButton* custom = customEventButton.get();
    if (!custom) return;
    GameObject& o = *custom->gameObject();
    Button* button = o.GetComponent<Button>();
    if (!o.activeSelf()) {
        o.SetActive(true);
        if (CanvasGroup* group = o.GetComponent<CanvasGroup>()) {
            Tweens::Kill(*group);
            group->SetAlpha(1);
        }
        Transform& t = *o.transform();
        Tweens::Kill(t);
        t.SetLocalScale(glm::vec3(0));
        Tweens::Scale(t, 1.0f, 0.35f)
            .SetEase(Ease::OutBack)
            .SetUpdate(true)
            .OnComplete([custom = Ref<UIPerfectButton>(custom)] {
                if (custom) custom->PlayAnimation(true);
            });
    }
    if (button) {
        button->onClick.Clear();
        button->onClick.Subscribe([this, onClick = std::move(onClick), hideOnClick] {
            onClick();
            if (hideOnClick) HideCustomButton();
        });
    }
    HideButtons(true);
    if (lockedText) FadeText(*lockedText, 0);
}

void UIShop::HideCustomButton() {
    UIPerfectButton* custom = customEventButton.get();
    if (!custom || !custom->gameObject()->activeSelf()) return;
    CanvasGroup* group = custom->GetComponent<CanvasGroup>();
    auto hidden = [this, custom = Ref<UIPerfectButton>(custom)] {
        if (!custom) return;
        custom->gameObject()->SetActive(false);
        custom->StopAnimation(false);
        if (Button* button = custom->GetComponent<Button>()) button->onClick.Clear();
        if (lockedText && GetActualPage().buttonsType == ButtonsType::Hidden)
            FadeText(*lockedText, 1);
        UpdateButtons();
    };
    if (!group) {
        hidden();
        return;
    }
    Tweens::Kill(*group);
    Tweens::Fade(*group, 0, 0.35f).SetUpdate(true).OnComplete(hidden);
}

// ---- the rest --------------------------------------------------------------------------------

void UIShop::EnableShopButtonMarker(bool active) {
    RectTransform* marker = shopButtonMarker.get();
    if (!marker) return;
    Transform& t = *marker->transform();
    Tweens::Kill(t);
    t.SetLocalScale(glm::vec3(1));
    marker->gameObject()->SetActive(active);
    if (active)
        Tweens::Scale(t, 1.2f, 0.4f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo)
            .SetUpdate(true);
}

void UIShop::PlayBuyEffect(Ref<UIShopSlot> slot) {
    if (!slot) return;
    // The slot itself jumps a little, so the win reads at once on the page.
    Transform& t = *slot->transform();
    Tweens::Kill(t, true);
    Tweens::PunchScale(t, glm::vec3(0.25f), 0.5f, 8, 0.8f).SetUpdate(true);
    if (selectEffect) BurstSparks(*selectEffect, t.position());
}

// The shop lies on an overlay canvas, which draws only its own graphics, so the burst is a ring
// of spark images flying out from the slot and fading, on unscaled time like the rest of the
// shop. Every other spark flies farther, so the ring does not read as a circle. The layout pass
// places elements by their anchored position, so the burst is moved and its sparks are flown
// through that.
void UIShop::BurstSparks(RectTransform& burst, glm::vec3 at) {
    constexpr float kDuration = 0.55f;
    constexpr float kNear = 90.0f;
    constexpr float kFar = 150.0f;
    if (RectTransform* frame = burst.parent()) {
        const UIRect area = frame->rect();
        const glm::vec2 anchor{area.x + burst.anchorMin.x * area.width,
                               area.y + burst.anchorMin.y * area.height};
        burst.anchoredPosition = glm::vec2(frame->transform()->InverseTransformPoint(at)) - anchor;
    }
    burst.gameObject()->SetActive(true);
    Transform& holder = *burst.transform();
    const int count = holder.childCount();
    for (int i = 0; i < count; ++i) {
        RectTransform* spark = RectTransform::Of(holder.GetChild(i)->gameObject());
        Image* image = spark ? spark->gameObject()->GetComponent<Image>() : nullptr;
        if (!image) continue;
        Tweens::Kill(*spark);
        Tweens::Kill(*spark->transform());
        Tweens::Kill(*image);
        const float degrees = 360.0f * float(i) / float(count);
        const float radians = glm::radians(degrees);
        const float reach = i % 2 == 0 ? kFar : kNear;
        spark->anchoredPosition = glm::vec2(0);
        spark->transform()->SetLocalScale(glm::vec3(1));
        spark->transform()->SetLocalRotation(Euler(0, 0, degrees - 90));  // long side outward
        Color c = image->color();
        c.a = 1;
        image->SetColor(c);
        Tweens::AnchorPos(*spark, glm::vec2(std::cos(radians), std::sin(radians)) * reach,
                          kDuration)
            .SetEase(Ease::OutCubic)
            .SetUpdate(true);
        Tweens::Scale(*spark->transform(), 0.3f, kDuration).SetEase(Ease::InQuad).SetUpdate(true);
        Tweens::Fade(*image, 0, kDuration).SetEase(Ease::InQuad).SetUpdate(true);
    }
}

void UIShop::ExitShop() {
    Haptics::LightImpact();
    gameObject()->SetActive(false);
    isItemBoughtBeforeExit = false;
}

}  // namespace br
