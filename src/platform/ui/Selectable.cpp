/*
 * Turns presses and hovers into a colour fade and a springing scale. The pointer handlers do no
 * more than set two flags; each Update works out the wanted look afresh from them and from
 * IsInteractable, then steps the tint and the scale toward it as far as `transition` asks. A
 * change of `interactable` or of a canvas group above therefore shows without any call to this
 * class.
 */
#include "platform/ui/Selectable.h"

#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace br {

BR_REGISTER_COMPONENT(Selectable,
                      .fields = FieldTable::Of<Selectable>()
                                    .Add("interactable", &Selectable::interactable)
                                    .Add("transition", &Selectable::transition)
                                    .Optional("targetGraphic", &Selectable::targetGraphic)
                                    .Add("normalColor", &Selectable::normalColor)
                                    .Add("highlightedColor", &Selectable::highlightedColor)
                                    .Add("pressedColor", &Selectable::pressedColor)
                                    .Add("disabledColor", &Selectable::disabledColor)
                                    .Add("fadeDuration", &Selectable::fadeDuration)
                                    .Add("pressedScale", &Selectable::pressedScale))

namespace {
// The spring of the scale punch: quick, and under-damped so the release overshoots a little.
constexpr float kStiffness = 900;
// Half the critical damping of 2 * sqrt(900) = 60, so springing back from 0.94 to 1 overshoots to
// about 1.01.
constexpr float kDamping = 30;
}  // namespace

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::Resolve(*gameObject()).interactable;
}

Graphic* Selectable::graphicShown() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    UIBehaviour::OnEnable();
    // Shown at once in the state it wakes in, with no fade from the last time it was on.
    tint_ = tintFrom_ = tintTo_ = TargetTint();
    tintElapsed_ = fadeDuration;
    if (Graphic* g = graphicShown();
        g && transition != Transition::None && transition != Transition::Scale)
        g->SetTint(tint_);
}

void Selectable::OnDisable() {
    UIBehaviour::OnDisable();
    // Forgotten here so that it cannot wake up looking pressed.
    pointerDown_ = pointerInside_ = false;
    // restScale_ is taken when a punch starts, so it is written back only if one has moved the
    // scale.
    if (scale_ != 1) transform()->SetLocalScale(restScale_);
    scale_ = 1;
    scaleSpeed_ = 0;
}

Color Selectable::TargetTint() const {
    if (!IsInteractable()) return disabledColor;
    if (IsPressed()) return pressedColor;
    if (pointerInside_) return highlightedColor;
    return normalColor;
}

void Selectable::Update() {
    const float dt = Time::unscaledDeltaTime;
    if (transition == Transition::ColorTint || transition == Transition::ColorTintAndScale)
        StepTint(dt);
    if (transition == Transition::Scale || transition == Transition::ColorTintAndScale)
        StepScale(dt);
}

void Selectable::StepTint(float dt) {
    const Color target = TargetTint();
    if (!(target == tintTo_)) {
        // A change in mid-fade starts from the colour now shown, so nothing jumps.
        tintFrom_ = tint_;
        tintTo_ = target;
        tintElapsed_ = 0;
    }
    if (tint_ == tintTo_) return;
    tintElapsed_ += dt;
    tint_ =
        fadeDuration > 0 ? Color::Lerp(tintFrom_, tintTo_, tintElapsed_ / fadeDuration) : tintTo_;
    if (Graphic* g = graphicShown()) g->SetTint(tint_);
}

void Selectable::StepScale(float dt) {
    const float target = IsPressed() && IsInteractable() ? pressedScale : 1.0f;
    if (scale_ == 1 && scaleSpeed_ == 0) {
        if (target == 1) return;
        restScale_ = transform()->localScale();  // at rest: what the scale comes back to
    }
    // Semi-implicit Euler in small steps keeps the spring steady on long frames.
    for (float left = std::min(dt, 0.1f); left > 0; left -= 1.0f / 240) {
        const float h = std::min(left, 1.0f / 240);
        // Speed first, then the scale from the new speed. From rest toward 0.94, the first full
        // step gives a speed of -0.225 and a scale of about 0.9991.
        scaleSpeed_ += (kStiffness * (target - scale_) - kDamping * scaleSpeed_) * h;
        scale_ += scaleSpeed_ * h;
    }
    // Both must be small, since the spring also passes 1 at speed while it overshoots. The exact 1
    // and 0 are what the rest test above looks for.
    if (target == 1 && std::abs(scale_ - 1) < 1e-3f && std::abs(scaleSpeed_) < 1e-2f) {
        scale_ = 1;
        scaleSpeed_ = 0;
    }
    transform()->SetLocalScale(restScale_ * glm::vec3(scale_, scale_, 1));
}

void Selectable::OnPointerDown(PointerEventData& e) {
    (void)e;
    // A press begun while disabled does not count, even if this is enabled before the release.
    if (IsInteractable()) pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
    (void)e;
    pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData& e) {
    (void)e;
    pointerInside_ = true;
}

void Selectable::OnPointerExit(PointerEventData& e) {
    (void)e;
    // pointerDown_ stays as it is, so sliding back on shows the press again.
    pointerInside_ = false;
}

}  // namespace br
