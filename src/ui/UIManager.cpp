/*
 * Publishes itself as the shared entry point to the game scene's interface and runs the behaviour
 * that belongs to no single screen. Awake sets the instance and wires the start menu's buttons;
 * Start then does the one-time setup that needs the loaded progress. The remaining methods are
 * called from outside and mostly start tweens or routines that finish on their own later, so their
 * callbacks test their references again before use. The money labels keep the last requested
 * amount per currency, which decides both whether a call does anything and where the next count
 * begins.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/User.h"
#include "level/Follow.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/render/Camera.h"
#include "platform/services/Haptics.h"
#include "platform/time/Time.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/util/Log.h"
#include "progression/UIBoosters.h"
#include "progression/UIChestRoom.h"
#include "progression/UIFinish.h"
#include "progression/UILeaguesProgress.h"
#include "progression/UIRateUs.h"
#include "progression/UIReviveScreen.h"
#include "progression/UISettings.h"
#include "progression/UIShop.h"
#include "progression/UpgradesUI.h"
#include "ui/UICounterManager.h"
#include "ui/UIDebug.h"
#include "ui/UIEffects.h"
#include "ui/UIGame.h"
#include "ui/UIHome.h"
#include "ui/UIPopups.h"
#include "ui/UITutorial.h"

namespace br {

BR_REGISTER_COMPONENT(UIManager, .executionOrder = -90,
                      .fields = FieldTable::Of<UIManager>()
                                    .Required("startMenu", &UIManager::startMenu)
                                    .Required("playButton", &UIManager::playButton)
                                    .Required("settingsButton", &UIManager::settingsButton)
                                    .Required("shopButton", &UIManager::shopButton)
                                    .Required("timerCanvas", &UIManager::timerCanvas)
                                    .Required("timer", &UIManager::timer)
                                    .Required("levelText", &UIManager::levelText)
                                    .Optional("nameField", &UIManager::nameField)
                                    .Required("moneyText", &UIManager::moneyText)
                                    .Required("coinsText", &UIManager::coinsText)
                                    .Required("coinsIcon", &UIManager::coinsIcon)
                                    .Required("rubiesText", &UIManager::rubiesText)
                                    .Required("rubyIcon", &UIManager::rubyIcon)
                                    .Required("userCamera", &UIManager::userCamera)
                                    .Optional("uiCamera", &UIManager::uiCamera)
                                    .Required("mainCamera", &UIManager::mainCamera)
                                    .Optional("mainCameraAnchor", &UIManager::mainCameraAnchor)
                                    .Required("cameraBlackFade", &UIManager::cameraBlackFade)
                                    .Required("reviveScreen", &UIManager::reviveScreen)
                                    .Required("shop", &UIManager::shop)
                                    .Required("leaguesProgress", &UIManager::leaguesProgress)
                                    .Required("upgrades", &UIManager::upgrades)
                                    .Required("homeScreen", &UIManager::homeScreen)
                                    .Required("tutorial", &UIManager::tutorial)
                                    .Required("gameModule", &UIManager::gameModule)
                                    .Required("finishModule", &UIManager::finishModule)
                                    .Required("popupsModule", &UIManager::popupsModule)
                                    .Optional("chestRoom", &UIManager::chestRoom)
                                    .Required("debugModule", &UIManager::debugModule)
                                    .Required("settings", &UIManager::settings)
                                    .Required("rateUs", &UIManager::rateUs)
                                    .Required("counterManager", &UIManager::counterManager)
                                    .Required("boostersModule", &UIManager::boostersModule))

void UIManager::Awake() {
    instance = this;
    if (playButton)
        playButton->onClick.SubscribeFor(this, [] {
            // The start menu stays active while it fades out, so a second tap can still arrive
            // here after the run has begun; the test on the run state makes it do nothing.
            if (User::instance && !User::instance->gameIsRunning && !User::instance->gameHasEnded)
                User::instance->RunGame();
        });
    if (settingsButton)
        settingsButton->onClick.SubscribeFor(this, [this] {
            if (settings)
                settings->Show();
            else
                Log::Line("UIManager: the game scene has no settings screen to open");
        });
    if (shopButton)
        shopButton->onClick.SubscribeFor(this, [this] {
            if (shop) shop->Show();
        });
}

// The screen manager wakes before the game manager has loaded the progress and placed the league
// strip, so the steps of the first enable wait for Start, which still comes before the first
// frame is drawn.
void UIManager::OnEnable() {}

void UIManager::Start() {
    // The setup below belongs to the first start only; a repeated call leaves the labels and
    // screens as they are by then.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    FirstEnable();
    // Sending the app to the background during a run opens the pause screen.
    if (homeScreen) homeScreen->InitializeHomeScreen();
}

void UIManager::FirstEnable() {
    const User* user = User::instance;
    if (settings) settings->InitializeSettings();
    // Set without notifying, so that filling in the saved name does not count as the player typing
    // one.
    if (nameField && user) nameField->SetTextWithoutNotify(user->nickname);
    if (levelText && user)
        levelText->text = "LEVEL " + std::to_string(int64_t(user->currentStage) + 1);
    if (rateUs) rateUs->Show();
    // Stages count from 0, so this hides the upgrades button on the levels shown as 1 to 6; from
    // stage 6, shown as "LEVEL 7", it is left as the scene has it.
    if (user && user->currentStage <= 5 && upgrades && upgrades->upgradesEnterButton)
        upgrades->upgradesEnterButton->SetActive(false);
    EnableLeaguesLabels();
    // This is the league strip's own label, not the levelText written above, which keeps its
    // number on a bonus level too.
    if (leaguesProgress && leaguesProgress->isBonusLevel() && leaguesProgress->levelText)
        leaguesProgress->levelText->text = "BONUS LEVEL";
}

void UIManager::OnDestroy() {
    // If another manager has already taken over the instance, the late destruction of this one
    // must not clear it.
    if (instance == this) instance = nullptr;
}

void UIManager::EnableLeaguesLabels() {
    // Label 0 ("BONUS") stands over the bonus point until the league has passed it.
    if (leaguesProgress && leaguesProgress->level <= UILeaguesProgress::kBonusLevel)
        leaguesProgress->ShowLabelAt(0, UILeaguesProgress::kBonusLevel, -4);
}

// ---- money -----------------------------------------------------------------------------------

void UIManager::UpdateMoneyText(bool counter, bool ruby, int value, float counterTime) {
    // A value of -1 asks for the current balance from User; other values are shown as given.
    if (value == -1 && User::instance)
        value = ruby ? User::instance->secondoryMoneys : User::instance->moneys;
    int& shown = ruby ? tempRubyCount : tempCoinsCount;
    // Both remembered amounts start at -1, so the first real balance, even 0, differs from them
    // and gets written.
    if (value == shown) return;
    Ref<Text>& label = ruby ? rubiesText : coinsText;
    RoutineHandle& running = ruby ? rubyCounter_ : coinsCounter_;
    // A newer count replaces one still running, which would otherwise write its old end last.
    if (running) StopRoutine(running);
    // The handle is cleared because the plain-text branch below starts no routine and would
    // otherwise leave the stopped one in it.
    running = {};
    // The lower bound of 0 hides the -1 starting mark: a first call with 120 counts from 0 to 120,
    // not from -1.
    if (label && counter)
        running = StartRoutine(UIEffects::TextCounterCoroutine(*label, std::max(shown, 0), value,
                                                               counterTime, "", ""));
    else if (label)
        label->text = std::to_string(value);
    // Stored at once, not when the count ends. While 100 to 150 is still counting, another call
    // with 150 returns early, and a call with 180 counts from 150 to 180.
    shown = value;
}

// ---- start menu and fades --------------------------------------------------------------------

void UIManager::HideStartMenu() {
    if (debugModule) debugModule->gameObject()->SetActive(false);
    // The boosters offer stands over the start menu and goes with it.
    if (boostersModule && boostersModule->gameObject()->activeSelf()) boostersModule->Hide();
    if (moneyText) Tweens::Fade(*moneyText, 0, 0.5f).SetLink(this);
    if (startMenu) {
        // The callback holds its own Ref and tests it, since the menu may be gone when the fade
        // ends. Deactivating it then takes its buttons out of play, which alpha 0 alone does not
        // promise.
        Ref<CanvasGroup> menu = startMenu;
        Tweens::Fade(*startMenu, 0, 0.35f).SetLink(this).OnComplete([menu] {
            if (menu) menu->gameObject()->SetActive(false);
        });
    }
}

void UIManager::FadeOnStart() {
    if (!cameraBlackFade) return;
    // The cover starts fully black, stays so for 0.5 s and clears in 0.2 s, so the boosters offer
    // is considered 0.7 s after this call.
    cameraBlackFade->SetColor(Color::black());
    Tweens::Fade(*cameraBlackFade, 0, 0.2f).SetDelay(0.5f).SetLink(this).OnComplete([this] {
        StartRoutine(OfferBoosters());
    });
}

// The boosters offer comes over the start menu once the scene shows, before a run begins, and
// after the rate-us question when that was asked first: one window at a time.
Routine UIManager::OfferBoosters() {
    co_await Wait::Until([this] { return !rateUs || !rateUs->gameObject()->activeSelf(); });
    // The run state is read after the wait, not before it: the player may have started a run while
    // the rate-us window was closing, and then the offer is dropped.
    const User* user = User::instance;
    if (boostersModule && user && !user->gameIsRunning && !user->gameHasEnded)
        boostersModule->Show();
}

// The cover goes black over `duration`, stays for `delay`, then clears over `duration` again. With
// 0.3 and 1 it is black at 0.3 s, starts clearing at 1.3 s and is gone at 1.6 s.
void UIManager::FadeInAndOut(float duration, float delay) {
    if (!cameraBlackFade) return;
    Ref<Image> cover = cameraBlackFade;
    Tweens::Fade(*cameraBlackFade, 1, duration)
        .SetLink(this)
        .OnComplete([this, cover, duration, delay] {
            if (cover) Tweens::Fade(*cover, 0, duration).SetDelay(delay).SetLink(this);
        });
}

void UIManager::Restart(float delay) {
    Ref<Image> cover = cameraBlackFade;
    // The restart itself waits for full black, so with a delay of 1 it comes at 1.2 s and the
    // scene change is not seen.
    Tweens::DelayedCall(delay, [cover] {
        auto restart = [] {
            if (User::instance) User::instance->Restart();
        };
        // Without a cover there is no fade whose end could trigger the restart, so it is called
        // directly.
        if (cover)
            Tweens::Fade(*cover, 1, 0.2f).OnComplete(restart);
        else
            restart();
    }).SetLink(this);
}

// ---- countdown, name, haptics ----------------------------------------------------------------

void UIManager::RunTimer(int time, std::function<void()> onTimerEnd) {
    if (timerCanvas) Tweens::Fade(*timerCanvas, 1, 0.3f).SetLink(this);
    if (moneyText) Tweens::Fade(*moneyText, 0, 0.5f).SetLink(this);
    // Counting from time + 0.5 down to 0.5 and rounding shows each whole number for a second.
    countdown_ = float(time) + 0.5f;
    Ref<Text> label = timer;
    Ref<CanvasGroup> panel = timerCanvas;
    // The tween reads its start from countdown_, which must therefore be set before this. It
    // covers `time` units in `time` seconds, and only a linear ease makes each number last equally
    // long.
    Tweens::To([this] { return countdown_; }, [this](float v) { countdown_ = v; }, 0.5f,
               float(time))
        .SetEase(Ease::Linear)
        .SetLink(this)
        .OnUpdate([this, label] {
            // For a time of 3 the value runs from 3.5 to 0.5: 3 shows until 2.5, 2 until 1.5, then
            // 1. lround takes halves away from zero, so the final 0.5 still reads 1 and 0 is not
            // shown.
            if (label) label->text = std::to_string(int(std::lround(countdown_)));
        })
        .OnComplete([this, panel, onTimerEnd = std::move(onTimerEnd)] {
            // The caller's action runs as soon as the count ends, while the panel is still visible
            // and only starting to fade.
            if (onTimerEnd) onTimerEnd();
            if (panel) Tweens::Fade(*panel, 0, 0.3f).SetLink(this);
        });
}

void UIManager::InputName(const std::string& text) {
    if (User::instance) User::instance->nickname = text;
}

void UIManager::ContinuousTaptic(float delay, std::function<void()> onTaptic) {
    currentTime += Time::fixedDeltaTime;
    // The limit must be exceeded, not just reached, and the reset below drops the remainder, so
    // the real interval is a whole number of steps. With steps of 0.02 s and a delay of 0.05 s the
    // impact comes on each third call, every 0.06 s.
    if (currentTime <= delay) return;
    Haptics::LightImpact();
    if (onTaptic) onTaptic();
    currentTime = 0;
}

}  // namespace br
