/*
 * Plays the animations of a single chest and guards its one opening, while the room decides what
 * it holds. A tap reaches OpenChest, which starts a timeline of delayed tweens and calls the
 * room's GiveTreasure; the room answers inside that same call through FillTreasure, well before
 * the prize fades in. The animations share the same few objects, so opening, hiding and resetting
 * first stop whatever is running.
 */
#include "progression/UIChest.h"

#include <fmt/format.h>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Haptics.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace br {

// The model, lock, prize display, icon and text are dereferenced below without a null test, so
// they have to stay required.
BR_REGISTER_COMPONENT(UIChest, .fields = FieldTable::Of<UIChest>()
                                             .Required("openEffect", &UIChest::openEffect)
                                             .Required("chest", &UIChest::chest)
                                             .Required("chestLock", &UIChest::chestLock)
                                             .Add("spinCurve", &UIChest::spinCurve)
                                             .Optional("hightlight", &UIChest::hightlight)
                                             .Required("itemUI", &UIChest::itemUI)
                                             .Required("goldIcon", &UIChest::goldIcon)
                                             .Required("goldText", &UIChest::goldText))

namespace {

constexpr glm::vec2 kRubyIconSize{75, 75};
constexpr glm::vec2 kSkinIconSize{125, 125};
constexpr glm::vec2 kSkinIconPosition{0, -8};

}  // namespace

void UIChest::Awake() {
    // A second Awake would otherwise subscribe again and run OpenChest twice per tap.
    if (subscribed_) return;
    subscribed_ = true;
    if (Button* button = gameObject()->GetComponent<Button>())
        button->onClick.SubscribeFor(this, [this] { OpenChest(); });
}

// The root carries the show, wobble and hide scales, the model its spin, shake and shrink, so both
// need stopping before a new animation takes over.
void UIChest::StopTweens() {
    Tweens::Kill(*transform());
    Tweens::Kill(*chest);
    Tweens::Kill(*chestLock);
    Tweens::Kill(*itemUI);
}

// Two whole turns about the vertical axis, eased by the authored curve.
void UIChest::Spin(float duration, float delay) {
    Tweens::LocalRotate(*chest, glm::vec3(0, 720, 0), duration, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(spinCurve)
        .SetDelay(delay)
        .SetLink(this);
}

// The spin starts at half the delay, ahead of the growth. For the ninth chest the delay is 0.8 s:
// it turns from 0.4 s to 1.6 s and grows from 0.8 s to 1.55 s.
void UIChest::ShowChest(float delay) {
    Transform& self = *transform();
    self.SetLocalScale(glm::vec3(0));
    Tweens::Scale(self, 1.0f, 0.75f)
        .SetEase(Ease::OutBack)
        .SetDelay(delay)
        .OnComplete([this] {
            // The idle wobble of a closed chest, until it is opened or hidden.
            Tweens::ShakeScale(*transform(), 1.5f, 0.05f, 3, 90, true).SetLoops(-1).SetLink(this);
        })
        .SetLink(this);
    Spin(1.2f, delay * 0.5f);
}

void UIChest::ResetChest() {
    StopTweens();
    itemUI->SetAlpha(0);
    // The model rests at scale 2, and opening shrinks it to 0. The root's scale is left alone here
    // because ShowChest starts it from 0.
    chest->SetLocalScale(glm::vec3(2));
    chest->SetLocalEulerAngles(glm::vec3(0));
    chestLock->SetLocalEulerAngles(glm::vec3(0));
    isDone = false;
    chestTreasure = {};
    goldText->gameObject()->SetActive(true);
    RectTransform& icon = *goldIcon->rectTransform();
    icon.anchoredPosition = glm::vec2(0);
    icon.sizeDelta = kRubyIconSize;
}

void UIChest::FillTreasure(std::shared_ptr<Sprite> itemIcon, float count) {
    goldIcon->sprite = std::move(itemIcon);
    goldText->text = fmt::format("{}", int(count));
    // A count of 0 is the mark of a skin, so a ruby prize needs a count that is not 0.
    if (count != 0) return;
    // A skin: its picture, larger, in place of the number.
    goldText->gameObject()->SetActive(false);
    RectTransform& icon = *goldIcon->rectTransform();
    icon.anchoredPosition = kSkinIconPosition;
    icon.sizeDelta = kSkinIconSize;
}

void UIChest::OpenChest() {
    // The room's key count refuses a fourth tap in a turn, and `ready` refuses taps during the
    // opening animation.
    if (isDone || !chestRoom || chestRoom->collectedKeys <= 0 || !chestRoom->ready) return;
    Haptics::MediumImpact();
    isDone = true;
    StopTweens();
    // Stopping the wobble or the growth midway leaves the root at an odd scale.
    transform()->SetLocalScale(glm::vec3(1));

    // Times run from the tap: the burst at 0.55 s, the lock from 0.65 s to 1 s, the shrink from
    // 0.9 s to 1.9 s, and the prize fully visible at 1.75 s.
    Transform& model = *chest;
    Tweens::ShakePosition(model, 1.4f, glm::vec3(7), 13, 90, false, true)
        .SetEase(Ease::InOutSine)
        .SetLink(this);
    Tweens::PunchScale(model, glm::vec3(0, -0.65f, 0), 0.45f, 2, 1).SetDelay(0.5f).SetLink(this);
    Ref<ParticleSystem> burst = openEffect;
    Tweens::DelayedCall(
        0.55f,
        [burst] {
            if (burst) burst->Play();
        },
        false)
        .SetLink(this);
    Tweens::LocalRotate(*chestLock, glm::vec3(-25, 0, 0), 0.35f)
        .SetEase(Ease::OutBack)
        .SetDelay(0.65f)
        .SetLink(this);
    Tweens::Scale(model, 0.0f, 1.0f).SetDelay(0.9f).SetLink(this);
    Spin(1.6f, 0.9f);
    Tweens::Fade(*itemUI, 1, 0.35f).SetDelay(1.4f).SetLink(this);

    chestRoom->GiveTreasure(*this);
}

// Spins at once but shrinks only from 0.55 s to 0.8 s, so the turn is seen before the chest is
// gone.
void UIChest::HideChest() {
    StopTweens();
    Tweens::Scale(*transform(), 0.0f, 0.25f).SetEase(Ease::OutSine).SetDelay(0.55f).SetLink(this);
    Spin(1.2f, 0);
}

}  // namespace br
