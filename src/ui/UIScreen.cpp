/*
 * Switches a panel on and off through one fade tween, which Show and Hide each kill before
 * starting their own; the hiding flag tells which way the running tween goes. Without a canvas
 * group both act at once, with no fade.
 */
#include "ui/UIScreen.h"

#include "core/User.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/ui/CanvasGroup.h"

namespace br {

BR_REGISTER_COMPONENT(UIScreen,
                      .fields = FieldTable::Of<UIScreen>().Optional("canvas", &UIScreen::canvas))

UIManager* UIScreen::manager() const {
    return User::instance ? User::instance->UIManager.get() : nullptr;
}

void UIScreen::Show() {
    if (gameObject()->activeSelf() && !isHiding()) return;
    fade_.Kill();
    hiding_ = false;
    gameObject()->SetActive(true);
    if (!canvas) return;
    canvas->interactable = true;
    canvas->SetAlpha(0);
    fade_ = Tweens::Fade(*canvas, 1, kFadeSeconds).SetUpdate(true).SetLink(this);
}

void UIScreen::Hide() {
    if (!gameObject()->activeSelf() || isHiding()) return;
    fade_.Kill();
    auto close = [this] {
        // The flag is cleared first, so the callback runs with isHiding() false and the panel
        // still active.
        hiding_ = false;
        if (onScreenClose) onScreenClose();
        gameObject()->SetActive(false);
    };
    if (!canvas) {
        close();
        return;
    }
    canvas->interactable = false;
    hiding_ = true;
    fade_ = Tweens::Fade(*canvas, 0, kFadeSeconds).SetUpdate(true).SetLink(this).OnComplete(close);
}

}  // namespace br
