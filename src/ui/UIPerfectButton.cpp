#include "ui/UIPerfectButton.h"

#include "core/NotYetBuilt.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"

namespace br {

BR_REGISTER_COMPONENT(UIPerfectButton,
                      .fields = FieldTable::Of<UIPerfectButton>()
                                    .Add("scale", &UIPerfectButton::scale)
                                    .Add("scaleDuration", &UIPerfectButton::scaleDuration)
                                    .Add("delay", &UIPerfectButton::delay)
                                    .Optional("button", &UIPerfectButton::button)
                                    .Add("playOnAwake", &UIPerfectButton::playOnAwake))

void UIPerfectButton::Awake() {
    if (!button) {
        button = gameObject()->GetComponent<Button>();
        if (!button) button = gameObject()->GetComponentInChildren<Button>(true);
    }
    if (playOnAwake) PlayAnimation(true);
}

void UIPerfectButton::OnDestroy() {
    sequence_.Kill();
}

void UIPerfectButton::PlayAnimation(bool enableInteractable) {
    if (enableInteractable && button) button->interactable = true;
    if (isPlaying) return;
    isPlaying = true;
    // The shine that sweeps across the button and its flash are still to come; for now the
    // button only breathes.
    NotYetBuilt::Report("UIPerfectButton.PlayAnimation shine");
    Transform& t = *transform();
    lastScale_ = t.localScale();
    const float half = scaleDuration * 0.5f;
    sequence_ =
        Tweens::NewSequence()
            .Append(Tweens::Scale(t, lastScale_ * (1 + scale), half).SetEase(Ease::InOutSine))
            .Append(Tweens::Scale(t, lastScale_, half).SetEase(Ease::InOutSine))
            .AppendInterval(delay)
            .SetLoops(-1)
            .SetUpdate(true)
            .SetLink(this);
}

void UIPerfectButton::StopAnimation(bool disableInteractable) {
    if (disableInteractable && button) button->interactable = false;
    if (!isPlaying) return;
    isPlaying = false;
    sequence_.Kill();
    transform()->SetLocalScale(lastScale_);
}

void UIPerfectButton::Restart() {
    StopAnimation(true);
    PlayAnimation(true);
}

}  // namespace br
