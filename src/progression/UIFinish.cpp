/*
 * Runs the end of a level, from showing the win or fail panel to asking for the restart. A win
 * computes the reward once, prepares the skin bar, then plays one timeline that shows the panels,
 * pays the coins and brings in the button. The exits meet in RestartAfter, which picks the chest
 * room or a plain restart. Flags shared by the handlers let the first exit win, because taps, ad
 * results and timeline callbacks can arrive in different orders.
 */
#include "progression/UIFinish.h"

#include <fmt/format.h>

#include <cstdint>
#include <limits>

#include "ads/ADManager.h"
#include "core/AudioHandler.h"
#include "core/ICurrency.h"
#include "core/User.h"
#include "level/Level.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/object/Transform.h"
#include "platform/services/Haptics.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "progression/UIChestRoom.h"
#include "progression/UIExposedGift.h"
#include "progression/UILeaguesProgress.h"
#include "progression/UIShop.h"
#include "progression/UIShopItem.h"
#include "progression/UIShopSlot.h"
#include "progression/UISkinProgress.h"
#include "ui/UIEffects.h"
#include "ui/UIGame.h"
#include "ui/UIManager.h"
#include "ui/UIPerfectButton.h"

namespace br {

// These fields are dereferenced without a null test throughout the file, which is why each is
// required. The inherited canvas is not listed here, and the code tests it before use.
BR_REGISTER_COMPONENT(UIFinish,
                      .fields = FieldTable::Of<UIFinish>()
                                    .Inherit<UIScreen>()
                                    .Required("skinProgress", &UIFinish::skinProgress)
                                    .Required("skinScreen", &UIFinish::skinScreen)
                                    .Required("killsGroup", &UIFinish::killsGroup)
                                    .Required("moneysGroup", &UIFinish::moneysGroup)
                                    .Required("killsText", &UIFinish::killsText)
                                    .Required("moneysText", &UIFinish::moneysText)
                                    .Required("levelComplete", &UIFinish::levelComplete)
                                    .Required("winScreen", &UIFinish::winScreen)
                                    .Required("failScreen", &UIFinish::failScreen)
                                    .Required("winButton", &UIFinish::winButton)
                                    .Required("loseButton", &UIFinish::loseButton)
                                    .Required("noThanks", &UIFinish::noThanks)
                                    .Required("bonusButton", &UIFinish::bonusButton)
                                    .Required("bonusButtonGroup", &UIFinish::bonusButtonGroup))

namespace {

// Scale 0 now, then out to 1 with an overshoot.
Tween PopIn(Transform& t, float duration) {
    t.SetLocalScale(glm::vec3(0));
    return Tweens::Scale(t, 1.0f, duration).SetEase(Ease::OutBack);
}

// Returns null when the button has no CanvasGroup; the callers then skip the fade and still leave
// the screen.
CanvasGroup* GroupOf(Button& button) {
    return button.gameObject()->GetComponent<CanvasGroup>();
}

// The fade is linked to the game module, whose canvas it changes, and not to the finish screen
// that starts it.
void FadeHud(float duration) {
    UIManager* ui = UIManager::instance;
    if (ui && ui->gameModule->canvas)
        Tweens::Fade(*ui->gameModule->canvas, 0, duration).SetLink(ui->gameModule.get());
}

}  // namespace

void UIFinish::Awake() {
    SubscribeButtons();
}

void UIFinish::SubscribeButtons() {
    // Awake and both menus call this, since either may come first. Without the flag a single tap
    // would run its handler more than once.
    if (subscribed_) return;
    subscribed_ = true;
    loseButton->onClick.SubscribeFor(this, [this] { FailNext(); });
    // Declining the offer shows an interstitial before the restart.
    noThanks->onClick.SubscribeFor(this, [this] { WinNext(true); });
    if (Button* b = bonusButtonButton())
        b->onClick.SubscribeFor(this, [this] { WatchVideoForBonusMoneys(); });
}

Button* UIFinish::bonusButtonButton() const {
    // The offer's object may not have woken yet (it is shown with the bonus panel).
    if (bonusButton->button) return bonusButton->button.get();
    return bonusButton->gameObject()->GetComponent<Button>();
}

Text* UIFinish::noThanksText() const {
    GameObject* o = noThanks->gameObject();
    if (Text* t = o->GetComponent<Text>()) return t;
    return o->GetComponentInChildren<Text>(true);
}

bool UIFinish::isBonus() const {
    UIManager* ui = UIManager::instance;
    return ui && ui->leaguesProgress->isBonusLevel();
}

// A bonus level pays a flat 250. Elsewhere 7 kills and 2 bonus enemies pay 7 * 10 + 2 * 20 = 110.
// Without a level the reward is 0.
int UIFinish::getMoneysReward() const {
    if (isBonus()) return kBonusLevelCoins;
    Level* level = Level::instance;
    if (!level) return 0;
    return level->countKillEnemy * kCoinsPerKill + level->countAddBonusEnemy * kCoinsPerBonusEnemy;
}

void UIFinish::RestartAfter(float delay) {
    // The continue button, the decline, the fail button and the gift's close all lead here. The
    // flag keeps a second call from opening the room again or scheduling another restart.
    if (restartAsked_) return;
    restartAsked_ = true;
    if (OpenChestRoomAfter(delay)) return;
    Restart(delay);
}

bool UIFinish::OpenChestRoomAfter(float delay) {
    UIManager* ui = UIManager::instance;
    // The panel states tell a win from a failure: only FinishMenu activates the win panel, and an
    // active fail panel rules the room out.
    if (!ui || !ui->chestRoom || !winScreen->activeSelf() || failScreen->activeSelf() ||
        !ui->leaguesProgress->isKeyLevel())
        return false;
    Ref<UIChestRoom> room = ui->chestRoom;
    // The restart now hangs on this event alone, so it is subscribed before the delayed call can
    // open the room.
    room->onChestRoomClose.SubscribeFor(this, [this] { Restart(UIChestRoom::kCloseSeconds); });
    // The room lies under this screen: faded out, this screen lets the taps through to it.
    if (canvas) {
        canvas->interactable = false;
        canvas->blocksRaycasts = false;
        Tweens::Fade(*canvas, 0, delay).SetLink(this);
    }
    Tweens::DelayedCall(delay, [room] {
        if (room) room->gameObject()->SetActive(true);
    }).SetLink(this);
    // True tells RestartAfter to schedule nothing itself; otherwise the level would restart
    // underneath the open room.
    return true;
}

void UIFinish::Restart(float delay) {
    if (UIManager::instance) {
        UIManager::instance->Restart(delay);
    } else if (User::instance) {
        Log::Warning("UIFinish: no UIManager in the scene; restarting without the black cover");
        // This call is not linked to the screen, so it captures nothing from it and looks the user
        // up again when the delay ends.
        Tweens::DelayedCall(delay, [] {
            if (User::instance) User::instance->Restart();
        });
    }
}

// ---- win -------------------------------------------------------------------------------------

void UIFinish::FinishMenu() {
    winScreen->SetActive(true);
    // The continue button has its own flag because SubscribeButtons also serves the fail panel,
    // while this handler belongs to a win only.
    if (!winSubscribed_) {
        winSubscribed_ = true;
        winButton->onClick.SubscribeFor(this, [this] { WinNext(false); });
    }
    // The amount is computed once and handed on to WinSequence, so the sum recorded as owed and
    // the sum paid later are the same.
    const int moneys = getMoneysReward();
    // Owed from the win on: the game manager's next save keeps it before the count pays it.
    if (User::instance) User::instance->rewardOwed = moneys;
    const int kills = Level::instance ? Level::instance->countKillEnemy : 0;
    killsText->text = fmt::format("x{}", kills);

    gameObject()->SetActive(true);
    SubscribeButtons();
    if (canvas) {
        canvas->SetAlpha(0);
        Tweens::Fade(*canvas, 1, 0.35f).SetLink(this);
    }
    FadeHud(0.25f);
    AudioHandler::Play("UI_win");

    // Stages count from 0 and the header from 1, so stage 4 reads as level 5. The sum is made in
    // 64 bits so that the largest int does not overflow.
    const int64_t number = int64_t(User::instance ? User::instance->currentStage : 0) + 1;
    if (isBonus()) {
        levelComplete->text = "BONUS LEVEL\nCOMPLETED!";
        moneysGroup->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 221);
        killsGroup->gameObject()->SetActive(false);
        winButton->gameObject()->SetActive(false);
        bonusButton->gameObject()->SetActive(true);
        noThanks->gameObject()->SetActive(true);
        // The decline stays dead until its label starts to fade in, 4 seconds later. With no label
        // there is no fade to wait for, so it is enabled at once.
        noThanks->interactable = false;
        if (Text* label = noThanksText()) {
            label->SetColor(label->color().WithAlpha(0));
            Ref<Button> decline = noThanks;
            Tweens::Fade(*label, kNoThanksAlpha, 0.5f)
                .SetDelay(kNoThanksDelay)
                .OnStart([decline] {
                    if (decline) decline->interactable = true;
                })
                .SetLink(this);
        } else {
            noThanks->interactable = true;
        }
    } else {
        // An ordinary win asks for its interstitial here. A bonus win asks for one only if the
        // offer is declined.
        ADManager::ShowInterstitialAd("finish_screen", nullptr);
        levelComplete->text = fmt::format("LEVEL {} COMPLETED", number);
    }

    // This must run before WinSequence, which checks whether the skin bar is still active to
    // decide if it should progress.
    InitializeSkinUnlock();
    WinSequence(moneys);
    Haptics::MediumImpact();
}

void UIFinish::InitializeSkinUnlock() {
    UIManager* ui = UIManager::instance;
    std::optional<UIShop::LevelItemProgressInfo> info;
    const int played = User::instance ? User::instance->currentStage : 0;
    // The level just won counts towards the skin, so a stored stage of 4 is asked for as 5. At the
    // largest int the value is kept as it is instead of overflowing.
    const int stage = played == std::numeric_limits<int>::max() ? played : played + 1;
    if (ui && ui->shop)
        info = ui->shop->GetProgressInfoForCurrentLockedItem(stage);
    else
        Log::Line("UIFinish: the game scene has no shop to ask for the next skin");
    // No progress info means no bar. Hiding the object also keeps WinSequence from scheduling
    // ProgressNext, so the gift cannot be reached from this win.
    if (!info) {
        skinProgress->gameObject()->SetActive(false);
        return;
    }
    Ref<ISkin> item;
    // The item stays null if the slot or its skin is missing, and the bar is then initialised
    // without one at scale 1.
    if (info->levelItemSlot && info->levelItemSlot->item) item = info->levelItemSlot->item.get();
    const float skinScale = item && item->GetAdditionalData<int>(-1) == 1 ? 0.5f : 1.0f;
    skinProgress->InitializeProgress(info->currentProgress, info->progressToAddPerStage, item,
                                     skinScale);
    skinProgress->onProgressComplete.SubscribeFor(this,
                                                  [this](Ref<ISkin> skin) { GetTreasure(skin); });
}

// Builds the win timeline from absolute times: the skin bar at 0.3 s, the coins at 0.55 s, the
// payment at 0.8 s, the bar's progress at 1.35 s, then the bonus offer at 1.35 s or the continue
// button at 2.0 s.
void UIFinish::WinSequence(int moneys) {
    const bool bonus = isBonus();
    Sequence timeline = Tweens::NewSequence();
    // PopIn sets the scale to 0 as soon as it is called, so each element is hidden while the
    // timeline is being built and not only from its insert time.
    timeline.Insert(0.3f, PopIn(*skinProgress->transform(), 0.4f));
    timeline.Insert(0.55f, PopIn(*moneysGroup->transform(), 0.4f));
    Ref<Text> label = moneysText;
    timeline.InsertCallback(0.8f, [this, label, moneys] {
        if (label) StartRoutine(UIEffects::TextCounterCoroutine(*label, 1, moneys, 0.5f, "", "+"));
        if (User* user = User::instance) {
            // The debt is cleared and the coins added before the one save, so the saved state
            // never holds the reward as both owed and paid.
            user->rewardOwed = 0;
            user->AddMoneys(moneys, MoneyType::MainCurrency, 0.5f);
            user->SaveData();
        }
        AudioHandler::Play("UI_count_money");
    });
    if (skinProgress->gameObject()->activeSelf()) {
        Ref<UISkinProgress> bar = skinProgress;
        timeline.InsertCallback(1.35f, [bar] {
            if (bar) bar->ProgressNext(0.75f, false);
        });
    }
    // The last pop-in of a bonus win ends at 1.35 + 0.5 = 1.85 s, which is when the completion
    // callback runs.
    if (bonus) {
        timeline.Insert(1.35f, PopIn(*bonusButton->transform(), 0.5f));
        Ref<UIPerfectButton> button = bonusButton;
        // A tap during the pop-in may have asked for the ad already, or been paid: the end of
        // the pop-in wakes the button only while the offer is still open.
        timeline.OnComplete([this, button] {
            if (button && !bonusPaid_) button->PlayAnimation(!adRequested_);
        });
    } else {
        timeline.Insert(2.0f, PopIn(*winButton->transform(), 0.5f));
    }
    timeline.SetLink(this);
}

// The decline passes true; the continue button and the paid bonus pass false and go straight to
// RestartAfter.
void UIFinish::WinNext(bool showInter) {
    if (leaving_) return;
    leaving_ = true;
    if (canvas) canvas->interactable = false;
    Haptics::MediumImpact();
    if (CanvasGroup* group = GroupOf(*winButton)) Tweens::Fade(*group, 0, 0.25f).SetLink(this);
    if (AudioHandler::instance && AudioHandler::instance->musicSource) {
        // The music source is held by its own reference and the tween is not linked to this
        // screen, so the fade can finish and stop the music independently of it.
        Ref<AudioSource> music = AudioHandler::instance->musicSource;
        Tweens::Volume(*music, 0, 0.35f).OnComplete([music] {
            if (music) music->Stop();
        });
    }
    if (!showInter) {
        RestartAfter(0.35f);
        return;
    }
    // The ad waits 0.35 s for the fades, and the restart is asked for only from the ad's callback,
    // with another 0.35 s of delay.
    Tweens::DelayedCall(0.35f, [this] {
        ADManager::ShowInterstitialAd("finish_screen", [self = Ref<UIFinish>(this)] {
            if (self) self->RestartAfter(0.35f);
        });
    }).SetLink(this);
}

// ---- bonus offer -----------------------------------------------------------------------------

void UIFinish::WatchVideoForBonusMoneys() {
    if (leaving_ || adRequested_ || bonusPaid_) return;
    adRequested_ = true;
    Text* label = noThanksText();
    // Killing the label's fade also drops its start callback, which would otherwise enable the
    // decline while the ad is running. The result callback below restores both alpha and taps if
    // the reward is not earned.
    if (label) Tweens::Kill(*label);
    noThanks->interactable = false;
    if (Button* b = bonusButtonButton()) b->interactable = false;
    ADManager::ShowRewardedAd(
        [self = Ref<UIFinish>(this)](bool earned) {
            if (!self) return;
            // Cleared for either result, so that after an unearned reward the button can ask for
            // another ad.
            self->adRequested_ = false;
            if (earned) {
                self->GetBonusMoneys();
                return;
            }
            // Not shown or not watched to the end: the offer stays as it was.
            if (Text* t = self->noThanksText()) t->SetColor(t->color().WithAlpha(kNoThanksAlpha));
            self->noThanks->interactable = true;
            if (Button* b = self->bonusButtonButton()) b->interactable = true;
        },
        "bonus_level");
}

void UIFinish::GetBonusMoneys() {
    if (leaving_ || bonusPaid_) return;
    bonusPaid_ = true;
    HideBonusButtons();
    const int r = getMoneysReward();
    StartRoutine(
        UIEffects::TextCounterCoroutine(*moneysText, 1, kBonusMultiplier * r, 0.5f, "", "+"));
    if (User* user = User::instance) {
        // WinSequence pays the plain reward, so only the difference is added here. With 250 the
        // counter runs to 5 * 250 = 1250 while 1250 - 250 = 1000 is added.
        user->AddMoneys(kBonusMultiplier * r - r, MoneyType::MainCurrency, 0.5f);
        // Paid for an ad already watched: a kill before the restart must not lose it.
        user->SaveData();
    }
    AudioHandler::Play("UI_count_money");
    Tweens::PunchScale(*moneysGroup->transform(), glm::vec3(0.1f), 1, 10, 1).SetLink(this);
    // The wait leaves time for the half-second count to be seen. Passing false means no
    // interstitial follows the rewarded ad.
    Tweens::DelayedCall(1.5f, [this] { WinNext(false); }).SetLink(this);
}

void UIFinish::HideBonusButtons() {
    bonusButton->StopAnimation(true);
    Tweens::Fade(*bonusButtonGroup, 0, 0.5f).SetLink(this);
    if (Text* label = noThanksText()) {
        // A fade-in still waiting or running would work against the fade-out and could enable the
        // decline again.
        Tweens::Kill(*label);
        Tweens::Fade(*label, 0, 0.3f).SetLink(this);
    }
    noThanks->interactable = false;
}

// ---- the skin bar's gift ---------------------------------------------------------------------

void UIFinish::GetTreasure(Ref<ISkin> skin) {
    if (leaving_ || treasure_) return;
    // Setting the leaving flag makes a later WinNext return at once, so neither button can start a
    // restart while the gift is on screen.
    leaving_ = treasure_ = true;
    if (canvas) {
        Tweens::Fade(*canvas, 0, 0.35f).SetLink(this);
        canvas->interactable = false;
    }
    // The gift screen may close at once (when it has nothing to show), so listen first.
    skinScreen->onGiftClose.SubscribeFor(this, [this] { RestartAfter(0.35f); });
    skinScreen->EnableGift(skin);
}

// ---- fail ------------------------------------------------------------------------------------

void UIFinish::FailMenu(bool instant) {
    failScreen->SetActive(true);
    gameObject()->SetActive(true);
    SubscribeButtons();
    const int64_t number = int64_t(User::instance ? User::instance->currentStage : 0) + 1;
    levelComplete->text =
        isBonus() ? std::string("BONUS LEVEL\nFAILED!") : fmt::format("LEVEL {} FAILED", number);
    // Sets the header to opaque white, whatever colour it had before.
    levelComplete->SetColor(Color{1, 1, 1, 1});
    // The instant form skips the canvas fade and pops in only the button, which is already at
    // scale 0 during the 0.25 s delay. The other form fades in the whole panel.
    if (instant) {
        PopIn(*loseButton->transform(), 0.35f).SetDelay(0.25f).SetLink(this);
    } else if (canvas) {
        canvas->SetAlpha(0);
        Tweens::Fade(*canvas, 1, 0.35f).SetLink(this);
    }
    FadeHud(0.45f);
    Haptics::MediumImpact();
}

void UIFinish::FailNext() {
    if (leaving_) return;
    leaving_ = true;
    // No callback is passed, so the restart is not tied to the end of the ad as it is after a
    // declined bonus.
    ADManager::ShowInterstitialAd("fail_screen", nullptr);
    if (canvas) canvas->interactable = false;
    if (CanvasGroup* group = GroupOf(*loseButton)) Tweens::Fade(*group, 0, 0.25f).SetLink(this);
    // With the fail panel active, the chest room is refused and this always becomes a plain
    // restart.
    RestartAfter(0.25f);
}

}  // namespace br
