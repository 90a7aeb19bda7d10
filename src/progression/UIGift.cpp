/*
 * Runs a gift screen that gives a skin, or a random number of coins when no skin is passed in, in
 * return for a rewarded ad. EnableGift resets the state and starts the entrance; a watched ad
 * leads through OpenGift and Reveal to GiveSkinLogic, and a timer then closes the screen.
 * Declining goes straight to Close. The requested, opening and closing flags keep these paths
 * apart, and EnableGift must clear them before the screen can be used again. Subclasses change the
 * look and the grant by overriding individual steps.
 */
#include "progression/UIGift.h"

#include <fmt/format.h>

#include "ads/ADManager.h"
#include "core/AudioHandler.h"
#include "core/User.h"
#include "platform/anim/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Instantiate.h"
#include "platform/services/Haptics.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "platform/util/Random.h"
#include "progression/UIShop.h"
#include "ui/UIManager.h"
#include "ui/UIPerfectButton.h"

namespace br {

// The optional fields are the ones the code tests for null before use, so a screen may lack the
// box, its animator or the preview holder. The required ones are dereferenced directly.
BR_REGISTER_COMPONENT(UIGift,
                      .fields = FieldTable::Of<UIGift>()
                                    .Required("group", &UIGift::group)
                                    .Required("header", &UIGift::header)
                                    .Required("buttonCanvas", &UIGift::buttonCanvas)
                                    .Required("adButton", &UIGift::adButton)
                                    .Required("noThanks", &UIGift::noThanks)
                                    .Optional("gift", &UIGift::gift)
                                    .Optional("giftAnimator", &UIGift::giftAnimator)
                                    .Optional("openGiftFX", &UIGift::openGiftFX)
                                    .Required("itemFX", &UIGift::itemFX)
                                    .Required("treasureCanvas", &UIGift::treasureCanvas)
                                    .Required("treasureIcon", &UIGift::treasureIcon)
                                    .Required("RubiesIcon", &UIGift::RubiesIcon)
                                    .Optional("rubiesCountGroup", &UIGift::rubiesCountGroup)
                                    .Required("rays", &UIGift::rays)
                                    .Required("rubiesText", &UIGift::rubiesText)
                                    .Required("treasureNameText", &UIGift::treasureNameText)
                                    .Optional("treasureTextCanvas", &UIGift::treasureTextCanvas)
                                    .Add("treasurePreview", &UIGift::treasurePreview)
                                    .Optional("treasurePreviewHolder",
                                              &UIGift::treasurePreviewHolder)
                                    .Add("showDelay", &UIGift::showDelay))

namespace {

void StopRapidPlay() {
    if (AudioHandler::instance) AudioHandler::instance->StopRapidPlay();
}

constexpr int kUILayer = 5;

// Sets the layer on the whole subtree, because setting it on the root object alone is not relied
// on to reach the children.
void SetLayerOfAll(Transform& t, int layer) {
    t.gameObject()->SetLayer(layer);
    for (int i = 0; i < t.childCount(); ++i)
        SetLayerOfAll(*t.GetChild(i), layer);
}

void SetVisible(Image& image, bool visible) {
    image.gameObject()->SetActive(visible);
}

}  // namespace

void UIGift::Awake() {
    SubscribeButtons();
}

void UIGift::SubscribeButtons() {
    if (subscribed_) return;
    subscribed_ = true;
    noThanks->onClick.SubscribeFor(this, [this] { Close(); });
    // The ad button's own reference may still be unset at this point, so the component is looked
    // up on its object instead. If that finds nothing, no handler is attached.
    if (Button* b = adButton->button ? adButton->button.get()
                                     : adButton->gameObject()->GetComponent<Button>())
        b->onClick.SubscribeFor(this, [this] { WatchAD(); });
}

Text* UIGift::noThanksText() const {
    GameObject* o = noThanks->gameObject();
    if (Text* t = o->GetComponent<Text>()) return t;
    return o->GetComponentInChildren<Text>(true);
}

// ---- opening the screen ----------------------------------------------------------------------

void UIGift::EnableGift(Ref<ISkin> treasure) {
    // An unavailable gift still raises the close event, so a caller waiting for it can carry on.
    // This happens inside the call, which is why listeners must subscribe before calling
    // EnableGift.
    if (!IsAvailable()) {
        onGiftClose.Raise();
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    SubscribeButtons();
    // Close leaves the closing flag set and OpenGift leaves the opening flag set. Unless they are
    // cleared here, a second opening would ignore the ad and the close.
    adRequested_ = opening_ = closing_ = false;
    bestTreasure = treasure;
    if (UIManager* ui = UIManager::instance; ui && ui->moneyText)
        Tweens::Fade(*ui->moneyText, 0, 0.35f).SetLink(ui);
    OnGiftEnabled();
    InitializeGift(GetScreenName());
}

// Puts the screen in its state before the ad: the button usable, the prize invisible at scale 0,
// the decline disabled and transparent. UIExposedGift calls this first and then makes the prize
// visible again.
void UIGift::Reset() {
    buttonCanvas->gameObject()->SetActive(true);
    buttonCanvas->interactable = true;
    buttonCanvas->SetAlpha(1);
    if (rubiesCountGroup) rubiesCountGroup->SetAlpha(1);
    treasureCanvas->SetAlpha(0);
    treasureCanvas->transform()->SetLocalScale(glm::vec3(0));
    noThanks->interactable = false;
    if (Text* t = noThanksText()) t->SetColor(t->color().WithAlpha(0));
    itemFX->SetActive(true);
    if (gift) {
        gift->SetActive(true);
        gift->transform()->SetLocalScale(glm::vec3(1));
    }
}

void UIGift::InitializeGift(const std::string& headerText) {
    // Reset comes first because it activates the effects and the box that the steps below play and
    // animate.
    Reset();
    group->SetAlpha(0);
    Tweens::Fade(*group, 1, 0.35f).SetLink(this);
    if (!headerText.empty()) header->text = headerText;
    if (gift) {
        Transform& box = *gift->transform();
        // The model's nodes are built when it wakes, on the default layer; the camera that
        // shows the box sees the UI layer only.
        SetLayerOfAll(box, kUILayer);
        // Reset left the box at scale 1; it now starts from 0 and grows to 2 in half a second.
        box.SetLocalScale(glm::vec3(0));
        Tweens::Scale(box, 2.0f, 0.5f).SetLink(this);
        // One full turn takes 3 seconds and each loop goes on from the last angle. The loop has no
        // end of its own, so OpenGift and Closed kill it.
        Tweens::LocalRotate(box, glm::vec3(0, 360, 0), 3, RotateMode::LocalAxisAdd)
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental)
            .SetLink(this);
        if (AudioHandler::instance) AudioHandler::instance->PlayRapid("giftJump", 0.917f);
    }
    for (ParticleSystem* p : itemFX->GetComponentsInChildren<ParticleSystem>(true))
        p->Play();
    adButton->PlayAnimation(true);
    if (treasureTextCanvas) treasureTextCanvas->SetAlpha(0);
    // The handle is kept so that OpenGift and Close can cancel the call. If it fired later, it
    // would bring the decline back during the reveal or the fade-out.
    noThanksShow_ = Tweens::DelayedCall(kNoThanksDelay, [this] {
                        noThanks->interactable = true;
                        if (Text* t = noThanksText()) Tweens::Fade(*t, 0.5f, 1).SetLink(this);
                    }).SetLink(this);
    // This step is last so that an override can replace what was set above, as UIExposedGift does
    // with the header text.
    SetSkinSettings();
}

void UIGift::SetSkinSettings() {
    if (bestTreasure) {
        treasureIcon->sprite = bestTreasure->GetIcon();
        SetVisible(*RubiesIcon, false);
        return;
    }
    SetVisible(*treasureIcon, false);
    // The amount is rolled once and kept, so GiveSkinLogic pays the same number that the text
    // shows.
    moneysCount = Random::Range(kMinCoins, kMaxCoins + 1);
    rubiesText->text = fmt::format("+{}", moneysCount);
}

// Builds the skin's model under the holder and returns true only when it is in place. It refuses
// while an earlier preview exists; Closed clears that one.
bool UIGift::InstantiatePreview() {
    if (!treasurePreview || !bestTreasure || temporalTreasurePreview || !treasurePreviewHolder ||
        !bestTreasure->GetPreview())
        return false;
    GameObject* preview = bestTreasure->InstantiatePreview("Gift");
    if (!preview) return false;
    temporalTreasurePreview = preview;
    Transform& t = *preview->transform();
    t.SetParent(treasurePreviewHolder.get(), false);
    SetLayerOfAll(t, kUILayer);
    t.SetLocalScale(glm::vec3(0));
    Tweens::Scale(t, 200.0f, 1.15f).SetLink(this);
    // Skins with the value 1 spin as a whole around Y. Others spin their first child around Z, or
    // not at all if they have no child. Either way it is 720 degrees, two turns, in the 1.15 s the
    // model takes to grow.
    if (bestTreasure->GetAdditionalData<int>(-1) == 1) {
        Tweens::LocalRotate(t, glm::vec3(0, 720, 0), 1.15f, RotateMode::LocalAxisAdd)
            .SetEase(Ease::OutCubic)
            .SetLink(this);
    } else if (t.childCount() > 0) {
        Tweens::LocalRotate(*t.GetChild(0), glm::vec3(0, 0, 720), 1.15f, RotateMode::LocalAxisAdd)
            .SetEase(Ease::OutCubic)
            .SetLink(this);
    }
    t.SetLocalPosition(glm::vec3(0));
    Transform& holder = *treasurePreviewHolder;
    // The endless sway and bob act on the holder, so they combine with the model's own spin and
    // growth instead of competing for the same transform.
    Tweens::LocalRotate(holder, glm::vec3(0, 0, -10), 2, RotateMode::LocalAxisAdd)
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetLink(this);
    // The move is relative, so the holder bobs between its current height and 0.15 above it.
    Tweens::LocalMoveY(holder, 0.15f, 1)
        .SetRelative()
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetLink(this);
    return true;
}

// ---- the ad and the reveal -------------------------------------------------------------------

void UIGift::WatchAD() {
    // One request at a time: a tap is ignored while an ad is pending, once the gift is opening and
    // once the screen is closing.
    if (adRequested_ || opening_ || closing_) return;
    adRequested_ = true;
    buttonCanvas->interactable = false;
    ADManager::ShowRewardedAd(
        [self = Ref<UIGift>(this)](bool success) {
            // The callback holds a reference and tests it, since the ad may report back after the
            // screen is gone.
            if (!self) return;
            self->adRequested_ = false;
            self->OpenGift(success);
        },
        "gift");
}

void UIGift::OpenGift(bool success) {
    if (closing_ || opening_) return;
    // An unsuccessful ad only gives the button back. The decline's timer was not touched, so it
    // still appears on schedule.
    if (!success) {
        buttonCanvas->interactable = true;
        return;
    }
    opening_ = true;
    // Watched: the gift opens whatever the player taps now, so the decline is gone for good.
    noThanksShow_.Kill();
    noThanks->interactable = false;
    if (Text* t = noThanksText()) {
        // Stops a fade-in that may be under way, so that only the fade-out drives the label.
        Tweens::Kill(*t);
        Tweens::Fade(*t, 0, 0.35f).SetLink(this);
    }
    if (gift) {
        // Ends the spin and the entrance growth before the opening animation is triggered.
        Tweens::Kill(*gift->transform());
        if (giftAnimator) giftAnimator->SetTrigger("open");
        AudioHandler::Play("giftOpen");
        StopRapidPlay();
    }
    buttonCanvas->interactable = false;
    Tweens::Fade(*buttonCanvas, 0, 0.35f).SetLink(this);
    Tweens::DelayedCall(showDelay, [this] { Reveal(); }).SetLink(this);
}

void UIGift::Reveal() {
    if (gift) {
        Transform& box = *gift->transform();
        // The parts to shrink are two levels below the box, and the model may not have those
        // levels, so each is checked before it is used.
        if (box.childCount() > 0 && box.GetChild(0)->childCount() > 0) {
            Transform& inner = *box.GetChild(0)->GetChild(0);
            for (int i = 0; i < inner.childCount(); ++i)
                Tweens::Scale(*inner.GetChild(i), 0.0f, 1)
                    .SetDelay(0.75f)
                    .SetUpdate(TweenUpdate::Late)
                    .SetLink(this);
        }
        Ref<GameObject> box_ = gift;
        // The shrink above runs from 0.75 s to 1.75 s, and the box is switched off at 1.65 s, when
        // its parts are nearly gone.
        Tweens::DelayedCall(1.65f, [box_] {
            if (box_) box_->SetActive(false);
        }).SetLink(this);
    }
    // With a preview model in place the flat prize is left as it is; otherwise its canvas grows to
    // 1.4 and fades in.
    if (!temporalTreasurePreview) {
        Tweens::Scale(*treasureCanvas->transform(), 1.4f, 0.5f)
            .SetEase(Ease::OutBack)
            .SetLink(this);
        Tweens::Fade(*treasureCanvas, 1, 0.5f).SetLink(this);
    }
    Log::Line("gifty");
    if (treasureTextCanvas) {
        if (bestTreasure) treasureNameText->text = bestTreasure->GetName();
        Tweens::Fade(*treasureTextCanvas, 1, 0.3f).SetLink(this);
    }
    if (openGiftFX) openGiftFX->Play();
    Haptics::LightImpact();
    // The prize is granted at the reveal and not at the close, so it does not depend on the
    // closing animation finishing.
    GiveSkinLogic();
    Tweens::DelayedCall(kCloseAfterReveal, [this] { Close(); }).SetLink(this);
}

// Needs a non-null bestTreasure, since both branches read its name; the callers test it first.
// Without a shop it logs the name and grants nothing.
void UIGift::GrantSkin() {
    UIManager* ui = UIManager::instance;
    if (!ui || !ui->shop) {
        Log::Line(
            fmt::format("UIGift: no shop in this scene to give \"{}\"", bestTreasure->GetName()));
        return;
    }
    // BuyInstant commits the unlock and the selection in this frame.
    ui->shop->BuyInstant(bestTreasure->GetName(), true, UnlockType());
}

void UIGift::GiveSkinLogic() {
    for (ParticleSystem* p : itemFX->GetComponentsInChildren<ParticleSystem>(true))
        p->Stop();
    itemFX->SetActive(false);
    // The skin and the coins exclude each other: coins are paid only when no skin was set.
    if (bestTreasure) {
        GrantSkin();
        return;
    }
    Log::Line("money");
    if (User* user = User::instance) {
        user->AddCoins(moneysCount);
        // Paid for a watched ad: a kill before the restart must not lose it.
        user->SaveData();
    }
    if (UIManager* ui = UIManager::instance) ui->UpdateMoneyText(true, true, -1, 1);
}

// ---- closing ---------------------------------------------------------------------------------

void UIGift::Close() {
    // The decline and the timer started by Reveal can both arrive here; only the first has any
    // effect.
    if (closing_) return;
    closing_ = true;
    noThanksShow_.Kill();
    noThanks->interactable = false;
    // Raised before the fade-out, so the listener's own exit runs alongside it. The finish screen,
    // for example, begins its 0.35 s restart delay during the group's 0.35 s fade.
    onGiftClose.Raise();
    if (gift) {
        StopRapidPlay();
        if (gift->transform()->localScale() != glm::vec3(0))
            Tweens::Scale(*gift->transform(), 0.0f, 0.2f).SetLink(this);
    }
    if (itemFX->activeSelf()) {
        itemFX->SetActive(false);
        // The object has just been switched off, so the search has to include inactive children to
        // find the particle systems.
        for (ParticleSystem* p : itemFX->GetComponentsInChildren<ParticleSystem>(true))
            p->Stop();
    }
    if (temporalTreasurePreview &&
        temporalTreasurePreview->transform()->localScale() != glm::vec3(0))
        Tweens::Scale(*temporalTreasurePreview->transform(), 0.0f, 0.2f).SetLink(this);
    buttonCanvas->interactable = false;
    Tweens::Fade(*treasureCanvas, 0, 0.55f).SetLink(this);
    // The final cleanup hangs on this fade completing; Closed is called from nowhere else.
    Tweens::Fade(*group, 0, 0.35f).OnComplete([this] { Closed(); }).SetLink(this);
}

void UIGift::Closed() {
    if (gift) Tweens::Kill(*gift->transform());
    if (temporalTreasurePreview) Destroy(temporalTreasurePreview.get());
    // Clearing the reference lets InstantiatePreview build a new model the next time the screen
    // opens.
    temporalTreasurePreview = nullptr;
    gameObject()->SetActive(false);
    // SetSkinSettings hides one of the two icons, depending on the prize. Both are switched back
    // on here because the base Reset does not do it.
    SetVisible(*treasureIcon, true);
    SetVisible(*RubiesIcon, true);
    adButton->StopAnimation(true);
}

}  // namespace br
