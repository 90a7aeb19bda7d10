#include "ui/UIManager.h"

#include <string>

#include "core/NotYetBuilt.h"
#include "core/User.h"
#include "level/Follow.h"
#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/render/Camera.h"
#include "platform/tween/ComponentTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/UILeaguesProgress.h"

namespace br {

BR_REGISTER_COMPONENT(UIManager, .executionOrder = -90,
                      .fields = FieldTable::Of<UIManager>()
                                    .Add("startMenu", &UIManager::startMenu)
                                    .Add("playButton", &UIManager::playButton)
                                    .Add("levelText", &UIManager::levelText)
                                    .Add("moneyText", &UIManager::moneyText)
                                    .Add("coinsText", &UIManager::coinsText)
                                    .Add("rubiesText", &UIManager::rubiesText)
                                    .Add("userCamera", &UIManager::userCamera)
                                    .Add("uiCamera", &UIManager::uiCamera)
                                    .Add("mainCamera", &UIManager::mainCamera)
                                    .Add("cameraBlackFade", &UIManager::cameraBlackFade)
                                    .Add("leaguesProgress", &UIManager::leaguesProgress))

void UIManager::Awake() {
    instance = this;
    if (playButton)
        playButton->onClick.SubscribeFor(this, [] {
            if (User::instance && !User::instance->gameIsRunning && !User::instance->gameHasEnded)
                User::instance->RunGame();
        });
}

void UIManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UIManager::UpdateMoneyText(bool counter, bool ruby, int value, float counterTime) {
    (void)counterTime;
    if (value == -1 && User::instance)
        value = ruby ? User::instance->secondoryMoneys : User::instance->moneys;
    int& shown = ruby ? tempRubyCount : tempCoinsCount;
    if (value == shown) return;
    // The label shows the new balance at once; the counting effect joins it later.
    if (counter) NotYetBuilt("UIEffects.TextCounterCoroutine");
    if (Ref<Text>& label = ruby ? rubiesText : coinsText) label->text = std::to_string(value);
    shown = value;
}

void UIManager::HideStartMenu() {
    NotYetBuilt("UIDebug hide");
    if (moneyText) Tweens::Fade(*moneyText, 0, 0.5f);
    if (startMenu) {
        Ref<CanvasGroup> menu = startMenu;
        Tweens::Fade(*startMenu, 0, 0.35f).OnComplete([menu] {
            if (menu) menu->gameObject()->SetActive(false);
        });
    }
}

void UIManager::FadeOnStart() {
    if (!cameraBlackFade) return;
    cameraBlackFade->SetColor(Color::black());
    Tweens::Fade(*cameraBlackFade, 0, 0.2f).SetDelay(0.5f);
}






void UIManager::Restart(float delay) {
    Ref<Image> cover = cameraBlackFade;
    Tweens::DelayedCall(delay, [cover] {
        auto restart = [] {
            if (User::instance) User::instance->Restart();
        };
        if (cover)
            Tweens::Fade(*cover, 1, 0.2f).OnComplete(restart);
        else
            restart();
    }).SetLink(this);
}


void UIManager::PreloadShop(int currentStage) {
    (void)currentStage;
    NotYetBuilt("UIShop.PreloadAllCategories");
}

void UIManager::InitializeUpgrades() {
    NotYetBuilt("UpgradesUI.Initialize");
}

void UIManager::InitializeCounters() {
    NotYetBuilt("UICounterManager.InitializeTimer");
}

void UIManager::ShowTutorInfo() {
    NotYetBuilt("UITutorial.ShowTutorInfo");
}

void UIManager::StartInfinityCursor() {
    NotYetBuilt("UITutorial.InfinityCursor");
}

void UIManager::HideTutorial() {
    NotYetBuilt("UITutorial.HideAll");
}


}  // namespace br
namespace br {
void UIManager::OnEnable() {}
void UIManager::FadeInAndOut(float, float) {}
void UIManager::RunTimer(int, std::function<void()>) {}
void UIManager::InputName(const std::string&) {}
void UIManager::EnableLeaguesLabels() {}
void UIManager::ContinuousTaptic(float, std::function<void()>) {}
}  // namespace br
