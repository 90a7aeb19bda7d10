/*
 * Plays one endless tween sequence built from the timing fields: the shine, flash and scale punch
 * are inserted at their own start times, and the pause is appended behind the longest of them.
 * PlayAnimation remembers the scale it found and StopAnimation puts it back, so the two work as a
 * pair guarded by isPlaying. The fields are read when the sequence is built; a change to them
 * shows only after a Restart.
 */
#include "ui/UIPerfectButton.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITweens.h"

namespace br {

BR_REGISTER_COMPONENT(UIPerfectButton,
                      .fields = FieldTable::Of<UIPerfectButton>()
                                    .Add("blinkDuration", &UIPerfectButton::blinkDuration)
                                    .Add("flashStartTime", &UIPerfectButton::flashStartTime)
                                    .Add("flashDuration", &UIPerfectButton::flashDuration)
                                    .Add("flashFade", &UIPerfectButton::flashFade)
                                    .Add("scaleStartTime", &UIPerfectButton::scaleStartTime)
                                    .Add("scaleDuration", &UIPerfectButton::scaleDuration)
                                    .Add("scale", &UIPerfectButton::scale)
                                    .Add("delay", &UIPerfectButton::delay)
                                    .Optional("flare", &UIPerfectButton::flare)
                                    .Optional("flash", &UIPerfectButton::flash)
                                    .Add("normalButton", &UIPerfectButton::normalButton)
                                    .Add("disabledButton", &UIPerfectButton::disabledButton)
                                    .Optional("buttonText", &UIPerfectButton::buttonText)
                                    .Optional("button", &UIPerfectButton::button)
                                    .Add("playOnAwake", &UIPerfectButton::playOnAwake))

void UIPerfectButton::Awake() {
    // The button is looked up before playing, because PlayAnimation enables it and measures its
    // width for the sweep. Inactive children are searched too.
    if (!button) {
        button = gameObject()->GetComponent<Button>();
        if (!button) button = gameObject()->GetComponentInChildren<Button>(true);
    }
    if (playOnAwake) PlayAnimation(true);
}

void UIPerfectButton::OnDestroy() {
    sequence.Kill();
}

float UIPerfectButton::cycleSeconds() const {
    // The flash counts twice because it goes up and back down. With the defaults the parts end at
    // 0.7, 0.6 and 1.25 s, so a cycle lasts 1.25 + 1 = 2.25 s.
    const float parts = std::max(
        {blinkDuration, flashStartTime + 2 * flashDuration, scaleStartTime + scaleDuration});
    return parts + delay;
}

float UIPerfectButton::ButtonWidth() const {
    const GameObject* owner = button ? button->gameObject() : gameObject();
    const auto* rect = owner->GetComponent<RectTransform>();
    return rect ? rect->rect().width : 0;
}

void UIPerfectButton::PlayAnimation(bool enableInteractable) {
    // Done before the early return, so a call while the animation runs can still enable the
    // button.
    if (enableInteractable && button) button->interactable = true;
    if (isPlaying) return;
    isPlaying = true;
    Transform& t = *transform();
    lastScale = t.localScale();
    sequence = Tweens::NewSequence();
    // The sweep's end is fixed here: a button 150 wide sends the flare to 200.
    if (flare) {
        flare->gameObject()->SetActive(true);
        if (auto* rect = flare->gameObject()->GetComponent<RectTransform>())
            sequence.Insert(
                0, Tweens::AnchorPosX(*rect, ButtonWidth() + kFlareOvershoot, blinkDuration));
    }
    if (flash)
        sequence.Insert(flashStartTime,
                        Tweens::Fade(*flash, flashFade, flashDuration).SetLoops(2, LoopType::Yoyo));
    sequence.Insert(scaleStartTime, Tweens::PunchScale(t, lastScale * scale, scaleDuration, 3, 1));
    sequence.AppendInterval(delay).SetLoops(-1, LoopType::Restart).SetUpdate(true).SetLink(this);
}

void UIPerfectButton::StopAnimation(bool disableInteractable) {
    if (disableInteractable && button) button->interactable = false;
    if (!isPlaying) return;
    isPlaying = false;
    // Killing leaves each part wherever it was in mid-cycle, so the flash, flare and scale are put
    // back to rest by hand, and only after the kill.
    sequence.Kill();
    if (flash) flash->SetColor(Color(1, 1, 1, 0));
    if (flare)
        if (auto* rect = flare->gameObject()->GetComponent<RectTransform>())
            rect->anchoredPosition.x = kFlareRestX;
    transform()->SetLocalScale(lastScale);
}

// Stopping first is necessary, as PlayAnimation returns early while a cycle runs.
void UIPerfectButton::Restart() {
    StopAnimation(true);
    PlayAnimation(true);
}

}  // namespace br
