#pragma once
// Holds every screen and head-up widget of the game scene and the cameras the interface works
// with. Other code reaches a screen through UIManager::instance.
//
// The screens arrive one by one; until a screen exists, the call that would open or update it
// leaves a line in the log (see NotYetBuilt) and the game goes on without it.

#include <functional>

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace br {

class Button;
class Camera;
class CanvasGroup;
class Follow;
class GameObject;
class Image;
class Text;
class Transform;
class UILeaguesProgress;

class UIManager final : public Component {
    BR_TYPE(UIManager)
public:
    static inline UIManager* instance = nullptr;

    Ref<CanvasGroup> startMenu;
    Ref<Button> playButton;  // the start menu's control that runs the level
    Ref<Text> levelText;
    Ref<CanvasGroup> moneyText;
    Ref<Text> coinsText;
    Ref<Text> rubiesText;
    Ref<Follow> userCamera;
    Ref<Camera> uiCamera;
    Ref<Camera> mainCamera;
    Ref<Image> cameraBlackFade;
    Ref<UILeaguesProgress> leaguesProgress;
    int tempCoinsCount = -1;
    int tempRubyCount = -1;

    // What the revive offer keeps between its opening and its answer.
    std::function<void()> onReviveFailed;
    int revivesCount = 0;

    static constexpr float kScreenlessRestartDelay = 3;
    static constexpr float kScreenlessFinishDelay = 12;

    void Awake() override;
    void OnDestroy() override;

    void UpdateMoneyText(bool counter, bool ruby, int value, float counterTime);
    void HideStartMenu();
    void FadeOnStart();
    // After `delay` seconds the screen goes black and the game manager restarts.
    void Restart(float delay);

    // Calls into screens that are still to come.
    void ShowGameModule();
    void UpdateProgressSlider(float value);
    void FinishMenu();
    void FailMenu(bool instant);
    void ShowReviveScreen();
    void InitializeRateUs();
    void PreloadShop(int currentStage);
    void InitializeUpgrades();
    void InitializeCounters();
    void ShowTutorInfo();
    void StartInfinityCursor();
    void HideTutorial();
    void SetGameModuleActive(bool active);
};

}  // namespace br
