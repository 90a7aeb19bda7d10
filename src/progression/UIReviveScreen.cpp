/*
 * Offers a revive for a rewarded ad after a failed level, against a countdown. ShowReviveScreen
 * resets and animates the screen or, when a revive has already succeeded or there is no internet,
 * fails the level at once. The decline and the time-out lead to CloseReviveScreen(true), a watched
 * ad through Revive_Callback to CloseReviveScreen(false). The animations are kept in tweens_ and
 * the time-out in closeTween, so that Reset can cancel them all before the next showing.
 */
#include "progression/UIReviveScreen.h"

#include <cstdint>
#include <string>

#include "ads/ADManager.h"
#include "core/User.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/services/Reachability.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/UIPerfectButton.h"

namespace br {

BR_REGISTER_COMPONENT(UIReviveScreen,
                      .fields = FieldTable::Of<UIReviveScreen>()
                                    .Required("group", &UIReviveScreen::group)
                                    .Required("blackout", &UIReviveScreen::blackout)
                                    .Optional("counterProgressLine",
                                              &UIReviveScreen::counterProgressLine)
                                    .Optional("counterProgressCenter",
                                              &UIReviveScreen::counterProgressCenter)
                                    .Required("header", &UIReviveScreen::header)
                                    .Required("noThanks", &UIReviveScreen::noThanks)
                                    .Required("noThanksButton", &UIReviveScreen::noThanksButton)
                                    .Required("reviveButton", &UIReviveScreen::reviveButton))

void UIReviveScreen::Awake() {
    // The pops grow these back to the size they were authored at.
    if (counterProgressCenter) centerScale_ = counterProgressCenter->transform()->localScale();
    // Read in Awake, before the first pop sets the scale to 0; read later, the target could be 0
    // as well.
    if (reviveButton) buttonScale_ = reviveButton->transform()->localScale();
    if (Button* watch = reviveClick())
        watch->onClick.SubscribeFor(this, [this] { Revive_Watch(); });
    if (noThanksButton)
        noThanksButton->onClick.SubscribeFor(this, [this] { CloseReviveScreen(true); });
}

Button* UIReviveScreen::reviveClick() const {
    if (!reviveButton) return nullptr;
    // The animation finds its button in its own Awake, which runs after this screen's.
    if (reviveButton->button) return reviveButton->button.get();
    return reviveButton->gameObject()->GetComponent<Button>();
}

void UIReviveScreen::ShowReviveScreen() {
    User* user = User::instance;
    // Reset does not clear reviveSucceded, so a showing after a successful revive takes this path.
    // The screen is not activated here, and the level fails with false where CloseReviveScreen
    // passes true.
    if (reviveSucceded || !Reachability::IsInternetReachable()) {
        if (user) user->Fail(false);
        RaiseReviveFailed();
        return;
    }

    // Also cancels a closing fade that is still running; its completion would switch off the
    // screen just shown.
    Reset();
    gameObject()->SetActive(true);
    if (group) {
        group->interactable = true;
        group->SetAlpha(0);
        tweens_.push_back(Tweens::Fade(*group, 1, kFadeInSeconds).SetUpdate(true).SetLink(this));
    }

    if (header && user) {
        // currentStage is 0-based, so stage 6 reads "LEVEL 7 FAILED"; it is widened so that adding
        // 1 cannot overflow.
        header->text = user->isBonusLevel()
                           ? "BONUS LEVEL\nFAILED!"
                           : "LEVEL " + std::to_string(int64_t(user->currentStage) + 1) + " FAILED";
    }

    // Hands the tween back so that the caller can add a completion and store it in tweens_.
    auto popIn = [this](Transform& t, glm::vec3 scale, float delay) {
        t.SetLocalScale(glm::vec3(0));
        return Tweens::Scale(t, scale, 0.3f)
            .SetEase(Ease::OutBack)
            .SetDelay(delay)
            .SetUpdate(true)
            .SetLink(this);
    };
    if (counterProgressCenter)
        tweens_.push_back(popIn(*counterProgressCenter->transform(), centerScale_, 0.4f));
    if (reviveButton) {
        if (Button* watch = reviveClick()) watch->interactable = true;
        // The completion holds its own reference and tests it, as the button may be gone when the
        // pop ends, 0.8 + 0.3 = 1.1 s from now.
        Ref<UIPerfectButton> button = reviveButton;
        tweens_.push_back(
            popIn(*reviveButton->transform(), buttonScale_, 0.8f).OnComplete([button] {
                if (button) button->PlayAnimation(true);
            }));
    }

    // These fills merely display the time; closeTween is what ends the offer. Changing the
    // countdown constants does not move kTimeOut, so the two have to be kept in step.
    for (Image* fill : {counterProgressLine.get(), counterProgressCenter.get()}) {
        if (!fill) continue;
        fill->SetFillAmount(1);
        tweens_.push_back(Tweens::FillAmount(*fill, 0, kCountdownSeconds)
                              .SetEase(Ease::Linear)
                              .SetDelay(kCountdownDelay)
                              .SetUpdate(true)
                              .SetLink(this));
    }

    if (noThanksButton) noThanksButton->interactable = false;
    if (noThanks) noThanks->SetColor(noThanks->color().WithAlpha(0));
    // The decline cannot be pressed until this fires, and its text then fades to half alpha over a
    // second. That inner fade goes into tweens_ too, so Reset can stop it.
    tweens_.push_back(Tweens::DelayedCall(kDeclineAfter, [this] {
                          if (noThanksButton) noThanksButton->interactable = true;
                          if (noThanks)
                              tweens_.push_back(
                                  Tweens::Fade(*noThanks, 0.5f, 1).SetUpdate(true).SetLink(this));
                      }).SetLink(this));

    // Kept apart from tweens_ because Revive_Watch has to cancel the time-out alone and leave the
    // animations running.
    closeTween = Tweens::DelayedCall(kTimeOut, [this] { CloseReviveScreen(true); }).SetLink(this);
}

bool UIReviveScreen::isReviveReady() const {
    // The same two conditions that ShowReviveScreen tests, which looks at them again because the
    // connection can change in between.
    return !reviveSucceded && Reachability::IsInternetReachable();
}

void UIReviveScreen::Revive_Watch() {
    // Switched off so that the buttons take no press during the ad: no second ad is asked for, and
    // the decline cannot fail the level meanwhile.
    if (group) group->interactable = false;
    // From here the player is watching: the countdown no longer ends the level.
    closeTween.Kill();
    // The ad may answer after this screen is gone, so the callback carries a reference it can test
    // instead of a bare pointer.
    Ref<UIReviveScreen> self = this;
    ADManager::ShowRewardedAd(
        [self](bool success) {
            if (self) self->Revive_Callback(success);
        },
        "revive_screen");
}

void UIReviveScreen::Revive_Callback(bool success) {
    if (!success) {
        // Given back without its time-out: the player declines or tries again.
        if (group) group->interactable = true;
        return;
    }
    // Set before User::Revive runs, so that code reached from there already gets false from
    // isReviveReady.
    reviveSucceded = true;
    ++revivesCount;
    if (User::instance) User::instance->Revive();
    CloseReviveScreen(false);
}

void UIReviveScreen::CloseReviveScreen(bool gameOver) {
    if (noThanksButton) noThanksButton->interactable = false;
    closeTween.Kill();
    if (reviveButton) reviveButton->StopAnimation(true);

    // Skipped after a successful revive: the level goes on, so neither Fail nor the failed handler
    // may run.
    if (gameOver) {
        if (User* user = User::instance) user->Slowmotion(1, 0, false, 0, true);
        if (blackout) blackout->SetEnabled(false);
        if (User* user = User::instance) user->Fail(true);
        RaiseReviveFailed();
    }

    // Tested after the game-over steps, so those still run when the object is already inactive and
    // just the fade is left out.
    if (!gameObject()->activeInHierarchy()) return;
    // With no group there is nothing to fade, so the screen goes at once.
    if (!group) {
        gameObject()->SetActive(false);
        return;
    }
    group->interactable = false;
    // The object stays active until the fade completes, and the stored tween lets a new showing
    // cancel the switch-off.
    tweens_.push_back(
        Tweens::Fade(*group, 0, kFadeOutSeconds).SetUpdate(true).SetLink(this).OnComplete([this] {
            gameObject()->SetActive(false);
        }));
}

void UIReviveScreen::Reset() {
    for (const Tween& tween : tweens_)
        tween.Kill();
    tweens_.clear();
    closeTween.Kill();
    // A pop killed halfway leaves its object at a smaller size, so both scales are put back by
    // hand.
    if (counterProgressCenter) counterProgressCenter->transform()->SetLocalScale(centerScale_);
    if (reviveButton) reviveButton->transform()->SetLocalScale(buttonScale_);
    // CloseReviveScreen(true) turns the blackout off, so the next showing has to turn it on again.
    if (blackout) blackout->SetEnabled(true);
}

void UIReviveScreen::RaiseReviveFailed() {
    // Copied first: the handler may be the game manager's, which can set a new one.
    if (auto failed = onReviveFailed) failed();
}

}  // namespace br
