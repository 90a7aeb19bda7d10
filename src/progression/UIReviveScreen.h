#pragma once
// The offer of one continue per level for a rewarded ad, with a six-second countdown; declined
// or timed out, the level is lost.
//
// Open → (the ad asked for: no time-out) → revived, or given back to the player; or declined /
// timed out → the level is lost through User::Fail and onReviveFailed. Everything here runs on
// unscaled time: the game is frozen or slowed while the offer is up.
//
// The game manager's ShowRevive sets onReviveFailed and calls ShowReviveScreen; the hostages
// ask isReviveReady first. revivesCount is the continue count of the level's analytics.

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/tween/Tween.h"

namespace br {

class Button;
class CanvasGroup;
class Image;
class Text;
class UIPerfectButton;

class UIReviveScreen final : public Component {
    BR_TYPE(UIReviveScreen)
public:
    static constexpr float kFadeInSeconds = 0.35f;
    static constexpr float kFadeOutSeconds = 0.15f;
    static constexpr float kCountdownDelay = 1;
    static constexpr float kCountdownSeconds = 6;
    static constexpr float kDeclineAfter = 3;
    static constexpr float kTimeOut = 7;

    // Authored.
    Ref<CanvasGroup> group;
    Ref<Image> blackout;
    Ref<Image> counterProgressLine;
    Ref<Image> counterProgressCenter;
    Ref<Text> header;
    Ref<Text> noThanks;
    Ref<Button> noThanksButton;  // the button the noThanks label sits on
    Ref<UIPerfectButton> reviveButton;

    std::function<void()> onReviveFailed;
    bool reviveSucceded = false;
    int revivesCount = 0;
    Tween closeTween;

    void Awake() override;

    void ShowReviveScreen();
    bool isReviveReady() const;
    void Revive_Watch();
    void Revive_Callback(bool success);
    void CloseReviveScreen(bool gameOver);
    void Reset();

private:
    void RaiseReviveFailed();
    Button* reviveClick() const;

    glm::vec3 centerScale_{1};
    glm::vec3 buttonScale_{1};
    std::vector<Tween> tweens_;  // everything one showing started, besides closeTween
};

}  // namespace br
