/*
 * Shows short-lived messages over the run: floating "+" texts, the size-up and near-miss lines,
 * the coin pickup sum and the fever mode bar. Floating texts come from a small pool, where
 * TakeFloatingText hands out a reset text and Float animates it and deactivates it, which returns
 * it to the pool. The other messages reuse one object each, so they clear running tweens before
 * starting again. Two counters use a running animation as their time window: points and coins add
 * up only while the previous one is still active. Only the fever bar is polled each frame.
 */
#include "ui/UIPopups.h"

#include <algorithm>

#include "combat/Fighter.h"
#include "core/User.h"
#include "core/Utilities.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/scene/Instantiate.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"

namespace br {

BR_REGISTER_COMPONENT(UIPopups,
                      .fields = FieldTable::Of<UIPopups>()
                                    .Required("ComboText", &UIPopups::ComboText)
                                    .Required("pointsText", &UIPopups::pointsText)
                                    .Required("addPointsText", &UIPopups::addPointsText)
                                    .Required("sizeUpText", &UIPopups::sizeUpText)
                                    .Required("keysGroup", &UIPopups::keysGroup)
                                    .Required("coinsPickup", &UIPopups::coinsPickup)
                                    .Required("feverModePopup", &UIPopups::feverModePopup)
                                    .Required("feverModeGroup", &UIPopups::feverModeGroup)
                                    .Required("feverModeSlider", &UIPopups::feverModeSlider)
                                    .Add("feverModeON", &UIPopups::feverModeON))

namespace {

// Alpha 0 now, then in over `in` s and out over `out` s starting at `outAt`, in-out-sine; the
// whole of it as one sequence.
Sequence FadeInAndOut(Graphic& graphic, float in, float outAt, float out) {
    // Set at once, so the text does not flash up with its old alpha before the sequence first
    // updates.
    graphic.SetColor(graphic.color().WithAlpha(0));
    return Tweens::NewSequence()
        .Append(Tweens::Fade(graphic, 1, in).SetEase(Ease::InOutSine))
        .Insert(outAt, Tweens::Fade(graphic, 0, out).SetEase(Ease::InOutSine));
}

}  // namespace

void UIPopups::Update() {
    FeverModePopupBehaviour();
}

// ---- floating "+" texts ----------------------------------------------------------------------

Text* UIPopups::TakeFloatingText(const std::string& label) {
    Text* text = nullptr;
    // An inactive text has finished its float and is free. The pool grows only when all its texts
    // are in use, so it ends up as large as the most shown together.
    for (const Ref<Text>& kept : floating_)
        if (kept && !kept->gameObject()->activeSelf()) {
            text = kept.get();
            break;
        }
    if (!text) {
        GameObject* copy =
            Instantiate(*addPointsText->gameObject(), addPointsText->transform()->parent());
        text = copy->GetComponent<Text>();
        floating_.emplace_back(text);
    }
    // The alpha is animated on the text and the rise on its RectTransform, so both targets are
    // cleared before the text is reused.
    Tweens::Kill(*text);
    Tweens::Kill(RectTransform::On(*text->gameObject()));
    text->text = label;
    // Float rises from the current position, so without this reset a reused text would start where
    // its last rise ended.
    RectTransform::On(*text->gameObject()).anchoredPosition = {0, 0};
    text->gameObject()->SetActive(true);
    return text;
}

void UIPopups::Float(Text& text) {
    RectTransform& rect = RectTransform::On(*text.gameObject());
    Ref<Text> shown(&text);
    FadeInAndOut(text, 0.3f, 0.35f, 0.35f).SetLink(this);
    // The 0.7 s matches the fade, which starts going out at 0.35 s and lasts 0.35 s, so the text
    // is already invisible when it is deactivated.
    Tweens::AnchorPos(rect, rect.anchoredPosition + glm::vec2(0, kFloatRise), 0.7f)
        .SetEase(Ease::InOutSine)
        .OnComplete([shown] {
            if (shown) shown->gameObject()->SetActive(false);
        })
        .SetLink(this);
}

void UIPopups::CountRuby() {
    Float(*TakeFloatingText("+1"));
}

void UIPopups::CountOneAtPoint(glm::vec3 worldPos) {
    Text* text = TakeFloatingText("+1");
    // Placed through its anchored position: the layout pass writes the Transform's position
    // from it every frame, so a position set on the Transform alone would not stay. The popups
    // fill the canvas, so the canvas point is the anchored position of a centred text.
    RectTransform& rect = RectTransform::On(*text->gameObject());
    rect.anchoredPosition = Utilities::GetLocalPositionFromWorldPointOnCanvas(rect, worldPos);
    Float(*text);
}

void UIPopups::CountPoints() {
    // The punch doubles as the combo window. Three quick calls add 1, 2 and 3, giving 6 points; a
    // call after the punch has ended adds 1 again. Later calls do not restart the punch, so the
    // window stays 0.7 s from the first.
    const bool punching = pointsPunch_.IsActive();
    pointsCombo = punching ? pointsCombo + 1 : 1;
    points += pointsCombo;
    Float(*TakeFloatingText("+" + std::to_string(pointsCombo)));
    pointsText->text = std::to_string(points);
    if (!punching)
        pointsPunch_ =
            Tweens::PunchScale(*pointsText->transform(), glm::vec3(0.1f), 0.7f, 3, 0).SetLink(this);
}

// ---- single texts ----------------------------------------------------------------------------

void UIPopups::SizeUp() {
    Text& text = *sizeUpText;
    RectTransform& rect = RectTransform::On(*text.gameObject());
    Tweens::Kill(text);
    Tweens::Kill(rect);
    text.gameObject()->SetActive(true);
    FadeInAndOut(text, 0.3f, 0.5f, 0.35f).SetLink(this);
    rect.anchoredPosition = {0, 80};
    Ref<Text> shown(&text);
    // The fade is over at 0.85 s, just before the rise ends at 0.9 s and deactivates the text.
    Tweens::AnchorPos(rect, {0, 80 + kFloatRise}, 0.9f)
        .SetEase(Ease::InOutSine)
        .OnComplete([shown] {
            if (shown) shown->gameObject()->SetActive(false);
        })
        .SetLink(this);
}

void UIPopups::AddCombo(int /*combo: the line reads the same for every combo*/) {
    Text& text = *ComboText;
    Tweens::Kill(text);
    Tweens::Kill(*text.transform());
    // A punch killed halfway leaves the text at an odd scale, and the next punch would take that
    // as its base.
    text.transform()->SetLocalScale(glm::vec3(1));
    text.gameObject()->SetActive(true);
    text.text = "NEAR\nMISS!";
    FadeInAndOut(text, 0.25f, 1.0f, 0.25f).SetLink(this);
    Tweens::PunchScale(*text.transform(), glm::vec3(0.2f), 0.7f, 3, 0).SetLink(this);
}

Text* UIPopups::coinsPickupText() const {
    GameObject* o = coinsPickup->gameObject();
    if (Text* t = o->GetComponent<Text>()) return t;
    return o->GetComponentInChildren<Text>(true);
}

void UIPopups::CoinPickup(int coins) {
    // This has to be read before the kill below, which ends the window. A pickup of 3 while "+5"
    // is showing gives "+8"; once the 1.5 s sequence has run out, the sum starts over.
    const int shown = coinsAnimation_.IsActive() ? coins + lastCoins : coins;
    if (Text* label = coinsPickupText()) label->text = "+" + std::to_string(shown);
    lastCoins = shown;
    CanvasGroup& group = *coinsPickup;
    coinsAnimation_.Kill();
    Tweens::Kill(*group.transform());
    group.gameObject()->SetActive(true);
    group.SetAlpha(0);
    coinsAnimation_ = Tweens::NewSequence()
                          .Append(Tweens::Fade(group, 1, 0.25f))
                          .Insert(1.25f, Tweens::Fade(group, 0, 0.25f))
                          .SetLink(this);
    group.transform()->SetLocalScale(glm::vec3(1));
    Tweens::PunchScale(*group.transform(), glm::vec3(0.2f), 0.7f, 3, 0).SetLink(this);
}

// ---- fever mode ------------------------------------------------------------------------------

void UIPopups::FeverModePopup() {
    Transform& frame = *feverModePopup->transform();
    // Fever renewed while the popup is open only punches the frame; the group is already visible
    // and is not faded in again.
    if (feverModeON) {
        Tweens::Kill(frame);
        frame.SetLocalScale(glm::vec3(1));
        Tweens::PunchScale(frame, glm::vec3(0.2f), 0.7f, 3, 0).SetLink(this);
        return;
    }
    feverModeGroup->gameObject()->SetActive(true);
    // The fade-out of a fever that has just ended may still be running and would pull the alpha
    // down against the new fade-in.
    Tweens::Kill(*feverModeGroup);
    feverModeGroup->SetAlpha(0);
    Tweens::Fade(*feverModeGroup, 1, 0.3f).SetLink(this);
    Tweens::PunchScale(frame, glm::vec3(0.2f), 0.7f, 3, 0).SetLink(this);
    // From here on Update polls the bar. The fighter's feverModeTime must be above 0 by the next
    // poll, or the popup closes again.
    feverModeON = true;
}

void UIPopups::FeverModePopupBehaviour() {
    if (!feverModeON) return;
    const User* user = User::instance;
    // With no user or fighter the time counts as 0, which closes the popup.
    const float time = user && user->fighter ? user->fighter->feverModeTime : 0;
    Slider& slider = *feverModeSlider;
    // The maximum only grows and is raised before the value is set, so the value always fits. If 8
    // s was the longest time so far, a later fever of 6 s starts with the slider at 6 of 8.
    slider.maxValue = std::max(slider.maxValue, time);
    slider.SetValue(time);
    if (time > 0) return;
    Tweens::Fade(*feverModeGroup, 0, 0.3f).SetLink(this);
    // Clearing the flag makes the fade-out start once instead of on every frame.
    feverModeON = false;
}

}  // namespace br
