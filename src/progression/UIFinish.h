#pragma once
// The screen that closes a level: on a win the header, the kills, the coin reward counted up
// and paid, the skin progress bar and the continue button (after a bonus level, the offer of
// five times the reward for a rewarded ad); on a failure the fail header and the restart
// button. Every way out ends in UIManager::Restart.
//
// The win panel is left once: the first of the continue button, the decline, the paid bonus
// and a full skin bar takes the way out, and everything after it does nothing. Once the skin
// bar has handed over to the gift screen, only the gift's close restarts the level. The bonus
// is paid once: after it the offer asks for no further ad. A win at a position that earns a
// league key goes through the chest room on its way out; the room's close restarts the level.

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "progression/ISkin.h"
#include "ui/UIScreen.h"

namespace br {

class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class UIExposedGift;
class UIPerfectButton;
class UISkinProgress;

class UIFinish final : public UIScreen {
    BR_TYPE(UIFinish)
public:
    static constexpr int kCoinsPerKill = 10;
    static constexpr int kCoinsPerBonusEnemy = 20;
    static constexpr int kBonusLevelCoins = 250;
    static constexpr int kBonusMultiplier = 5;
    static constexpr float kNoThanksDelay = 4;
    static constexpr float kNoThanksAlpha = 0.5f;

    // Authored.
    Ref<UISkinProgress> skinProgress;
    Ref<UIExposedGift> skinScreen;
    Ref<RectTransform> killsGroup;
    Ref<RectTransform> moneysGroup;
    Ref<Text> killsText;
    Ref<Text> moneysText;
    Ref<Text> levelComplete;
    Ref<GameObject> winScreen;
    Ref<GameObject> failScreen;
    Ref<Button> winButton;
    Ref<Button> loseButton;
    Ref<Button> noThanks;  // its label is the first text on it or below it
    Ref<UIPerfectButton> bonusButton;
    Ref<CanvasGroup> bonusButtonGroup;

    void Awake() override;

    void FinishMenu();
    void FailMenu(bool instant);
    void WinNext(bool showInter);
    void FailNext();
    void WatchVideoForBonusMoneys();
    void GetBonusMoneys();
    void HideBonusButtons();
    void WinSequence(int moneys);
    void InitializeSkinUnlock();
    void GetTreasure(Ref<ISkin> skin);

    // The league's bonus stage.
    bool isBonus() const;
    // Coins a win pays before any bonus offer.
    int getMoneysReward() const;

    // Where the win panel is: the way out taken, the offer's ad asked for.
    bool leaving() const { return leaving_; }
    bool adRequested() const { return adRequested_; }

private:
    Text* noThanksText() const;
    Button* bonusButtonButton() const;
    void SubscribeButtons();
    // The way out of the win and fail panels: through the chest room after a win that earns a
    // league key, else straight to the restart.
    void RestartAfter(float delay);
    // Opens the chest room after `delay` and restarts once it closes; false when no room is due.
    bool OpenChestRoomAfter(float delay);
    void Restart(float delay);

    bool subscribed_ = false;
    bool winSubscribed_ = false;
    bool leaving_ = false;
    bool treasure_ = false;
    bool adRequested_ = false;
    bool bonusPaid_ = false;  // once per screen, whatever its timelines do afterwards
    bool restartAsked_ = false;
};

}  // namespace br
